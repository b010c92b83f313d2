/*
 * Copies a portaria under a new description together with its parameter rows, deletes a portaria's
 * parameters, and hands out these helpers through a factory. CriarPortaria builds one batch: the
 * insert of the new cad_portaria row, then one insert per parameter row of the old portaria,
 * appended by the parameter helper and tied to the new row by a batch key whose code exists only
 * once the batch has run. Progress is started by the parameter copy and hidden by CriarPortaria
 * when the batch ends or fails.
 */
#include "model/utils/portaria/TModelPortaria.h"

#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/utils/proposta/TModelUtilsComum.h"

#include <QDateTime>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;

// ------------------------------------------------------------------ parameters of the copy

std::shared_ptr<iModelPortariaSalvarComoParametro> TModelPortariaSalvarComoParametro::New()
{
    return std::shared_ptr<iModelPortariaSalvarComoParametro>(new TModelPortariaSalvarComoParametro());
}

iModelPortariaSalvarComoParametro &TModelPortariaSalvarComoParametro::Progresso(std::shared_ptr<iModelProgresso> AValue)
{
    FProgresso = std::move(AValue);
    return *this;
}

iModelPortariaSalvarComoParametro &TModelPortariaSalvarComoParametro::OldIdPortaria(const QString &AValue)
{
    FOldIdPortaria = AValue;
    return *this;
}

iModelPortariaSalvarComoParametro &TModelPortariaSalvarComoParametro::NewIdPortaria(const TChave &AValue)
{
    FNewIdPortaria = AValue;
    return *this;
}

iModelPortariaSalvarComoParametro &TModelPortariaSalvarComoParametro::Lote(std::shared_ptr<TModelUtilsLote> AValue)
{
    FLote = std::move(AValue);
    return *this;
}

void TModelPortariaSalvarComoParametro::CopiarParametros()
{
    // Statements are only appended here, never sent; the batch is executed by whoever holds it.
    if (!FLote)
        FLote = TModelUtilsLote::New();
    QUENLORA_ENVOLVER(u"Erro ao pesquisar parâmetros da portaria. Retorno do servidor: "_s, [this] {
        if (!FQuery)
            FQuery = NovaQuery();
        // Rows are read in codigo order, so the copies are appended in the order of the old
        // parameters.
        FQuery->Params(u"Portaria"_s, FOldIdPortaria)
            .OpenSQL(u"select * from cad_portaria_param p where p.cod_portaria = :Portaria order by p.codigo"_s);
    });
    TDataSet &fonte = FQuery->DataSet();
    // With no parameters, progress is never started and nothing is appended.
    if (fonte.IsEmpty())
        return;
    TProgresso::Iniciar(FProgresso, fonte.RecordCount());
    for (fonte.First(); !fonte.Eof(); fonte.Next()) {
        TBatchStatement insert(u"INSERT INTO cad_portaria_param SET COD_PORTARIA = :IdPortaria, COD_PARAM = :IdParam, "
                               "PARAMETRO = :Parametro, ID_USUARIO = :IdUsuario,UNIDADE = :Unidade, "
                               "METODOLOGIA = :Metodologia"_s);
        // The new portaria is referenced by its batch key, since its row is inserted in this same
        // batch, which has not run yet.
        ParamChave(insert, u"IdPortaria"_s, FNewIdPortaria);
        insert.ParamList.insert(u"IdParam"_s, Valor(fonte.FieldByName(u"COD_PARAM"_s)));
        insert.ParamList.insert(u"Parametro"_s, Valor(fonte.FieldByName(u"PARAMETRO"_s)));
        insert.ParamList.insert(u"Unidade"_s, Valor(fonte.FieldByName(u"UNIDADE"_s)));
        insert.ParamList.insert(u"Metodologia"_s, Valor(fonte.FieldByName(u"METODOLOGIA"_s)));
        // The user is the current session's, not the one stored on the source row.
        insert.Param(u"IdUsuario"_s, Usuario());
        FLote->Add(insert, u"Erro ao adicionar parâmetros da portaria. Retorno do servidor: "_s);
        TProgresso::Avancar(FProgresso);
    }
}

// ------------------------------------------------------------------ the copy

TModelPortariaSalvarComo::TModelPortariaSalvarComo() : FParametro(TModelPortariaSalvarComoParametro::New()) {}

std::shared_ptr<iModelPortariaSalvarComo> TModelPortariaSalvarComo::New()
{
    return std::shared_ptr<iModelPortariaSalvarComo>(new TModelPortariaSalvarComo());
}

iModelPortariaSalvarComo &TModelPortariaSalvarComo::OldIdPortaria(const QString &AValue)
{
    FOldIdPortaria = AValue;
    return *this;
}

iModelPortariaSalvarComo &TModelPortariaSalvarComo::Progresso(std::shared_ptr<iModelProgresso> AValue)
{
    FProgresso = std::move(AValue);
    return *this;
}

iModelPortariaSalvarComo &TModelPortariaSalvarComo::Descricao(const QString &AValue)
{
    FDescricao = AValue;
    return *this;
}

int TModelPortariaSalvarComo::CriarPortaria()
{
    int codigo = 0;
    QUENLORA_ENVOLVER(u"Erro ao criar portaria. Retorno do servidor: "_s, [&] {
        auto lote = TModelUtilsLote::New();
        // Insert returns the key the parameter inserts refer to; the generated code is read from
        // the batch only after Executar.
        const TChave portaria = lote->Insert(
            TBatchStatement(u"INSERT INTO cad_portaria set DESCRICAO = :Descricao,DATA_CADASTRO = :DataCadastro,"
                            "ID_USUARIO = :IdUsuario"_s)
                .Param(u"Descricao"_s, FDescricao)
                .Param(u"DataCadastro"_s, Agora())
                .Param(u"IdUsuario"_s, Usuario()));
        // Comparing against this count tells whether any parameter statement was appended, which
        // is exactly when progress was started.
        const int antes = lote->Count();
        // The parameter helper made in the constructor is reused for every copy; its batch,
        // progress and ids are set again on each call.
        FParametro->Lote(lote).Progresso(FProgresso).OldIdPortaria(FOldIdPortaria).NewIdPortaria(portaria).CopiarParametros();
        // The guard runs when the lambda exits, so progress is hidden after Executar both on
        // success and when it throws.
        const auto ocultar = qScopeGuard([&] {
            if (lote->Count() > antes)
                TProgresso::Ocultar(FProgresso);
        });
        if (!FQuery)
            FQuery = NovaQuery();
        lote->Executar(*FQuery);
        codigo = int(lote->Codigo(portaria));
    });
    return codigo;
}

// ------------------------------------------------------------------ delete

std::shared_ptr<iModelPortariaExcluirParams> TModelPortariaExcluirParams::New()
{
    return std::shared_ptr<iModelPortariaExcluirParams>(new TModelPortariaExcluirParams());
}

iModelPortariaExcluirParams &TModelPortariaExcluirParams::Codigo(const QString &AValue)
{
    FCodigo = AValue;
    return *this;
}

void TModelPortariaExcluirParams::Excluir()
{
    QUENLORA_ENVOLVER(u"Erro ao deletar parâmetros da portaria. Retorno do servidor: "_s, [this] {
        if (!FQuery)
            FQuery = NovaQuery();
        // An empty code is bound as "0" rather than as an empty string.
        FQuery->Params(u"CODIGO"_s, FCodigo.isEmpty() ? u"0"_s : FCodigo)
            .ExecuteSQL(u"DELETE FROM Cad_PORTARIA_PARAM WHERE COD_PORTARIA = :CODIGO"_s);
    });
}

// ------------------------------------------------------------------ factory

std::shared_ptr<iModelPortariaFactory> TModelPortariaFactory::New()
{
    return std::shared_ptr<iModelPortariaFactory>(new TModelPortariaFactory());
}

std::shared_ptr<iModelPortariaExcluirParams> TModelPortariaFactory::ExcluirPortariaParams()
{
    if (!FExcluirPortariaParams)
        FExcluirPortariaParams = TModelPortariaExcluirParams::New();
    return FExcluirPortariaParams;
}

std::shared_ptr<iModelPortariaSalvarComo> TModelPortariaFactory::SalvarComo()
{
    if (!FSalvarComo)
        FSalvarComo = TModelPortariaSalvarComo::New();
    return FSalvarComo;
}
