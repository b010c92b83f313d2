/*
 * Account registration with a status box and a hand-built bank area. CriarContaBancaria adds a
 * nested grid (bank picker, agency, account number, limit) below the template's edit area. The
 * binder ties those widgets to their columns after FormCreate, and the "Conta Bancária" box shows
 * or hides the area. Saving runs the required-field check on both the edit area and the nested
 * area before the base save. While an existing account is edited, its opening and current balances
 * are read-only; cancel and a completed save unlock them.
 */
#include "view/cadastros/TViewContas.h"
#include "controller/TController.h"
#include "model/data/TDataSet.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/reports/TModelRelatorio.h"
#include "utils/TQuenloraExceptions.h"
#include "view/tema/TTema.h"
#include "utils/validation/TUtilsFactory.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Quoted so the box texts read, for example, Conta Bancária? "Sim".
QString SimNao(bool AValor)
{
    return AValor ? u"\"Sim\""_s : u"\"Não\""_s;
}
} // namespace

TViewContas::TViewContas(QWidget *AParent) : TViewCadastroStatus(AParent)
{
    setObjectName(u"TViewContas"_s);
    setWindowTitle(u"Contas"_s);
    lblTitulo->setText(u"Cadastro de Contas"_s);
    FParamsPesquisa = {u"CONSULTA"_s};
    UsarFiltroStatus(u"STATUS"_s);
    SetTextosLista({{.Coluna = u"NOME_CONTA"_s}, {.Coluna = u"TIPO_CONTA"_s},
                    {.Coluna = u"SALDO_ATUAL"_s, .Prefixo = u"Saldo atual: "_s}});
    CriarCampos({
        {.Legenda = u"Nome da Conta *"_s, .Coluna = u"NOME_CONTA"_s, .Obrigatorio = true,
         .Hint = u"Nome da Conta"_s, .Nome = u"edtNomeConta"_s},
        {.Legenda = u"Tipo da Conta *"_s, .Coluna = u"TIPO_CONTA"_s, .Tipo = TTipoCampo::Combo, .Obrigatorio = true,
         .Hint = u"Tipo da Conta"_s,
         .Itens = {u"APLICAÇÃO"_s, u"CAIXA"_s, u"COBRANÇA"_s, u"CORRENTE"_s, u"OUTROS"_s, u"POUPANÇA"_s},
         .Nome = u"cbTipoConta"_s},
        {.Legenda = u"Saldo Inicial *"_s, .Coluna = u"SALDO_INICIAL"_s, .Obrigatorio = true,
         .Hint = u"Saldo Inicial"_s, .Nome = u"edtSaldoInicial"_s},
        {.Legenda = u"Saldo Atual"_s, .Coluna = u"SALDO_ATUAL"_s, .Hint = u"Saldo Atual"_s,
         .Nome = u"edtSaldoAtual"_s},
        CampoStatus(QString(), TextoStatus(true)),
        {.Coluna = u"CONTA_BANCARIA"_s, .Tipo = TTipoCampo::Check, .Nome = u"ckContaBancaria"_s,
         .Armazenar = TCheckStore::Boolean, .Texto = u"Conta Bancária? \"Não\""_s},
    });
    // The widgets are picked up right after CriarCampos. The casts rely on these names being line
    // edits and a check box.
    edtSaldoInicial = static_cast<QLineEdit *>(Campo(u"edtSaldoInicial"_s));
    edtSaldoAtual = static_cast<QLineEdit *>(Campo(u"edtSaldoAtual"_s));
    ckContaBancaria = static_cast<QCheckBox *>(Campo(u"ckContaBancaria"_s));
    // The bank area must exist before the toggle handler and the binder use it.
    CriarContaBancaria();
    connect(ckContaBancaria, &QCheckBox::toggled, this, [this](bool AChecked) { SetContaBancaria(AChecked); });

    FormCreate();
    // LigarStatus comes after FormCreate, which builds the status box it looks up.
    LigarStatus();
    // The nested widgets were not declared in CriarCampos, so they are bound here. FNomeBanco
    // shows nomeBanco, and the hidden edtBanco holds the bank code.
    Binder()->Bind(edtBanco, u"banco"_s)
        .Bind(FNomeBanco, u"nomeBanco"_s)
        .Bind(edtAgencia, u"AGENCIA"_s)
        .Bind(edtNumeroConta, u"NUMERO_CONTA"_s)
        .Bind(edtLimiteConta, u"LIMITE"_s);
    // The bank area follows the row shown, whichever way it comes (the
    // binder writes the check box before these run).
    TDataSet &dados = Entidade()->DataSet();
    // Reads the check box rather than the row. This relies on the binder having written the box
    // first, since the binder was connected earlier.
    const auto seguir = [this] { SetContaBancaria(ckContaBancaria->isChecked()); };
    connect(&dados, &TDataSet::currentRowChanged, this, seguir);
    connect(&dados, &TDataSet::wasReset, this, seguir);
    // Sets the area for the row that is current at construction.
    seguir();
}

void TViewContas::CriarContaBancaria()
{
    // A nested area: the template's required-field check does not visit it,
    // so the save checks it on its own.
    LayoutContaBancaria = new QWidget(LayoutCadastroEdit);
    LayoutContaBancaria->setObjectName(u"LayoutContaBancaria"_s);
    auto *grade = new QGridLayout(LayoutContaBancaria);
    grade->setContentsMargins(0, 8, 0, 0);
    grade->setHorizontalSpacing(18);
    grade->setVerticalSpacing(4);
    grade->setColumnStretch(0, 1);
    grade->setColumnStretch(1, 1);

    // Each edit gets a Hint property, a matching tooltip and the template's key handling.
    const auto edit = [this](const QString &ANome, const QString &AHint) {
        auto *e = new QLineEdit(LayoutContaBancaria);
        e->setObjectName(ANome);
        e->setProperty("Hint", AHint);
        e->setToolTip(AHint);
        SetKeyDown(e);
        return e;
    };
    edtBanco = edit(u"edtBanco"_s, u"Banco"_s);
    // Hidden: the code is filled only through the picker, and the name label shows the choice.
    edtBanco->hide();
    FNomeBanco = new QLabel(LayoutContaBancaria);
    FNomeBanco->setObjectName(u"lblnomeBanco"_s);
    FNomeBanco->setMinimumHeight(30);
    FNomeBanco->setStyleSheet(TTema::FolhaRotuloPesquisa());
    // The picker key "banco" writes the chosen code into banco and its name into nomeBanco, the
    // two columns bound to edtBanco and FNomeBanco.
    DeclararEscolha(u"banco"_s, {.Tipo = PBancos, .Titulo = u"Pesquisa de Bancos"_s,
                                 .Colunas = {{TValorEscolha::Codigo, u"banco"_s}, {TValorEscolha::Nome, u"nomeBanco"_s}}});
    auto *pesquisar = new QToolButton(LayoutContaBancaria);
    pesquisar->setObjectName(u"btnPesquisarBanco"_s);
    pesquisar->setText(u"Pesquisar"_s);
    pesquisar->setToolTip(u"Pesquisar Bancos"_s);
    pesquisar->setProperty("estilo", u"pesquisa"_s);
    pesquisar->setFocusPolicy(Qt::StrongFocus);
    connect(pesquisar, &QToolButton::clicked, this, QuenloraGuard([this] { Escolher(u"banco"_s); }));
    edtAgencia = edit(u"edtAgencia"_s, u"Agência"_s);
    edtNumeroConta = edit(u"edtNumeroConta"_s, u"Nº da Conta"_s);
    edtLimiteConta = edit(u"edtLimiteConta"_s, u"Limite da Conta"_s);

    auto *banco = new QHBoxLayout();
    banco->addWidget(FNomeBanco, 1);
    banco->addWidget(pesquisar);
    // Grid layout: row 0 holds the bank label across both columns, row 1 the name and the button,
    // rows 2 and 3 the agency and account number side by side, rows 4 and 5 the limit in the left
    // column.
    grade->addWidget(new QLabel(u"Banco *"_s, LayoutContaBancaria), 0, 0, 1, 2);
    grade->addLayout(banco, 1, 0, 1, 2);
    grade->addWidget(new QLabel(u"Agência *"_s, LayoutContaBancaria), 2, 0);
    grade->addWidget(edtAgencia, 3, 0);
    grade->addWidget(new QLabel(u"Nº da Conta *"_s, LayoutContaBancaria), 2, 1);
    grade->addWidget(edtNumeroConta, 3, 1);
    grade->addWidget(new QLabel(u"Limite da Conta *"_s, LayoutContaBancaria), 4, 0);
    grade->addWidget(edtLimiteConta, 5, 0);

    // The cast assumes the edit area's layout is a grid.
    auto *area = qobject_cast<QGridLayout *>(LayoutCadastroEdit->layout());
    const int linha = area->rowCount();
    // Existing rows lose their stretch and the row below the new area takes it, so spare height
    // collects at the bottom. With 6 rows (0 to 5), the area goes in row 6 and row 7 stretches.
    for (int i = 0; i < linha; ++i)
        area->setRowStretch(i, 0);
    area->addWidget(LayoutContaBancaria, linha, 0, 1, 2);
    area->setRowStretch(linha + 1, 1);
}

std::shared_ptr<IModelEntidade> TViewContas::Entidade()
{
    return FController->Model()->Entidade()->Contas();
}

QString TViewContas::TextoStatus(bool AAtivo) const
{
    // Gives, for example, Essa conta está ativa? "Sim". It also supplies the status field's text
    // in the constructor.
    return u"Essa conta está ativa? "_s + SimNao(AAtivo);
}

void TViewContas::SetContaBancaria(bool AContaBancaria)
{
    ckContaBancaria->setText(u"Conta Bancária? "_s + SimNao(AContaBancaria));
    LayoutContaBancaria->setVisible(AContaBancaria);
    for (QLineEdit *campo : {edtBanco, edtAgencia, edtNumeroConta, edtLimiteConta})
        campo->setProperty("Tag", AContaBancaria ? 2 : 0);
}

void TViewContas::TravarSaldos(bool ATravar)
{
    edtSaldoInicial->setReadOnly(ATravar);
    edtSaldoAtual->setReadOnly(ATravar);
}

void TViewContas::acEditarExecute()
{
    // Base edit first, then the lock. A new account is not locked, so its opening balance can be
    // typed.
    TViewCadastroStatus::acEditarExecute();
    TravarSaldos(true);
}

void TViewContas::acCancelarExecute()
{
    // The balances are unlocked again once the edit is cancelled.
    TViewCadastroStatus::acCancelarExecute();
    TravarSaldos(false);
}

void TViewContas::acSalvarExecute()
{
    // The bank fields, required while "Conta Bancária" is ticked, sit in a
    // nested area: checked here, after the edit area's own fields.
    if (!Executar([this] {
            // The edit area's own fields are checked first, then the nested bank area.
            auto validar = FController->Utils()->ValidFields();
            validar->CheckFilds(LayoutCadastroEdit);
            validar->CheckFilds(LayoutContaBancaria);
        }))
        return;
    TViewCadastroStatus::acSalvarExecute();
}

void TViewContas::AposGravar()
{
    // After a completed write, the balances become editable again.
    TravarSaldos(false);
}

void TViewContas::acImprimirExecute()
{
    // Prints all accounts.
    TModelRelatoriosFactory::New()->RelatorioCadContas()->ShowReport();
}
