#pragma once

#include <QString>
#include <memory>

class TDataSet;
class TDataSetModel;

// One kind of search behind the common search dialog. Its statement returns
// the columns CODIGO and NOME, and optionally Id, DESCRICAO, Campo1..Campo3
// and CodInterno (aliases matched without regard to case).
class iModelPesquisa {
public:
    virtual ~iModelPesquisa() = default;
    // As OpenParams (every search statement needs its parameters).
    virtual iModelPesquisa &Open() = 0;
    // Runs the search with the collected parameters, then empties the
    // collection (also when the open fails). Nothing without parameters.
    // Raises "Erro ao pesquisar <noun>. Retorno do servidor: <text>".
    virtual iModelPesquisa &OpenParams() = 0;
    // Shows the model's data set through ADataSource.
    virtual iModelPesquisa &DataSet(TDataSetModel &ADataSource) = 0;
    virtual TDataSet &DataSet() = 0;
    // Collects a parameter for the next open; a name collected twice raises.
    virtual iModelPesquisa &Params(const QString &AParam, const QString &AValue) = 0;
    virtual bool VerificaParams() = 0;
};

class iModelPesquisaFactory {
public:
    virtual ~iModelPesquisaFactory() = default;
    virtual std::shared_ptr<iModelPesquisa> PesquisaAnalise() = 0;
    virtual std::shared_ptr<iModelPesquisa> PesquisaBancos() = 0;
    virtual std::shared_ptr<iModelPesquisa> PesquisaCondicaoPagamento() = 0;
    virtual std::shared_ptr<iModelPesquisa> PesquisaConsideracao() = 0;
    virtual std::shared_ptr<iModelPesquisa> PesquisaContas() = 0;
    virtual std::shared_ptr<iModelPesquisa> PesquisaCliente() = 0;
    virtual std::shared_ptr<iModelPesquisa> PesquisaClienteEngenheiro() = 0;
    virtual std::shared_ptr<iModelPesquisa> PesquisaEngenheiro() = 0;
    virtual std::shared_ptr<iModelPesquisa> PesquisaFormaPagamento() = 0;
    virtual std::shared_ptr<iModelPesquisa> PesquisaFornecedores() = 0;
    virtual std::shared_ptr<iModelPesquisa> PesquisaFuncionario() = 0;
    virtual std::shared_ptr<iModelPesquisa> PesquisaGenerica() = 0;
    virtual std::shared_ptr<iModelPesquisa> PesquisaMatriz() = 0;
    virtual std::shared_ptr<iModelPesquisa> PesquisaParametro() = 0;
    virtual std::shared_ptr<iModelPesquisa> PesquisaPatrimonio() = 0;
    virtual std::shared_ptr<iModelPesquisa> PesquisaPortaria() = 0;
    virtual std::shared_ptr<iModelPesquisa> PesquisaProposta() = 0;
    virtual std::shared_ptr<iModelPesquisa> PesquisaSolicitacao() = 0;
};
