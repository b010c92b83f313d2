/*
 * Turns the rows of a source proposal or request into statements of the caller's batch. Preencher
 * maps each declared column of the current source row to a parameter according to its kind.
 * CopiarNotas and CopiarPontos walk the source from its first row and add one insert per row. For
 * each point they also draw an identifier code and then call the tree's parameter step with the
 * new point's key, so the point's insert always comes before its parameters in the batch.
 * InserirParametros writes one point's parameters as a single multi-row insert. TParametrosFonte
 * holds parameters grouped by point so that they need not be read point by point.
 */
#include "model/utils/TModelUtilsDocumento.h"

#include "core/QuenloraFormat.h"
#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/utils/TCodIdentificador.h"

#include <QStringList>

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;

namespace TModelUtilsDocumento {

const TArvoreDocumento &ArvoreProposta()
{
    // The function-local static is built on the first call; every later call returns the same
    // object.
    static const TArvoreDocumento arvore{QStringLiteral("proposta_ponto_coleta"), QStringLiteral("proposta_parametro"),
                                         QStringLiteral("COD_PROPOSTA_PONTO_COLETA"),
                                         QStringLiteral("COD_PROPOSTA_COMERCIAL")};
    return arvore;
}

const TArvoreDocumento &ArvoreSolicitacao()
{
    static const TArvoreDocumento arvore{QStringLiteral("solicitacao_ponto_coleta"),
                                         QStringLiteral("solicitacao_parametro"),
                                         QStringLiteral("COD_SOLICITACAO_PONTO_COLETA"),
                                         QStringLiteral("COD_SOLICITACAO_ENSAIO")};
    return arvore;
}

TBatchStatement InserirParametrosPortaria(const TArvoreDocumento &AArvore, const QString &APonto,
                                         const QString &ADocumento, const QString &APortaria,
                                         const QString &ACodIdentificador)
{
    // Read from the resolution inside the write itself, so the point gets
    // the list as it is when the claim on the point is taken.
    return TBatchStatement(
               QStringLiteral("INSERT INTO %1 (%2, %3, COD_PARAMETRO, COD_IDENTIFICADOR, ID_USUARIO) "
                              "SELECT :IdPontoColeta, :IdDocumento, pp.COD_PARAM, :CodIdentificador, :IdUsuario "
                              "FROM cad_portaria_param pp WHERE pp.cod_portaria = :Portaria "
                              "AND NOT EXISTS (SELECT 1 FROM %1 ja WHERE ja.%2 = :IdPontoColeta "
                              "AND ja.COD_PARAMETRO = pp.COD_PARAM) ORDER BY pp.codigo")
                   .arg(AArvore.TabelaParametro, AArvore.ColunaPonto, AArvore.ColunaDocumento))
        .Param(QStringLiteral("IdPontoColeta"), APonto)
        .Param(QStringLiteral("IdDocumento"), ADocumento)
        .Param(QStringLiteral("CodIdentificador"), ACodIdentificador)
        .Param(QStringLiteral("IdUsuario"), Usuario())
        .Param(QStringLiteral("Portaria"), APortaria);
}

void Preencher(TBatchStatement &AStatement, const TDataSet &AFonte, const QList<TColuna> &AColunas)
{
    for (const TColuna &coluna : AColunas) {
        // Each column is looked up by its Origem name in the row the caller has positioned AFonte
        // on.
        const TField &campo = AFonte.FieldByName(coluna.Origem);
        TBatchParam valor;
        switch (coluna.Valor) {
        case TValor::Texto:
            valor = Valor(campo);
            break;
        case TValor::Dinheiro:
            valor = Dinheiro(campo);
            break;
        case TValor::Logico:
            valor = TBatchParam::FromText(TQuenloraFormat::FieldToBool(campo));
            break;
        case TValor::DataHora:
            // A null date stays null: an empty text would be refused.
            valor = campo.IsNull() ? TBatchParam::Null()
                                   : TBatchParam::FromText(TQuenloraFormat::FieldToDateTime(campo));
            break;
        }
        AStatement.ParamList.insert(coluna.Param, valor);
    }
}

void CopiarNotas(TModelUtilsLote &ALote, TDataSet &AFonte, const TNotas &ADef, const TChave &ADocumento)
{
    // Rows go in dataset order. The loop leaves AFonte at Eof, so a caller must not expect its
    // earlier current row afterwards.
    for (AFonte.First(); !AFonte.Eof(); AFonte.Next()) {
        TBatchStatement insert(ADef.SqlInsert);
        // The new header's key goes under the parameter name that the definition's insert uses.
        ParamChave(insert, ADef.ParamDocumento, ADocumento);
        Preencher(insert, AFonte, ADef.Colunas);
        insert.Param(u"IdUsuario"_s, Usuario());
        ALote.Add(insert, ADef.PrefixoAdd);
    }
}

void CopiarPontos(TModelUtilsLote &ALote, TDataSet &AFonte, const TPontos &ADef, const TChave &ADocumento,
                  const std::shared_ptr<iModelProgresso> &AProgresso, const TPassoParametros &AParametros,
                  const QString &AClassName, const QString &AUnitName)
{
    // An empty source adds nothing and does not start the progress bar.
    if (AFonte.IsEmpty())
        return;
    TProgresso::Iniciar(AProgresso, AFonte.RecordCount());
    for (AFonte.First(); !AFonte.Eof(); AFonte.Next()) {
        // The point's step wraps whatever fails inside it, in the batch too.
        const int primeira = ALote.Count();
        Envolver(ADef.PrefixoPonto, AClassName, AUnitName, [&] {
            QString identificador;
            // With no identifier prefix the code is drawn directly, and a failure there is wrapped
            // only by the point's prefix.
            if (ADef.PrefixoIdentificador.isEmpty())
                identificador = TCodIdentificador::New()->GetCodIdentificador();
            else
                Envolver(ADef.PrefixoIdentificador, AClassName, AUnitName,
                         [&] { identificador = TCodIdentificador::New()->GetCodIdentificador(); });
            TBatchStatement insert(ADef.SqlInsert);
            ParamChave(insert, ADef.ParamDocumento, ADocumento);
            Preencher(insert, AFonte, ADef.Colunas);
            insert.Param(u"CodIdentificador"_s, identificador);
            insert.Param(u"IdUsuario"_s, Usuario());
            // Insert returns the key of the new point, so the parameter step can refer to a row
            // that does not exist until the batch runs.
            const TChave novoPonto = ALote.Insert(insert);
            if (AParametros)
                AParametros(AFonte, novoPonto, identificador);
        });
        // This runs after the point's step, so that all statements from primeira onward belong to
        // this point.
        ALote.Prefixar(primeira, ADef.PrefixoPonto);
        TProgresso::Avancar(AProgresso);
    }
}

void InserirParametros(TModelUtilsLote &ALote, const TArvoreDocumento &AArvore, const QList<TBatchParam> &AParametros,
                       const TChave &APonto, const TChave &ADocumento, const QString &ACodIdentificador,
                       const QString &APrefixo)
{
    if (AParametros.isEmpty())
        return;
    // Point, document, code and user are the same for every row, so each
    // row names the same parameters.
    QStringList linhas;
    TBatchStatement insert;
    for (qsizetype i = 0; i < AParametros.size(); ++i) {
        // Each row needs its own parameter name. For three parameters this gives IdParametro0,
        // IdParametro1 and IdParametro2, and three value tuples joined by commas.
        const QString nome = u"IdParametro"_s + QString::number(i);
        linhas.append(u"(:IdPontoColeta, :IdDocumento, :%1, :CodIdentificador, :IdUsuario)"_s.arg(nome));
        insert.ParamList.insert(nome, AParametros.at(i));
    }
    // The SQL is set after the loop, because only then is the list of rows complete.
    insert.SQL = u"INSERT INTO %1 (%2, %3, COD_PARAMETRO, COD_IDENTIFICADOR, ID_USUARIO) VALUES "_s.arg(
                     AArvore.TabelaParametro, AArvore.ColunaPonto, AArvore.ColunaDocumento)
        + linhas.join(u',');
    // The shared values are bound once, and every row refers to the same names.
    ParamChave(insert, u"IdPontoColeta"_s, APonto);
    ParamChave(insert, u"IdDocumento"_s, ADocumento);
    insert.Param(u"CodIdentificador"_s, ACodIdentificador);
    insert.Param(u"IdUsuario"_s, Usuario());
    ALote.Add(insert, APrefixo);
}

void TParametrosFonte::Carregar(TDataSet &AFonte, const QString &AColunaPonto)
{
    // The grouping by point replaces any earlier load wholesale.
    FPorPonto = ParametrosPorPonto(AFonte, AColunaPonto);
    FCarregado = true;
}

QList<TBatchParam> TParametrosFonte::DoPonto(int APonto, const std::function<QList<TBatchParam>()> &ALer) const
{
    // Once loaded, a point missing from the map gets an empty list, and ALer is not called. ALer
    // runs only before Carregar, or after Esquecer, which keeps the map but stops its use.
    return FCarregado ? FPorPonto.value(APonto) : ALer();
}

} // namespace TModelUtilsDocumento
