#include "model/utils/proposta/TModelUtilsPropostaAddParametrosPortaria.h"

#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/utils/proposta/TModelUtilsComum.h"
#include "model/utils/proposta/TModelUtilsPropostaUpdate.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;

TModelUtilsPropostaAddParametrosPortaria::TModelUtilsPropostaAddParametrosPortaria()
    : FMarcar(TModelUtilsPropostaUpdatePontoColeta::New())
{
}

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
        if (!FQueryPortaria)
            FQueryPortaria = NovaQuery();
        FQueryPortaria->Params(u"Codigo"_s, QString::number(FIDPesquisaPortaria))
            .OpenSQL(u"select * from cad_portaria_param pp where pp.cod_portaria = :Codigo order by pp.codigo"_s);
    });
    TDataSet &fonte = FQueryPortaria->DataSet();
    const bool comParametros = !fonte.IsEmpty();
    const auto ocultar = qScopeGuard([&] {
        if (comParametros)
            TProgresso::Ocultar(FProgress);
    });

    auto lote = TModelUtilsLote::New();
    if (comParametros) {
        TProgresso::Iniciar(FProgress, fonte.RecordCount());
        const TField &parametro = fonte.FieldByName(u"COD_PARAM"_s);
        for (fonte.First(); !fonte.Eof(); fonte.Next()) {
            TBatchStatement insert(u"INSERT INTO proposta_parametro SET COD_PROPOSTA_PONTO_COLETA = :IdPontoColeta,"
                                   "COD_PROPOSTA_COMERCIAL = :IdProposta,COD_PARAMETRO = :IdParametro,"
                                   "COD_IDENTIFICADOR = :CodIdentificador,ID_USUARIO = :IdUsuario"_s);
            insert.Param(u"IdPontoColeta"_s, QString::number(FIDPontoColeta))
                .Param(u"IdProposta"_s, QString::number(FIDProposta))
                .Param(u"CodIdentificador"_s, FCodIdentificador)
                .Param(u"IdUsuario"_s, Usuario());
            insert.ParamList.insert(u"IdParametro"_s, Valor(parametro));
            lote->Add(insert);
            TProgresso::Avancar(FProgress);
        }
    }
    lote->Add(FMarcar->IDPontoColeta(FIDPontoColeta).UpdateValue(u"S"_s).Instrucao());

    QUENLORA_ENVOLVER(u"Erro ao adicionar parâmetros. Retorno do servidor: "_s, [&] {
        if (!FQueryInsert)
            FQueryInsert = NovaQuery();
        lote->Executar(*FQueryInsert);
    });
}
