#include "model/utils/proposta/TModelUtilsLote.h"

std::shared_ptr<TModelUtilsLote> TModelUtilsLote::New()
{
    return std::shared_ptr<TModelUtilsLote>(new TModelUtilsLote());
}

int TModelUtilsLote::Add(const TBatchStatement &AStatement)
{
    FStatements.append(AStatement);
    return int(FStatements.size()) - 1;
}

TChave TModelUtilsLote::Insert(const TBatchStatement &AStatement)
{
    return TChave::GeradaPor(Add(AStatement));
}

void TModelUtilsLote::Executar(iModelConnectionQuery &AQuery)
{
    FResults.clear();
    if (FStatements.isEmpty())
        return;
    FResults = AQuery.ExecuteBatch(FStatements);
}

qint64 TModelUtilsLote::Codigo(const TChave &AChave) const
{
    if (!AChave.Gerada())
        return AChave.Codigo();
    return AChave.Instrucao() < FResults.size() ? FResults.at(AChave.Instrucao()).LastInsertId : 0;
}
