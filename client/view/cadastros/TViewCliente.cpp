#include "view/cadastros/TViewCliente.h"
#include "controller/TController.h"
#include "controller/TControllerThread.h"
#include "controller/forms/TControllerFormsByEvents.h"
#include "dialogs/TVKMessageDlg.h"
#include "model/data/TDataSet.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/reports/TModelRelatorio.h"
#include "model/utils/cliente/TModelUtilsClienteFactory.h"
#include "model/utils/consulta/TModelUtilsConsultaCEP.h"
#include "model/utils/consulta/TModelUtilsConsultaCNPJ.h"

#include <QLabel>
#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewCliente::TViewCliente(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewCliente"_s);
    setWindowTitle(u"Clientes"_s);
    lblTitulo->setText(u"Cadastro de Clientes"_s);
    FParamsPesquisa = {u"CONSULTA"_s};
    SetTextosLista({{.Coluna = u"RAZAO_SOCIAL"_s}, {.Coluna = u"CNPJ"_s}, {.Coluna = u"Contato"_s}});
    CriarCampos({
        {.Legenda = u"Código Interno *"_s, .Coluna = u"COD_INTERNO"_s, .Obrigatorio = true,
         .Hint = u"Código Interno"_s, .Nome = u"edtCodInterno"_s},
        {.Legenda = u"Nome Fantasia"_s, .Coluna = u"NOME_FANTASIA"_s, .Hint = u"Nome Fantasia"_s,
         .Nome = u"edtFantasia"_s},
        {.Legenda = u"Razão Social "_s, .Coluna = u"RAZAO_SOCIAL"_s, .Hint = u"Razão Social"_s,
         .Nome = u"edtRazaoSocial"_s},
        {.Legenda = u"Nome do Cliente *"_s, .Coluna = u"NOME_DO_CLIENTE"_s, .Obrigatorio = true,
         .Hint = u"Nome do Cliente"_s, .Nome = u"edtNomeCliente"_s},
        {.Legenda = u"CNPJ"_s, .Coluna = u"CNPJ"_s, .Hint = u"CNPJ"_s, .Nome = u"edtCnpj"_s, .TamanhoMaximo = 18},
        {.Legenda = u"Insc. Municipal"_s, .Coluna = u"INSCRICAO_MUNICIPAL"_s, .Hint = u"Inscrição Municipal"_s,
         .Nome = u"edtInscricaoMunicipal"_s},
        {.Legenda = u"Insc. Estadual"_s, .Coluna = u"INSCRICAO_ESTADUAL"_s, .Hint = u"Inscrição Estadual"_s,
         .Nome = u"edtInscricaoEstadual"_s},
        {.Legenda = u"Pessoa"_s, .Coluna = u"PESSOA"_s, .Tipo = TTipoCampo::Combo, .Hint = u"Pessoa"_s,
         .Itens = {u"JURÍDICA"_s, u"FÍSICA"_s}, .Nome = u"cbPessoa"_s},
        {.Legenda = u"CEP"_s, .Coluna = u"CEP"_s, .Hint = u"CEP"_s, .Nome = u"edtCep"_s},
        {.Legenda = u"Endereço"_s, .Coluna = u"ENDERECO"_s, .Hint = u"Endereço"_s, .Nome = u"edtEndereco"_s},
        {.Legenda = u"Nº"_s, .Coluna = u"NUMERO"_s, .Hint = u"Nº"_s, .Nome = u"edtNumero"_s},
        {.Legenda = u"Complemento"_s, .Coluna = u"COMPLEMENTO"_s, .Hint = u"Complemento"_s,
         .Nome = u"edtComplemento"_s},
        {.Legenda = u"Bairro"_s, .Coluna = u"BAIRRO"_s, .Hint = u"Bairro"_s, .Nome = u"edtBairro"_s},
        {.Legenda = u"Cidade"_s, .Coluna = u"CIDADE"_s, .Hint = u"Cidade"_s, .Nome = u"edtCidade"_s},
        {.Legenda = u"UF"_s, .Coluna = u"UF"_s, .Hint = u"UF"_s, .Nome = u"edtUF"_s},
        {.Legenda = u"Telefone"_s, .Coluna = u"TELEFONE"_s, .Hint = u"Telefone"_s, .Nome = u"edtTelefone"_s},
        {.Legenda = u"Celular"_s, .Coluna = u"CELULAR"_s, .Hint = u"Celular"_s, .Nome = u"edtCelular"_s},
        {.Legenda = u"E-mail"_s, .Coluna = u"EMAIL"_s, .Hint = u"E-mail"_s, .Nome = u"edtEmail"_s},
        {.Legenda = u"Contato *"_s, .Coluna = u"CONTATO"_s, .Obrigatorio = true, .Hint = u"Contato"_s,
         .Nome = u"edtContato"_s},
    });
    // A CNPJ with its dots, slash and hyphen has 18 characters.
    TViewCadastroApoio::LimitarTamanho(Campo(u"edtCnpj"_s), 18);
    recCNPJ = TViewCadastroApoio::BotaoAoLado(Campo(u"edtCnpj"_s), u"recCNPJ"_s, u"Buscar CNPJ"_s);
    recCEP = TViewCadastroApoio::BotaoAoLado(Campo(u"edtCep"_s), u"recCEP"_s, u"Buscar CEP"_s);
    connect(recCNPJ, &QToolButton::clicked, this, [this] { recCNPJClick(); });
    connect(recCEP, &QToolButton::clicked, this, [this] { recCEPClick(); });

    // The search box alone filters clients.
    LayoutFiltro->hide();
    lyFiltroData->hide();
    acAdicional1->setText(u"Add Engenheiro"_s);
    acAdicional3->setText(u"Copiar Cliente"_s);
    auto *botoes = static_cast<QBoxLayout *>(LayoutBotoesLista->layout());
    for (QAction *acao : {acAdicional1, acAdicional3}) {
        auto *botao = new QToolButton(LayoutBotoesLista);
        botao->setDefaultAction(acao);
        botao->setObjectName(u"btn"_s + acao->objectName().mid(2));
        botao->setProperty("estilo", u"normal"_s);
        botao->setCursor(Qt::PointingHandCursor);
        botoes->insertWidget(botoes->count() - 1, botao);
    }
    connect(acAdicional1, &QAction::triggered, this, [this] { acAdicional1Execute(); });
    connect(acAdicional3, &QAction::triggered, this, [this] { acAdicional3Execute(); });

    TExecuteOnClose::Default().RegisterEventToBack(u"Cliente"_s, this);
    FormCreate();
}

TViewCliente::~TViewCliente()
{
    TExecuteOnClose::Default().UnRegisterEventToBack(u"Cliente"_s, this);
}

std::shared_ptr<IModelEntidade> TViewCliente::Entidade()
{
    return FController->Model()->Entidade()->Clientes();
}

void TViewCliente::ExecuteOnEnventClose()
{
    TabControlMain->setCurrentWidget(TabItemMain);
}

void TViewCliente::acAdicional1Execute()
{
    TDataSet &dados = Entidade()->DataSet();
    if (dados.IsEmpty())
        return;
    auto eventos = FController->Events(TabControlMain);
    eventos->GetViewCliente(this);
    eventos->GetEvent()
        ->EventCliente()
        ->NomeCliente(dados.FieldByName(u"NOME_DO_CLIENTE"_s).AsString())
        .CodigoCliente(dados.FieldByName(u"CODIGO"_s).AsInteger())
        .NotifyCliente();
}

void TViewCliente::acAdicional3Execute()
{
    TDataSet &dados = Entidade()->DataSet();
    if (dados.IsEmpty())
        return;
    const QString codigo = dados.FieldByName(u"CODIGO"_s).AsString();
    // The window may be closed before the copy ends.
    QPointer<TViewCliente> janela(this);
    auto tarefa = FControllerThread;
    tarefa->Mesage(u"Salvar como Cliente."_s)
        .OnFinalyProc([janela, tarefa] {
            if (!tarefa->GetErroThread())
                TVKMessageDlg::New()
                    ->MsgTitle(u"Salvar como"_s)
                    .MsgQuestion(QString())
                    .MsgBody(u"Cliente copiado com sucesso!"_s)
                    .MsgIcon(TiLike)
                    .MsgType(TyOK)
                    .DisplayMessage();
            if (janela)
                janela->Search();
        })
        .Thread([codigo] {
            // The operation and its query are made on the task's own thread.
            TModelUtilsClienteFactory::New()->SalvarComo()->IdClientePesquisa(codigo).SalvarComo();
        });
}

void TViewCliente::recCEPClick()
{
    auto consulta = TModelUtilsConsultaCEP::New();
    consulta->Buscar(static_cast<QLineEdit *>(Campo(u"edtCep"_s))->text());
    TViewCadastroApoio::EscreverCEP(Entidade()->DataSet(), *consulta);
}

void TViewCliente::recCNPJClick()
{
    auto consulta = TModelUtilsConsultaCNPJ::New();
    consulta->Buscar(static_cast<QLineEdit *>(Campo(u"edtCnpj"_s))->text());
    TViewCadastroApoio::EscreverCNPJ(Entidade()->DataSet(), *consulta);
}

void TViewCliente::acImprimirExecute()
{
    TDataSet &dados = Entidade()->DataSet();
    if (dados.IsEmpty())
        return;
    TModelRelatoriosFactory::New()
        ->RelatorioCadClientes()
        ->Params(u"Codigo"_s, dados.FieldByName(u"CODIGO"_s).AsString())
        .ShowReport();
}
