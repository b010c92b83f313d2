#include "model/utils/solicitacao/TModelUtilsSolicitacaoTrocarProposta.h"

#include "model/data/TDataSet.h"
#include "model/utils/proposta/TModelUtilsComum.h"
#include "model/utils/solicitacao/TModelUtilsSolicitacaoComum.h"
#include "model/utils/solicitacao/TModelUtilsSolicitacaoExcluir.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace TModelUtilsSolicitacaoComum;

namespace {

const QString kPrefixoCabecalho = u"Erro ao salvar o registro:\r"_s;

TBatchParam Parametro(const QJsonValue &AValue)
{
    if (AValue.isNull() || AValue.isUndefined())
        return TBatchParam::Null();
    if (AValue.isBool())
        return TBatchParam::FromText(AValue.toBool() ? u"1"_s : u"0"_s);
    if (AValue.isDouble())
        return TBatchParam::FromText(QString::number(AValue.toDouble(), 'g', 17));
    return TBatchParam::FromText(AValue.toString());
}

} // namespace

std::shared_ptr<iModelUtilsSolicitacaoTrocarProposta> TModelUtilsSolicitacaoTrocarProposta::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoTrocarProposta>(new TModelUtilsSolicitacaoTrocarProposta());
}

iModelUtilsSolicitacaoTrocarProposta &TModelUtilsSolicitacaoTrocarProposta::IdSolicitacao(const QString &AValue)
{
    FIdSolicitacao = CodigoOuZero(AValue);
    return *this;
}

void TModelUtilsSolicitacaoTrocarProposta::Salvar(TDataSet &ADados)
{
    // The header's update comes from the data set's own change log (the
    // columns it would write with ApplyUpdates), so it can share the
    // transaction with the deletes that must follow it.
    static const QRegularExpression identificador(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    auto lote = TModelUtilsLote::New();
    const QJsonArray mudancas = ADados.ChangesAsJson();
    for (const QJsonValue &item : mudancas) {
        const QJsonObject mudanca = item.toObject();
        if (mudanca.value(u"op").toString() != u"update"_s)
            QUENLORA_RAISE(kPrefixoCabecalho + u"a solicitação não está em edição."_s);
        const QJsonObject valores = mudanca.value(u"values").toObject();
        if (valores.isEmpty())
            continue;
        QStringList atribuicoes;
        TBatchStatement update;
        int i = 0;
        for (auto v = valores.begin(); v != valores.end(); ++v, ++i) {
            if (!identificador.match(v.key()).hasMatch())
                QUENLORA_RAISE(kPrefixoCabecalho + u"coluna inválida: "_s + v.key());
            const QString nome = u"V"_s + QString::number(i);
            atribuicoes.append(u"`%1` = :%2"_s.arg(v.key(), nome));
            update.ParamList.insert(nome, Parametro(v.value()));
        }
        update.SQL = u"UPDATE solicitacao_ensaio SET "_s + atribuicoes.join(u", "_s) + u" WHERE CODIGO = :Chave"_s;
        update.ParamList.insert(u"Chave"_s, Parametro(mudanca.value(u"key")));
        lote->Add(update, kPrefixoCabecalho);
    }
    auto parametros = TModelUtilsSolicitacaoExcluirParametros::New();
    auto pontos = TModelUtilsSolicitacaoExcluirPontoColeta::New();
    lote->Add(parametros->IdSolicitacao(FIdSolicitacao).InstrucaoIdSolicitacao(),
              u"Erro ao deletar os parâmetros. Retorno do servidor: "_s);
    lote->Add(pontos->IdSolicitacao(FIdSolicitacao).Instrucao(),
              u"Erro ao deletar ponto de coleta. Retorno do servidor: "_s);

    QUENLORA_ENVOLVER(QString(), [&] {
        if (!FQuery)
            FQuery = TModelUtilsComum::NovaQuery();
        lote->Executar(*FQuery, kPrefixoCabecalho);
    });
    ADados.MergeChangeLog();
}
