/*
 * Provides the user registration screen: fields, list columns and actions are declared to the
 * template, and a few widgets it builds (password, status box, employee search button) are then
 * looked up and wired by hand. The status box and FStatusSalvar are kept in step through
 * MostrarStatus and StatusAlterado, and AntesDePostar copies FStatusSalvar into the row's STATUS.
 * A typed password is held in FSenhaAGravar from acSalvarExecute until AposGravar sends it in the
 * background for the saved row's CODIGO. Deactivating and deleting first check
 * TModelControleAcesso::UltimoAdministrador.
 */
#include "view/usuario/TViewUsuario.h"
#include <utility>
#include "view/login/TLoginIcons.h"
#include "view/tema/TTema.h"

#include "controller/TController.h"
#include "controller/events/iControllerEvents.h"
#include "controller/forms/TControllerFormsByEvents.h"
#include "model/access/TModelControleAcesso.h"
#include "model/connection/TModelSessao.h"
#include "model/data/TDataSet.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"

#include <QAction>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewUsuario::TViewUsuario(QWidget *AParent)
    : TViewTemplate(AParent) {
    setObjectName(u"TViewUsuario"_s);
    setWindowTitle(u"Usuários"_s);
    lblTitulo->setText(u"Cadastro de Usuários"_s);
    FParamsPesquisa = {u"Consulta"_s};
    UsarFiltroStatus(u"STATUS"_s);
    SetTextosLista({{.Coluna = u"USUARIO"_s}, {.Coluna = u"NOME_COMPLETO"_s}});
    CriarCampos({
        {.Legenda = u"Usuário *"_s,
         .Coluna = u"USUARIO"_s,
         .Obrigatorio = true,
         .Hint = u"Usuário"_s,
         .Nome = u"edtUsuario"_s,
         .TamanhoMaximo = 60},
        {.Legenda = u"Função *"_s,
         .Coluna = u"FUNCAO"_s,
         .Obrigatorio = true,
         .Hint = u"Função"_s,
         .Nome = u"edtFuncao"_s,
         .TamanhoMaximo = 80},
        {.Legenda = u"Nome Completo Funcionário *"_s,
         .Coluna = u"FUNCIONARIO"_s,
         .Tipo = TTipoCampo::Pesquisa,
         .Obrigatorio = true,
         .Hint = u"Buscar Funcionário Responsável"_s,
         .Nome = u"edtFuncionario"_s,
         .Largura = 0,
         .ColunaExibicao = u"NOME_COMPLETO"_s,
         .Texto = u"Funcionário"_s,
         .Escolha = {.Tipo = PFuncionarios,
                     .Titulo = u"Pesquisa de Funcionários"_s,
                     .Status = sAtivo,
                     .Colunas = {{TValorEscolha::Codigo, u"FUNCIONARIO"_s},
                                 {TValorEscolha::Nome, u"NOME_COMPLETO"_s}}}},
        {.Legenda = u"Senha *"_s, .Hint = u"Senha"_s, .Nome = u"edtSenha"_s},
        {.Legenda = u"Status"_s,
         .Tipo = TTipoCampo::Check,
         .Hint = u"Status"_s,
         .Nome = u"CheckBoxStatus"_s,
         .Texto = u"Ativo"_s},
    });
    // The search button is matched below by its tool tip, which still holds the field's original
    // hint, so only this property is changed here.
    Campo(u"FUNCIONARIO"_s)->setProperty("Hint", u"Nome Completo Funcionário"_s);
    // The cast yields null when the widget for NOME_COMPLETO is not a QLabel, and then nothing is
    // renamed.
    if (auto *nome = qobject_cast<QLabel *>(Campo(u"NOME_COMPLETO"_s)))
        nome->setObjectName(u"lblNomeFuncionario"_s);
    // Every QToolButton under the edit layout is checked, so with several matching tool tips the
    // last one found is kept; with none, recFuncionario stays null and the rename below is
    // skipped.
    for (auto *botao : LayoutCadastroEdit->findChildren<QToolButton *>())
        if (botao->toolTip() == u"Buscar Funcionário Responsável"_s)
            recFuncionario = botao;
    if (recFuncionario)
        recFuncionario->setObjectName(u"recFuncionario"_s);

    // The password field has no Coluna, so its value is never bound to the row; it is read only in
    // acSalvarExecute.
    edtSenha = qobject_cast<QLineEdit *>(Campo(u"edtSenha"_s));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setMaxLength(128);
    // Drawn in the field-picture colour: the light key of the banner would
    // be white on the white field.
    const QColor corIcone = TTema::Cor(TTema::TCor::IconeCampo);
    QAction *mostrar =
        edtSenha->addAction(TLoginIcons::Icon(TLoginIcons::TKind::Eye, corIcone, 18), QLineEdit::TrailingPosition);
    mostrar->setObjectName(u"acMostrarSenha"_s);
    mostrar->setToolTip(u"Mostrar senha"_s);
    mostrar->setCheckable(true);
    // The lambda is tied to edtSenha's lifetime. Checked means visible: the echo mode turns
    // Normal, the icon becomes EyeOff and the tooltip offers to hide it again.
    connect(mostrar, &QAction::toggled, edtSenha, [this, mostrar, corIcone](bool AVer) {
        edtSenha->setEchoMode(AVer ? QLineEdit::Normal : QLineEdit::Password);
        mostrar->setIcon(TLoginIcons::Icon(AVer ? TLoginIcons::TKind::EyeOff : TLoginIcons::TKind::Eye, corIcone, 18));
        mostrar->setToolTip(AVer ? u"Ocultar senha"_s : u"Mostrar senha"_s);
    });
    CheckBoxStatus = qobject_cast<QCheckBox *>(Campo(u"CheckBoxStatus"_s));
    // Manual changes go through StatusAlterado so that the label and the value to be saved follow
    // the box.
    connect(CheckBoxStatus, &QCheckBox::toggled, this,
            [this](bool AChecked) { StatusAlterado(AChecked); });

    // There is no users report to print.
    btnImprimir->hide();
    acImprimir->setVisible(false);
    AdicionarAcao(acAdicional1, u"Permissões"_s, [this] { acAdicional1Execute(); });
    RegistrarVoltar(u"Usuarios"_s);
    FormCreate();
    // FStatus is read only after FormCreate has run.
    FStatusSalvar = FStatus;
    // Moving through the list shows the status of each row as it becomes current.
    connect(ListView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { MostrarStatus(); });
    // A row opened from the list never shows a password.
    connect(TabControl, &QStackedWidget::currentChanged, this, [this] {
        // This applies only when no insert or edit is in progress (TSNone), so a password typed
        // during an edit is kept while the user switches pages.
        if (TabControl->currentWidget() == TabCadastro && FTStateTabela == TSNone) {
            edtSenha->clear();
            MostrarStatus();
        }
    });
    MostrarStatus();
}

std::shared_ptr<IModelEntidade> TViewUsuario::Entidade() {
    return FController->Model()->Entidade()->Usuario();
}

// The box is unchecked only when the STATUS field exists, the data set has a row, and STATUS reads
// "0". For example, an empty data set shows "Ativado" and sets FStatusSalvar to "1".
void TViewUsuario::MostrarStatus() {
    TDataSet &dados = Entidade()->DataSet();
    const TField *status = dados.FindField(u"STATUS"_s);
    const bool ativo = !(status && !dados.IsEmpty() && status->AsString() == u"0"_s);
    // With signals blocked, setChecked does not fire toggled; StatusAlterado is then called once
    // explicitly, so it runs even when the check state does not change.
    const QSignalBlocker bloqueio(CheckBoxStatus);
    CheckBoxStatus->setChecked(ativo);
    StatusAlterado(ativo);
}

void TViewUsuario::StatusAlterado(bool AChecked) {
    CheckBoxStatus->setText(AChecked ? u"Ativado"_s : u"Desativado"_s);
    FStatusSalvar = AChecked ? u"1"_s : u"0"_s;
}

void TViewUsuario::SenhaObrigatoria(bool AObrigatoria) {
    // While the password is required, Tag is set to 2 and there is no placeholder. Otherwise Tag
    // is 0 and the placeholder explains that a blank field keeps the current password.
    edtSenha->setProperty("Tag", AObrigatoria ? 2 : 0);
    edtSenha->setPlaceholderText(AObrigatoria ? QString()
                                              : u"Em branco, a senha atual é mantida"_s);
}

void TViewUsuario::acNovoExecute() {
    // This runs after the base action. A new user starts with an empty, required password and an
    // active status, with FStatusSalvar set to "1".
    TViewTemplate::acNovoExecute();
    edtSenha->clear();
    SenhaObrigatoria(true);
    const QSignalBlocker bloqueio(CheckBoxStatus);
    CheckBoxStatus->setChecked(true);
    StatusAlterado(true);
}

void TViewUsuario::acEditarExecute() {
    TViewTemplate::acEditarExecute();
    edtSenha->clear();
    SenhaObrigatoria(false);
    // The box is reloaded from the row being edited, not left as the previous state had it.
    MostrarStatus();
}

void TViewUsuario::acCancelarExecute() {
    TViewTemplate::acCancelarExecute();
    edtSenha->clear();
}

void TViewUsuario::acSalvarExecute() {
    // Taken now: the field may not change while the row is being saved, and
    // a refused save keeps it as typed.
    FSenhaAGravar = edtSenha->text();
    TViewTemplate::acSalvarExecute();
}

// std::exchange empties FSenhaAGravar, so a later save with a blank field sends nothing again.
void TViewUsuario::AposGravar() {
    const QString senha = std::exchange(FSenhaAGravar, QString());
    edtSenha->clear();
    MostrarStatus();
    // The password goes to the service on its own, once the row is saved
    // (a new user has its code by now): no window reads or writes it.
    TDataSet &dados = Entidade()->DataSet();
    // Nothing is sent when no password was typed or when no row is left to take a CODIGO from.
    if (senha.isEmpty() || dados.IsEmpty())
        return;
    const QString codigo = dados.FieldByName(u"CODIGO"_s).AsString();
    // The lambda copies codigo and senha. MudarSenha receives an empty current password and the
    // typed one as both the new password and its confirmation.
    EmSegundoPlano(u"Senha do usuário"_s, [codigo, senha] { TModelSessao::MudarSenha(codigo, QString(), senha, senha); },
                   {});
}

void TViewUsuario::AntesDePostar() {
    TDataSet &dados = Entidade()->DataSet();
    // Deactivating the last active user who can manage users would lock
    // everybody out of this window.
    if (FTStateTabela == TSEdit && FStatusSalvar == u"0"_s &&
        dados.FieldByName(u"STATUS"_s).OldValue().toString() != u"0"_s &&
        TModelControleAcesso::UltimoAdministrador(dados.FieldByName(u"CODIGO"_s).AsString()))
        QUENLORA_RAISE(TModelControleAcesso::MensagemUltimoAdministrador());
    // The status is written as a number, "1" to 1 and "0" to 0, on every post.
    dados.FieldByName(u"STATUS"_s).SetAsInteger(FStatusSalvar.toInt());
}

void TViewUsuario::acExcluirExecute() {
    TDataSet &dados = Entidade()->DataSet();
    // An empty data set skips the check and goes straight to the base delete.
    if (!dados.IsEmpty() &&
        TModelControleAcesso::UltimoAdministrador(dados.FieldByName(u"CODIGO"_s).AsString()))
        QUENLORA_RAISE(TModelControleAcesso::MensagemUltimoAdministrador());
    TViewTemplate::acExcluirExecute();
}

void TViewUsuario::acAdicional1Execute() {
    TDataSet &dados = Entidade()->DataSet();
    // With no row there is no user code, so nothing is opened.
    if (dados.IsEmpty())
        return;
    // The events object is obtained for TabControlMain and given this view before the user event,
    // carrying the selected CODIGO, is notified.
    auto eventos = FController->Events(TabControlMain);
    eventos->GetViewUsuario(this);
    eventos->GetEvent()
        ->EventUsuario()
        ->CodigoUsuario(dados.FieldByName(u"CODIGO"_s).AsString())
        .NotifyUsuario();
}
