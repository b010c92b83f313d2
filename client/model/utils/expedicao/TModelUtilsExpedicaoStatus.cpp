#include "model/utils/expedicao/TModelUtilsExpedicaoStatus.h"

#include "model/utils/expedicao/TModelUtilsExpedicaoComum.h"

using namespace Qt::StringLiterals;

std::shared_ptr<iModelUtilsExpedicaoStatus> TModelUtilsExpedicaoStatus::New()
{
    return std::shared_ptr<iModelUtilsExpedicaoStatus>(new TModelUtilsExpedicaoStatus());
}

iModelUtilsExpedicaoStatus &TModelUtilsExpedicaoStatus::CodigoExpedicao(const QString &AValue)
{
    FCodigoExpedicao = AValue.isEmpty() ? u"0"_s : AValue;
    return *this;
}

iModelUtilsExpedicaoStatus &TModelUtilsExpedicaoStatus::Status(bool AValue)
{
    FStatus = AValue;
    return *this;
}

TBatchStatement TModelUtilsExpedicaoStatus::Instrucao() const
{
    const QString agora = TModelUtilsComum::Agora();
    return TBatchStatement(u"update expedicao_saida pc set pc.STATUS = :Status,pc.DATAHORARETORNO = :DtRetorno,"
                           "pc.USUARIO_RETORNO = :UsuRetorno,pc.DATA_ALTERACAO = :DataAlteracao where pc.codigo = :Codigo"_s)
        .Param(u"Status"_s, FStatus ? u"1"_s : u"0"_s)
        .Param(u"DtRetorno"_s, agora)
        .Param(u"UsuRetorno"_s, TModelUtilsComum::Usuario())
        .Param(u"DataAlteracao"_s, agora)
        .Param(u"Codigo"_s, FCodigoExpedicao);
}

void TModelUtilsExpedicaoStatus::Update()
{
    auto lote = TModelUtilsLote::New();
    lote->Add(Instrucao());
    TModelUtilsExpedicaoComum::Executar(FQuery, *lote, u"Erro ao atualizar solicitação. Retorno do servidor: "_s,
                                        QuenloraClassName(), QuenloraUnitName());
}
