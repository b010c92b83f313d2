/*
 * Provides a page that edits one user's permissions in two trees, one for the side action list and
 * one for the main menu. The user arrives through an iEventUsuario received on the default
 * TEventBus. OnEventUsuario gives the access model the user id and the items of the current main
 * window, then Carregar reads both permission sets and rebuilds the trees from the model's
 * TNoAcesso lists. In edit mode, a double click hands the node's name to the model and only the
 * icons are repainted. Salvar, Cancelar and Voltar then save, reload from the model or notify the
 * "Usuarios" page.
 */
#include "view/usuario/TViewUsuarioPermissoes.h"

#include "controller/TController.h"
#include "controller/access/TControllerControleAcesso.h"
#include "controller/events/TEventBus.h"
#include "controller/events/TExecuteOnClose.h"
#include "controller/events/iEvents.h"
#include "model/access/TModelControleAcesso.h"
#include "utils/TQuenloraExceptions.h"
#include "view/main/TViewMain.h"
#include "view/tema/TTema.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace Qt::StringLiterals;

namespace {

// The screen's three pictures: 0 granted (or partly, for a parent), 1 not
// granted, 2 fully granted parent or a category.
QIcon Imagem(int AIndice) {
    // The pixmaps are built once on the first call and reused. Index 0 is an outlined box with a
    // tick in the success colour, 1 is an empty box in the border colour, and 2 is a filled
    // primary box with a white tick.
    static QList<QIcon> imagens;
    if (imagens.isEmpty()) {
        for (int i = 0; i < 3; ++i) {
            QPixmap pixmap(32, 32);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            const QColor cor = TTema::Cor(i == 0   ? TTema::TCor::Sucesso
                                          : i == 1 ? TTema::TCor::Borda
                                                   : TTema::TCor::Primaria);
            p.setPen(QPen(cor, 3));
            p.setBrush(i == 2 ? cor : Qt::transparent);
            p.drawRoundedRect(QRectF(4, 4, 24, 24), 6, 6);
            if (i != 1) {
                QPainterPath visto;
                visto.moveTo(9, 16.5);
                visto.lineTo(14, 21.5);
                visto.lineTo(23, 11);
                p.setPen(QPen(i == 2 ? TTema::Cor(TTema::TCor::Branco) : cor, 3.2, Qt::SolidLine,
                              Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                p.drawPath(visto);
            }
            imagens.append(QIcon(pixmap));
        }
    }
    // value() returns a null QIcon for any index outside 0 to 2.
    return imagens.value(AIndice);
}

QTreeWidget *NovaArvore(const QString &ANome, QWidget *AParent) {
    auto *arvore = new QTreeWidget(AParent);
    arvore->setObjectName(ANome);
    arvore->setHeaderHidden(true);
    arvore->setColumnCount(1);
    arvore->setIconSize(QSize(20, 20));
    arvore->setUniformRowHeights(true);
    // Expanding on double click is turned off because a double click toggles a permission instead.
    arvore->setExpandsOnDoubleClick(false);
    return arvore;
}

void Preencher(QTreeWidget *AArvore, const QList<TNoAcesso> &ANos) {
    AArvore->clear();
    QList<QTreeWidgetItem *> itens;
    for (const auto &no : ANos) {
        // Each node's Pai indexes an earlier node of the same list, and a negative Pai makes a
        // top-level item. For example, [A Pai -1, B Pai 0, C Pai 1] puts A at the top, B under A
        // and C under B. A Pai not yet built gives null, and the item is placed at the top.
        QTreeWidgetItem *pai = no.Pai >= 0 ? itens.value(no.Pai) : nullptr;
        auto *item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(AArvore);
        item->setText(0, no.Texto);
        // The node's Nome is stored in UserRole and read back by the double-click handlers.
        item->setData(0, Qt::UserRole, no.Nome);
        item->setIcon(0, Imagem(no.Imagem));
        itens.append(item);
    }
    AArvore->expandAll();
}

void Reimagem(QTreeWidget *AArvore, const QList<TNoAcesso> &ANos) {
    int i = 0;
    // Items and nodes are paired by position in the iterator's depth-first walk, so the icons line
    // up only while the list keeps that same order. The loop stops at whichever side runs out
    // first.
    for (QTreeWidgetItemIterator it(AArvore); *it && i < ANos.size(); ++it, ++i)
        (*it)->setIcon(0, Imagem(ANos.at(i).Imagem));
}

} // namespace

TViewUsuarioPermissoes::TViewUsuarioPermissoes(QWidget *AParent)
    : QWidget(AParent)
    , FController(TController::New())
    , FControleAcesso(TModelControleAcesso::New()) {
    setObjectName(u"TViewUsuarioPermissoes"_s);
    setWindowTitle(u"Permissões de Usurário"_s);
    CriarTela();
    // The registration check keeps a second subscription from being added for the same widget.
    if (!TEventBus::Default().IsRegistered<iEventUsuario>(this))
        TEventBus::Default().Subscribe<iEventUsuario>(
            this, [this](const std::shared_ptr<iEventUsuario> &AEvent) { OnEventUsuario(AEvent); });
}

TViewUsuarioPermissoes::~TViewUsuarioPermissoes() {
    // The subscription captures this, so it is removed before the widget goes away.
    TEventBus::Default().Unsubscribe(this);
}

void TViewUsuarioPermissoes::CriarTela() {
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(16, 12, 16, 16);
    raiz->setSpacing(8);

    lblTitulo = new QLabel(u"Controle de Usuários - Permissões"_s, this);
    lblTitulo->setObjectName(u"lblTitulo"_s);
    raiz->addWidget(lblTitulo);

    auto *barra = new QWidget(this);
    barra->setObjectName(u"LayoutBotoes"_s);
    auto *botoes = new QHBoxLayout(barra);
    botoes->setContentsMargins(0, 0, 0, 0);
    const auto acao = [this, botoes, barra](QAction *&AAcao, const QString &ANome,
                                            const QString &ATexto) {
        // The pointer is taken by reference so the member itself receives the new action. The
        // button is named "btn" plus the action name without "ac", so "acEditar" gives
        // "btnEditar".
        AAcao = new QAction(ATexto, this);
        AAcao->setObjectName(ANome);
        auto *botao = new QToolButton(barra);
        botao->setDefaultAction(AAcao);
        botao->setObjectName(u"btn"_s + ANome.mid(2));
        botao->setProperty("estilo", u"normal"_s);
        botao->setCursor(Qt::PointingHandCursor);
        botoes->addWidget(botao);
    };
    acao(acEditar, u"acEditar"_s, u"Editar"_s);
    acao(acCancelar, u"acCancelar"_s, u"Cancelar"_s);
    acao(acSalvar, u"acSalvar"_s, u"Salvar"_s);
    acao(acVoltarForm, u"acVoltarForm"_s, u"Voltar"_s);
    acao(acImprimir, u"acImprimir"_s, u"Imprimir"_s);
    // Printing the permissions has nothing behind it yet.
    acImprimir->setVisible(false);
    botoes->addStretch(1);
    raiz->addWidget(barra);

    auto *dica =
        new QLabel(u"Para selecionar uma permissão, de um DUPLO CLICK com o mouse."_s, this);
    dica->setObjectName(u"lblDica"_s);
    raiz->addWidget(dica);

    lyPermissoes = new QWidget(this);
    lyPermissoes->setObjectName(u"lyPermissoes"_s);
    auto *arvores = new QHBoxLayout(lyPermissoes);
    arvores->setContentsMargins(0, 0, 0, 0);
    arvores->setSpacing(16);
    const auto coluna = [this, arvores](const QString &ATitulo, QTreeWidget *AArvore) {
        auto *caixa = new QVBoxLayout;
        auto *titulo = new QLabel(ATitulo, lyPermissoes);
        titulo->setProperty("subtitulo", true);
        caixa->addWidget(titulo);
        caixa->addWidget(AArvore, 1);
        arvores->addLayout(caixa, 1);
    };
    TvPermissoesMenuLateral = NovaArvore(u"TvPermissoesMenuLateral"_s, lyPermissoes);
    TvMenuPrincipal = NovaArvore(u"TvMenuPrincipal"_s, lyPermissoes);
    coluna(u"Menu Lateral"_s, TvPermissoesMenuLateral);
    coluna(u"Menu Principal"_s, TvMenuPrincipal);
    raiz->addWidget(lyPermissoes, 1);

    // The page starts in view mode: the trees are disabled, and only Editar and Voltar are
    // available.
    lyPermissoes->setEnabled(false);
    acSalvar->setEnabled(false);
    acCancelar->setEnabled(false);
    acEditar->setEnabled(true);
    acVoltarForm->setEnabled(true);

    connect(acEditar, &QAction::triggered, this, QuenloraGuard([this] { acEditarExecute(); }));
    connect(acSalvar, &QAction::triggered, this, QuenloraGuard([this] { acSalvarExecute(); }));
    connect(acCancelar, &QAction::triggered, this, QuenloraGuard([this] { acCancelarExecute(); }));
    connect(acVoltarForm, &QAction::triggered, this,
            QuenloraGuard([this] { acVoltarFormExecute(); }));
    // A disabled tree receives no double click, so outside the edit mode
    // nothing changes.
    connect(TvMenuPrincipal, &QTreeWidget::itemDoubleClicked, this,
            QuenloraGuard([this](QTreeWidgetItem *AItem, int) {
                FControleAcesso->SelecionaItemMainMenu(AItem->data(0, Qt::UserRole).toString());
                AtualizarImagens();
            }));
    connect(TvPermissoesMenuLateral, &QTreeWidget::itemDoubleClicked, this,
            QuenloraGuard([this](QTreeWidgetItem *AItem, int) {
                FControleAcesso->SelecionaItemActionList(AItem->data(0, Qt::UserRole).toString());
                AtualizarImagens();
            }));
}

void TViewUsuarioPermissoes::AlternarEdicao(bool AEditando) {
    lyPermissoes->setEnabled(AEditando);
    acCancelar->setEnabled(AEditando);
    acSalvar->setEnabled(AEditando);
    // Voltar and Editar are offered only outside edit mode, and Salvar and Cancelar only inside
    // it.
    acVoltarForm->setEnabled(!AEditando);
    acEditar->setEnabled(!AEditando);
}

void TViewUsuarioPermissoes::OnEventUsuario(const std::shared_ptr<iEventUsuario> &AEvent) {
    // An enabled Salvar means edit mode is on.
    FIdUsuario = AEvent->CodigoUsuario();
    // Another user's event drops an unsaved edit of the previous one.
    if (acSalvar->isEnabled())
        AlternarEdicao(false);
    TViewMain *principal = TViewMain::Current();
    FControleAcesso->IdUsuario(FIdUsuario)
        .MainMenu(TControllerControleAcesso::ItensMenu(principal ? principal->MainMenu() : nullptr))
        .ActionList(TControllerControleAcesso::ItensAcao(principal));
    Carregar();
}

void TViewUsuarioPermissoes::Carregar() {
    // Both trees are shown even when the second read fails, so the screen
    // never keeps the previous user's pictures.
    const auto mostrar = qScopeGuard([this] { MostrarArvores(); });
    // The side action list is read before the main menu.
    FControleAcesso->CarregarPermissoesActionList();
    FControleAcesso->CarregarPermissoesMainMenu();
}

void TViewUsuarioPermissoes::MostrarArvores() {
    Preencher(TvPermissoesMenuLateral, FControleAcesso->Action().Arvore());
    Preencher(TvMenuPrincipal, FControleAcesso->Menu().Arvore());
}

void TViewUsuarioPermissoes::AtualizarImagens() {
    // Repainting icons, rather than calling Preencher again, keeps the trees' items and expansion
    // as they are after each toggle.
    Reimagem(TvPermissoesMenuLateral, FControleAcesso->Action().Arvore());
    Reimagem(TvMenuPrincipal, FControleAcesso->Menu().Arvore());
}

void TViewUsuarioPermissoes::acEditarExecute() {
    AlternarEdicao(true);
}

void TViewUsuarioPermissoes::acSalvarExecute() {
    // Saved first: a refused save keeps the screen in edit mode with the
    // user's choices.
    FControleAcesso->SalvarPermissoes();
    AlternarEdicao(false);
}

void TViewUsuarioPermissoes::acCancelarExecute() {
    AlternarEdicao(false);
    // The model's state is read again, so choices made since Editar are dropped from the trees.
    Carregar();
}

void TViewUsuarioPermissoes::acVoltarFormExecute() {
    // The name notified is the one TViewUsuario passes to RegistrarVoltar.
    TControllerEventsNotify::Default().NotiFyEvent(u"Usuarios"_s);
}
