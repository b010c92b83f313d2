/*
 * Fills a request's collection point with a resolution's parameter list and marks the point, in
 * two steps: a read of the resolution's parameter rows, then one batch that holds the claim on the
 * point followed by the parameter inserts. The read only decides whether there is anything to
 * insert and how far the bar runs. The inserts are built from the codes set beforehand, not from
 * the rows walked here. A refused claim is sorted out afterwards, and a point that no longer
 * exists gets its own message.
 */
#include "model/utils/solicitacao/TModelUtilsSolicitacaoAddParametrosPortaria.h"

#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/utils/TGuardas.h"
#include "model/utils/TModelUtilsDocumento.h"
#include "model/utils/proposta/TModelUtilsComum.h"
#include "model/utils/solicitacao/TModelUtilsSolicitacaoComum.h"
#include "model/utils/solicitacao/TModelUtilsUpdateSolicitacao.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;
using namespace TModelUtilsSolicitacaoComum;

TModelUtilsSolicitacaoAddParametrosPortaria::TModelUtilsSolicitacaoAddParametrosPortaria() = default;

std::shared_ptr<iModelUtilsSolicitacaoAddParametrosPortaria> TModelUtilsSolicitacaoAddParametrosPortaria::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoAddParametrosPortaria>(new TModelUtilsSolicitacaoAddParametrosPortaria());
}

iModelUtilsSolicitacaoAddParametrosPortaria &TModelUtilsSolicitacaoAddParametrosPortaria::IdSolicitacao(const QString &AValue)
{
    // Blank codes become "0", so an unset request, point or resolution matches no row instead of
    // binding an empty value.
    FIdSolicitacao = CodigoOuZero(AValue);
    return *this;
}

iModelUtilsSolicitacaoAddParametrosPortaria &TModelUtilsSolicitacaoAddParametrosPortaria::IdPontoColeta(const QString &AValue)
{
    FIdPontoColeta = CodigoOuZero(AValue);
    return *this;
}

iModelUtilsSolicitacaoAddParametrosPortaria &TModelUtilsSolicitacaoAddParametrosPortaria::CodIdentificador(const QString &AValue)
{
    FCodIdentificador = AValue;
    return *this;
}

iModelUtilsSolicitacaoAddParametrosPortaria &TModelUtilsSolicitacaoAddParametrosPortaria::IdPortaria(const QString &AValue)
{
    FIdPortaria = CodigoOuZero(AValue);
    return *this;
}

iModelUtilsSolicitacaoAddParametrosPortaria &TModelUtilsSolicitacaoAddParametrosPortaria::Progress(std::shared_ptr<iModelProgresso> AValue)
{
    FProgress = std::move(AValue);
    return *this;
}

void TModelUtilsSolicitacaoAddParametrosPortaria::AddParametros()
{
    // Reported like every other failure, so the window never shows a success
    // after it.
    Abrir(FQueryPortaria, u"select * from cad_portaria_param pp where pp.cod_portaria = :Codigo order by pp.codigo"_s,
          {{u"Codigo"_s, FIdPortaria}}, u"Erro ao pesquisar a portaria\n"_s, QuenloraClassName(), QuenloraUnitName());
    TDataSet &fonte = FQueryPortaria->DataSet();
    // Decides the bar once. With 3 rows the bar gets Iniciar(3), three Avancar and then, through
    // the guard, Ocultar on any exit. With no rows the bar is never touched.
    const bool comParametros = !fonte.IsEmpty();
    const auto ocultar = qScopeGuard([&] {
        if (comParametros)
            TProgresso::Ocultar(FProgress);
    });

    auto lote = TModelUtilsLote::New();
    // The claim first: a point already filled (by another user, or twice
    // from a stale list) gets nothing more.
    lote->AddGuarda(TGuardas::AdicionarParametros(u"solicitacao_ponto_coleta"_s, FIdPontoColeta, false),
                    TGuardas::MensagemParametrosJaAdicionados);
    if (comParametros) {
        TProgresso::Iniciar(FProgress, fonte.RecordCount());
        // The loop only advances the bar, one step per row; it adds nothing to the batch.
        for (fonte.First(); !fonte.Eof(); fonte.Next())
            TProgresso::Avancar(FProgress);
        lote->Add(TModelUtilsDocumento::InserirParametrosPortaria(TModelUtilsDocumento::ArvoreSolicitacao(), FIdPontoColeta, FIdSolicitacao, FIdPortaria,
                                           FCodIdentificador));
    }

    QUENLORA_ENVOLVER(u"Erro ao adicionar parâmetros. Retorno do servidor: "_s, [&] {
        if (!FQueryInsert)
            FQueryInsert = NovaQuery();
        try {
            lote->Executar(*FQueryInsert);
        } catch (const ExceptionQuenloraRecusa &) {
            // A refused claim has two causes: the point was already filled, or it was deleted
            // meanwhile. The existence check picks the message; otherwise the guard's own refusal
            // goes up unchanged.
            if (!TGuardas::Existe(u"solicitacao_ponto_coleta"_s, FIdPontoColeta))
                throw ExceptionQuenloraRecusa(TGuardas::MensagemPontoExcluido);
            throw;
        }
    });
}
