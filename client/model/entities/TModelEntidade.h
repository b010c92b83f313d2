#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/connection/iModelConnectionQuery.h"
#include "model/entities/IModelEntidade.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

// How Post stamps a row before posting it.
enum class TEntidadeCarimbo {
    Padrao,           // DATA_ALTERACAO on edit, ID_USUARIO always
    SomenteUsuario,   // ID_USUARIO only
    Nenhum,           // posts as it is
    SomenteAlteracao, // DATA_ALTERACAO on edit, no user
    PontoColeta,      // edit: DATA_ALTERACAO; insert: ADD_PARAMETRO, ID_USUARIO, COD_IDENTIFICADOR
    Expedicao,        // the dispatch rules (request in-collection flags, USUARIO)
    ExpedicaoPatrimonio // the dispatched-asset rules (asset in-use flags)
};

// A column produced by a join: never written back; Gravavel lets a window
// copy a looked-up value into it.
struct TColunaExibicao {
    QString Nome;
    bool Gravavel = true;
};

// Everything that tells one entity from another. The catalogue
// (TModelEntidadeCatalogo.cpp) holds one of these per entity class.
struct TEntidadeDef {
    QString ClassName = {};
    QString UnitName = {};
    QString Tabela = {};                    // update table
    QString SqlLista = {};                  // opened without parameters
    QString SqlPesquisa = {};               // opened with the collected parameters
    // When set, the search with an empty text (:Consulta of '%' or '%%')
    // uses this statement instead: a statement built to find pieces of text
    // fast can be slow at listing everything in order.
    QString SqlPesquisaSemTexto = {};
    QList<TColunaExibicao> Exibicao = {};     // joined, display-only columns
    QStringList Mascaras = {};                // money columns shown "###,###,##0.00"
    TEntidadeCarimbo Carimbo = TEntidadeCarimbo::Padrao;
    // Statements deleting the rows that depend on the current one, in order;
    // each receives the row's CODIGO as :CODIGO.
    QStringList Dependentes = {};
    // When set, a refused dependent delete reads this + the server's text
    // instead of the generic save message.
    QString PrefixoExclusao = {};
    bool RefreshPrimeiro = false;        // Refresh moves to the first row
    // Searches read in pages of this many rows (0: every row at once); the
    // search statement's order must be total (end with the key) so that
    // pages neither repeat nor skip a row.
    int Pagina = 0;
    // Run with the first page, in the same request and with the same
    // parameters: one row of totals over every row of the search.
    QString SqlTotais = {};
};

// The one implementation of IModelEntidade. A concrete entity is this class
// with its catalogue entry; the few with rules of their own override the
// protected hooks.
class TModelEntidade : public IModelEntidade {
public:
    ~TModelEntidade() override;

    IModelEntidade &Open() override;
    IModelEntidade &OpenParams() override;
    IModelEntidade &DataSet(TDataSetModel &ADataSource) override;
    TDataSet &DataSet() override;
    IModelEntidade &Params(const QString &AParam, const QString &AValue) override;
    IModelEntidade &SetConfig() override;
    bool VerificaParams() override;
    IModelEntidade &Insert() override;
    IModelEntidade &Edit() override;
    IModelEntidade &Post() override;
    IModelEntidade &Delete() override;
    IModelEntidade &Cancel() override;
    IModelEntidade &ApplyUpdates() override;
    IModelEntidade &Refresh() override;
    std::shared_ptr<iGravacaoEntidade> Gravacao() override;
    std::shared_ptr<iGravacaoEntidade> Exclusao() override;
    bool TemMaisLinhas() override;
    IModelEntidade &BuscarMaisLinhas() override;
    const TDataSet *Totais() override;

    [[nodiscard]] const TEntidadeDef &Def() const { return FDef; }

protected:
    explicit TModelEntidade(const TEntidadeDef &ADef);

    // Called by Post before the row is posted, after the standard stamps.
    virtual void DoBeforePost() {}
    // Called by Edit after the data set entered the edit state.
    virtual void DoAfterEdit() {}
    // The statements that remove the current row together with its
    // dependent rows, in one transaction. Default: the catalogue's dependent
    // deletes followed by the row's own delete.
    virtual QList<TBatchStatement> DeleteStatements();
    // Removes the current row (asked and checked by Delete) on the service.
    // Default: DeleteStatements as one batch; raises the catalogue's
    // PrefixoExclusao or "Erro ao salvar o registro:" + the server's text.
    // May run on a background thread (Exclusao): it reads the data set and
    // makes requests, and changes nothing of the entity but through
    // RecarregarAposExclusao.
    virtual void ExcluirAtual();
    // Asks that the list be read again once a refused delete is back on the
    // entity's thread (the row had changed under the user).
    void RecarregarAposExclusao() { FRecarregarAposExclusao = true; }
    // The statement sent before them: it matches the row only while it holds
    // the values read (one row expected, else the batch stops as a
    // conflict) and stamps the deleting user on it.
    TBatchStatement GuardaExclusao();
    // Statements on other tables (flags the row keeps there) for the next
    // ApplyUpdates, which sends them in the same transaction as the change
    // log, after it: all of it is written or none. A fresh open drops them.
    // A guarded statement (ExpectRows) may carry the message shown when it
    // finds the other table no longer as expected.
    void AgendarAposGravar(const TBatchStatement &AStatement, const QString &AMensagemConflito = {});
    void DesagendarAposGravar();
    // Called first by ApplyUpdates: an entity whose flags follow the row as
    // saved (not each post) schedules them here, from the change log.
    virtual void AntesDeGravar() {}

    [[noreturn]] void Raise(const QString &AMessage) const;
    int CodigoAtual();

    std::shared_ptr<iModelConnectionFactory> FConexao;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    TDataSet &FSQl;

private:
    void Carimbar();
    void SetFieldIfExists(const QString &AName, const QVariant &AValue);

    TEntidadeDef FDef;
    // Ordered: parameters reach the query in the order they were collected.
    std::unique_ptr<QList<QPair<QString, QString>>> FParamsList;
    // Paged searches: the last search's parameters, the rows read of it so
    // far, whether more are left, and the queries of the totals and of the
    // later pages (made on first use).
    QList<QPair<QString, QString>> FParamsPaginas;
    int FLinhasLidas = 0;
    bool FTemMais = false;
    std::shared_ptr<iModelConnectionQuery> FQueryTotais;
    std::shared_ptr<iModelConnectionQuery> FQueryPagina;
    void MarcarChave();
    [[nodiscard]] QString SqlDaPesquisa(const QList<QPair<QString, QString>> &AParams) const;
    [[nodiscard]] QString SqlPagina(const QList<QPair<QString, QString>> &AParams, int AOffset) const;
    QList<TBatchStatement> FAposGravar;
    QList<QString> FMensagensApos;   // per statement of FAposGravar
    bool FRecarregarAposExclusao = false;
};

// Sends the change log of ADados followed by AApos through AQuery as one
// atomic batch, under the same lost-update check as every save: a row
// another user changed or deleted since it was read stops everything, is
// reloaded (or dropped) in ADados, and Conflict()/LastError() say so with
// the usual "Este registro foi alterado/excluído por outro usuário…" text.
// Returns ADados.ApplyUpdates()'s result; on failure nothing is written.
[[nodiscard]] bool AplicarComInstrucoes(TDataSet &ADados, iModelConnectionQuery &AQuery,
                                        const QList<TBatchStatement> &AApos);

// Declares an entity class that is its catalogue entry and nothing more.
#define QUENLORA_ENTIDADE(TClass)                                                                    \
    class TClass final : public TModelEntidade {                                                    \
    public:                                                                                         \
        [[nodiscard]] static std::shared_ptr<IModelEntidade> New();                                 \
                                                                                                    \
    private:                                                                                        \
        TClass();                                                                                   \
    };
