/*
 * Copies a resolution's parameters into a collection point. It reads the resolution's parameter
 * rows and builds a batch whose first statement is a guard claiming the point. When there are
 * rows, one insert follows that copies them. The batch is then sent in one transaction. Both
 * queries are created on first use and kept for later calls on the same object. A refusal is
 * checked against the point's existence, so the user learns whether the point was filled or
 * deleted meanwhile.
 */
#include "model/utils/proposta/TModelUtilsPropostaAddParametrosPortaria.h"

#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/utils/TGuardas.h"
#include "model/utils/TModelUtilsDocumento.h"
#include "model/utils/proposta/TModelUtilsComum.h"
#include "model/utils/proposta/TModelUtilsPropostaUpdate.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;

TModelUtilsPropostaAddParametrosPortaria::TModelUtilsPropostaAddParametrosPortaria() = default;

std::shared_ptr<iModelUtilsPropostaAddParametrosPortaria> TModelUtilsPropostaAddParametrosPortaria::New()
{
    return std::shared_ptr<iModelUtilsPropostaAddParametrosPortaria>(new TModelUtilsPropostaAddParametrosPortaria());
}

iModelUtilsPropostaAddParametrosPortaria &TModelUtilsPropostaAddParametrosPortaria::IDProposta(int AValue)
{
    FIDProposta = AValue;
    return *this;
}

iModelUtilsPropostaAddParametrosPortaria &TModelUtilsPropostaAddParametrosPortaria::IDPontoColeta(int AValue)
{
    FIDPontoColeta = AValue;
    return *this;
}

iModelUtilsPropostaAddParametrosPortaria &TModelUtilsPropostaAddParametrosPortaria::IDPesquisaPortaria(int AValue)
{
    FIDPesquisaPortaria = AValue;
    return *this;
}

iModelUtilsPropostaAddParametrosPortaria &TModelUtilsPropostaAddParametrosPortaria::CodIdentificador(const QString &AValue)
{
    FCodIdentificador = AValue;
    return *this;
}

iModelUtilsPropostaAddParametrosPortaria &TModelUtilsPropostaAddParametrosPortaria::Progress(std::shared_ptr<iModelProgresso> AValue)
{
    FProgress = std::move(AValue);
    return *this;
}

void TModelUtilsPropostaAddParametrosPortaria::addParametrosPortaria()
{
    QUENLORA_ENVOLVER(u"Erro ao pesquisar a portaria. Retorno do servidor: "_s, [this] {
        // The query is created on the first call only; later calls reuse it.
        if (!FQueryPortaria)
            FQueryPortaria = NovaQuery();
        FQueryPortaria->Params(u"Codigo"_s, QString::number(FIDPesquisaPortaria))
            .OpenSQL(u"select * from cad_portaria_param pp where pp.cod_portaria = :Codigo order by pp.codigo"_s);
    });
    // The data set is only valid after the read has succeeded; a failed read has already raised
    // above.
    TDataSet &fonte = FQueryPortaria->DataSet();
    const bool comParametros = !fonte.IsEmpty();
    // The bar is hidden on every exit, including a failed write, but only when Iniciar ran for it.
    const auto ocultar = qScopeGuard([&] {
        if (comParametros)
            TProgresso::Ocultar(FProgress);
    });

    auto lote = TModelUtilsLote::New();
    // The claim first: a point already filled (by another user, or twice
    // from a stale list) gets nothing more.
    const QString ponto = QString::number(FIDPontoColeta);
    // The guard goes first, at index 0, so a point already filled refuses the whole batch before
    // any parameter insert.
    lote->AddGuarda(TGuardas::AdicionarParametros(u"proposta_ponto_coleta"_s, ponto, true),
                    TGuardas::MensagemParametrosJaAdicionados);
    // With no parameters, only the guard is sent, so the point is still claimed.
    if (comParametros) {
        TProgresso::Iniciar(FProgress, fonte.RecordCount());
        // The loop only moves the bar once per row; the insert below is built from codes, and no
        // row value feeds it.
        for (fonte.First(); !fonte.Eof(); fonte.Next())
            TProgresso::Avancar(FProgress);
        lote->Add(TModelUtilsDocumento::InserirParametrosPortaria(TModelUtilsDocumento::ArvoreProposta(), ponto, QString::number(FIDProposta),
                                           QString::number(FIDPesquisaPortaria), FCodIdentificador));
    }
    QUENLORA_ENVOLVER(u"Erro ao adicionar parâmetros. Retorno do servidor: "_s, [&] {
        if (!FQueryInsert)
            FQueryInsert = NovaQuery();
        try {
            lote->Executar(*FQueryInsert);
        } catch (const ExceptionQuenloraRecusa &) {
            // When the point no longer exists, the refusal says it was deleted; otherwise the
            // guard's own message goes on. Envolver passes either one on without the prefix.
            if (!TGuardas::Existe(u"proposta_ponto_coleta"_s, ponto))
                throw ExceptionQuenloraRecusa(TGuardas::MensagemPontoExcluido);
            throw;
        }
    });
}
