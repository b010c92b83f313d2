/*
 * Sets or clears an asset's EMUSO flag in cad_patrimonio. IdPatrimonio and UsoPatrimonio store the
 * values, and Instrucao turns them into one update stamped when it is built. Update runs that
 * single statement as a batch through the shared expedition executor.
 */
#include "model/utils/expedicao/TModelUtilsPatrimonioUpdate.h"

#include "model/utils/expedicao/TModelUtilsExpedicaoComum.h"

using namespace Qt::StringLiterals;

std::shared_ptr<iModelUtilsPatrimonioUpdate> TModelUtilsPatrimonioUpdate::New()
{
    return std::shared_ptr<iModelUtilsPatrimonioUpdate>(new TModelUtilsPatrimonioUpdate());
}

// The dispatch return also uses this prefix, so both report a refused asset update with the same
// words.
QString TModelUtilsPatrimonioUpdate::Prefixo()
{
    return u"Erro ao atualizar o patrimônio. Retorno do servidor: "_s;
}

iModelUtilsPatrimonioUpdate &TModelUtilsPatrimonioUpdate::IdPatrimonio(const QString &AValue)
{
    FIdPatrimonio = AValue.isEmpty() ? u"0"_s : AValue;
    return *this;
}

iModelUtilsPatrimonioUpdate &TModelUtilsPatrimonioUpdate::UsoPatrimonio(bool AValue)
{
    FUsoPatrimonio = AValue;
    return *this;
}

TBatchStatement TModelUtilsPatrimonioUpdate::Instrucao() const
{
    return TBatchStatement(u"UPDATE cad_patrimonio SET EMUSO = :EmUso,DATA_ALTERACAO = :DataAlteracao WHERE CODIGO = :Codigo"_s)
        .Param(u"EmUso"_s, FUsoPatrimonio ? u"1"_s : u"0"_s)
        .Param(u"DataAlteracao"_s, TModelUtilsComum::Agora())
        .Param(u"Codigo"_s, FIdPatrimonio);
}

void TModelUtilsPatrimonioUpdate::Update()
{
    auto lote = TModelUtilsLote::New();
    lote->Add(Instrucao());
    TModelUtilsExpedicaoComum::Executar(FQuery, *lote, Prefixo(), QuenloraClassName(), QuenloraUnitName());
}
