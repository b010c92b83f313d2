/*
 * Implements the helpers shared by the workflow operations. Each query comes from a new connection
 * factory. The logged user becomes text, and source fields become batch parameters that keep NULL.
 * Parameter codes are collected from a data set, either flat or grouped by point. Failures from a
 * procedure are rewrapped. Parametros and ParametrosPorPonto walk the data set from First to Eof,
 * so they move its cursor and leave it at the end.
 */
#include "model/utils/proposta/TModelUtilsComum.h"

#include "model/data/TDataSet.h"

#include "core/QuenloraFormat.h"
#include "model/connection/TModelConnectionFactory.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/data/TField.h"
#include "model/entities/TEntidadeAmbiente.h"
#include "model/utils/proposta/TModelUtilsLote.h"

#include <QDateTime>

namespace TModelUtilsComum {

std::shared_ptr<iModelConnectionQuery> NovaQuery()
{
    return TModelConnectionFactory::New()->Query();
}

void LerJuntos(const QList<TLeitura> &ALeituras)
{
    QList<TModelConnectionQueryRDW::TOpenItem> itens;
    // Each query gets its own parameters bound before any of them is opened, because OpenSeveral
    // only receives the query and its SQL.
    for (const TLeitura &leitura : ALeituras) {
        for (const auto &[nome, valor] : leitura.Params)
            leitura.Query->Params(nome, valor);
        // This is a raw pointer borrowed from the shared_ptr in ALeituras, and it stays valid only
        // for the duration of this call.
        itens.append({leitura.Query.get(), leitura.SQL});
    }
    TModelConnectionQueryRDW::OpenSeveral(itens);
}

QString Usuario()
{
    return QString::number(TEntidadeAmbiente::UsuarioLogado());
}

TBatchParam Valor(const TField &AField)
{
    // Nulls are checked before formatting, so a null column is written as NULL rather than as
    // empty text.
    return AField.IsNull() ? TBatchParam::Null() : TBatchParam::FromText(TQuenloraFormat::FieldToString(AField));
}

QList<TBatchParam> Parametros(TDataSet &AFonte)
{
    QList<TBatchParam> parametros;
    const TField &parametro = AFonte.FieldByName(QStringLiteral("COD_PARAMETRO"));
    for (AFonte.First(); !AFonte.Eof(); AFonte.Next())
        parametros.append(Valor(parametro));
    return parametros;
}

QHash<int, QList<TBatchParam>> ParametrosPorPonto(TDataSet &AFonte, const QString &AColunaPonto)
{
    QHash<int, QList<TBatchParam>> porPonto;
    const TField &ponto = AFonte.FieldByName(AColunaPonto);
    const TField &parametro = AFonte.FieldByName(QStringLiteral("COD_PARAMETRO"));
    for (AFonte.First(); !AFonte.Eof(); AFonte.Next())
        porPonto[ponto.AsInteger()].append(Valor(parametro));
    return porPonto;
}

TBatchParam Dinheiro(const TField &AField)
{
    return AField.IsNull() ? TBatchParam::Null() : TBatchParam::FromText(TQuenloraFormat::FieldToMoney(AField));
}

QString Agora()
{
    return TQuenloraFormat::ToDateTime(QDateTime::currentDateTime());
}

void Envolver(const QString &APrefixo, const QString &AClassName, const QString &AUnitName,
              const std::function<void()> &AProc)
{
    try {
        AProc();
    } catch (const ExceptionQuenloraRecusa &e) {
        // Another user got there first: the message says so by itself.
        throw ExceptionQuenloraRecusa(e.Mensagem().isEmpty() ? e.Message() : e.Mensagem(), AClassName, AUnitName);
    } catch (const ExceptionQuenlora &e) {
        // Mensagem is used when it has text; otherwise Message is used.
        throw ExceptionQuenlora(APrefixo + (e.Mensagem().isEmpty() ? e.Message() : e.Mensagem()), AClassName, AUnitName);
    }
}

} // namespace TModelUtilsComum
