#include "model/utils/expedicao/TModelUtilsExpedicaoRetorno.h"

#include "model/utils/expedicao/TModelUtilsExpedicaoComum.h"
#include "model/utils/expedicao/TModelUtilsPatrimonioUpdate.h"

using namespace Qt::StringLiterals;

std::shared_ptr<iModelUtilsExpedicaoRetorno> TModelUtilsExpedicaoRetorno::New()
{
    return std::shared_ptr<iModelUtilsExpedicaoRetorno>(new TModelUtilsExpedicaoRetorno());
}

iModelUtilsExpedicaoRetorno &TModelUtilsExpedicaoRetorno::CodigoPatrimonioExpedicao(const QString &AValue)
{
    FCodigo = AValue.isEmpty() ? u"0"_s : AValue;
    return *this;
}

bool TModelUtilsExpedicaoRetorno::Retornar()
{
    // The row and its asset change in one statement, and only while the row
    // is not back: a second user returning the same asset at the same moment
    // waits for the first one's row lock, then matches nothing, so the
    // return is stamped once and an asset already out again elsewhere is
    // never freed by a late check-in.
    const QString agora = TModelUtilsComum::Agora();
    auto lote = TModelUtilsLote::New();
    lote->Add(TBatchStatement(u"UPDATE expedicao_patrimonio ep LEFT JOIN cad_patrimonio p ON p.CODIGO = ep.PATRIMONIO "
                              "SET ep.VOLTOU = 1, ep.USUARIO_ENTRADA = :UsuarioEntrada, ep.DATA_ENTRADA = :DataEntrada, "
                              "ep.DATA_ALTERACAO = :DataAlteracao, p.EMUSO = :EmUso, p.DATA_ALTERACAO = :DataAlteracao "
                              "WHERE ep.CODIGO = :Codigo AND (ep.VOLTOU = 0 OR ep.VOLTOU IS NULL)"_s)
                  .Param(u"UsuarioEntrada"_s, TModelUtilsComum::Usuario())
                  .Param(u"DataEntrada"_s, agora)
                  .Param(u"DataAlteracao"_s, agora)
                  .Param(u"EmUso"_s, u"0"_s)
                  .Param(u"Codigo"_s, FCodigo));
    const QList<TBatchResult> resultado = TModelUtilsExpedicaoComum::Executar(
        FQuery, *lote, TModelUtilsPatrimonioUpdate::Prefixo(), QuenloraClassName(), QuenloraUnitName());
    return !resultado.isEmpty() && resultado.first().RowsAffected > 0;
}
