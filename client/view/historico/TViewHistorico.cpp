/*
 * A modal dialog showing one record's version history on a two-page stack. Page 0 lists each
 * version as a tree row with its changed fields as child lines, and page 1 compares every field of
 * one version with the current record. Mostrar reads the versions through a query, builds the
 * dialog, centres it over the caller's window and runs it modally. Comparar fills the comparison
 * and switches to page 1, VoltarAsVersoes switches back, and both then call AtualizarBotoes so
 * that the buttons match the visible page and the selection.
 */
#include "view/historico/TViewHistorico.h"

#include "core/QuenloraFormat.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "view/tema/TTema.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Short date, a space, then a 24-hour time with seconds, e.g. "… 14:05:09".
QString Quando(const QDateTime &AQuando)
{
    return TQuenloraFormat::ToShortDate(AQuando.date()) + u' ' + AQuando.time().toString(u"HH:mm:ss"_s);
}

// An author that was not recorded shows a placeholder instead of an empty cell.
QString Quem(const THistoricoVersao &AVersao)
{
    return AVersao.Quem.isEmpty() ? u"(não registrado)"_s : AVersao.Quem;
}

// Builds the read-only, single-selection, word-wrapping tree used on both pages.
QTreeWidget *Arvore(QWidget *AParent, const QString &ANome, const QStringList &ACabecalhos)
{
    auto *arvore = new QTreeWidget(AParent);
    arvore->setObjectName(ANome);
    arvore->setHeaderLabels(ACabecalhos);
    arvore->setEditTriggers(QAbstractItemView::NoEditTriggers);
    arvore->setSelectionMode(QAbstractItemView::SingleSelection);
    arvore->setAlternatingRowColors(true);
    arvore->setWordWrap(true);
    return arvore;
}

} // namespace

// The versions are kept in FVersoes so that Comparar can index them by row. This works because one
// top-level item is appended per version, in list order.
TViewHistorico::TViewHistorico(const QString &ATitulo, const QList<THistoricoVersao> &AVersoes, QWidget *AParent)
    : TDialogoTema(AParent), FVersoes(AVersoes)
{
    setObjectName(u"TViewHistorico"_s);
    SetTitulo(u"Histórico - "_s + ATitulo);
    Redimensionavel();
    resize(860, 520);

    Paginas = new QStackedWidget(this);
    Conteudo()->addWidget(Paginas, 1);

    auto *paginaVersoes = new QWidget(Paginas);
    auto *layoutVersoes = new QVBoxLayout(paginaVersoes);
    layoutVersoes->setContentsMargins(0, 0, 0, 0);
    // The caption depends on whether there is any version at all.
    layoutVersoes->addWidget(new QLabel(AVersoes.isEmpty()
                                            ? u"Nenhuma versão registrada para este registro."_s
                                            : u"Versões do registro, da mais recente para a mais antiga."_s,
                                        paginaVersoes));
    Versoes = Arvore(paginaVersoes, u"Versoes"_s, {u"Quando"_s, u"Quem"_s, u"Alteração"_s, u"De"_s, u"Para"_s});
    for (const THistoricoVersao &v : AVersoes) {
        auto *item = new QTreeWidgetItem(Versoes);
        item->setText(0, Quando(v.Quando));
        item->setText(1, Quem(v));
        item->setText(2, v.AcaoTexto());
        // Field lines use only the change, from and to columns, which leaves the when and who
        // cells of the child rows empty.
        for (const THistoricoCampo &c : v.Campos) {
            auto *campo = new QTreeWidgetItem(item);
            campo->setText(2, c.Campo);
            campo->setText(3, c.De);
            campo->setText(4, c.Para);
        }
    }
    // Expanded so every version's field lines show without a click; the column widths are then
    // fitted to the content.
    Versoes->expandAll();
    Versoes->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layoutVersoes->addWidget(Versoes, 1);
    Paginas->addWidget(paginaVersoes);

    auto *paginaComparacao = new QWidget(Paginas);
    auto *layoutComparacao = new QVBoxLayout(paginaComparacao);
    layoutComparacao->setContentsMargins(0, 0, 0, 0);
    lblComparacao = new QLabel(paginaComparacao);
    lblComparacao->setObjectName(u"lblComparacao"_s);
    lblComparacao->setTextFormat(Qt::PlainText);
    lblComparacao->setWordWrap(true);
    layoutComparacao->addWidget(lblComparacao);
    Comparacao = Arvore(paginaComparacao, u"Comparacao"_s, {u"Campo"_s, u"Esta versão"_s, u"Atual"_s});
    // The comparison is a flat list of fields, so no expand markers are drawn.
    Comparacao->setRootIsDecorated(false);
    // The field's caption as wide as it needs, the two values share the rest.
    Comparacao->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Comparacao->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    Comparacao->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    layoutComparacao->addWidget(Comparacao, 1);
    Paginas->addWidget(paginaComparacao);

    btnComparar = Botao(u"Comparar com o atual"_s, TEstilo::Primario, u"btnComparar"_s);
    btnVoltar = Botao(u"Voltar"_s, TEstilo::Normal, u"btnVoltar"_s);
    btnFechar = Botao(u"Fechar"_s, TEstilo::Normal, u"btnFechar"_s);
    // With no current item VersaoDe gives -1, so Comparar returns false and the page stays as it
    // is.
    connect(btnComparar, &QPushButton::clicked, this, [this] {
        Comparar(VersaoDe(Versoes->currentItem()));
    });
    connect(btnVoltar, &QPushButton::clicked, this, &TViewHistorico::VoltarAsVersoes);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Versoes, &QTreeWidget::currentItemChanged, this, &TViewHistorico::AtualizarBotoes);
    connect(Versoes, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *AItem) { Comparar(VersaoDe(AItem)); });
    // Selecting the newest version enables Comparar at once. An empty history leaves no selection,
    // and the button stays disabled.
    if (Versoes->topLevelItemCount() > 0)
        Versoes->setCurrentItem(Versoes->topLevelItem(0));
    AtualizarBotoes();
}

// Climbs to the top-level ancestor, so a click on a field line selects its version; the top-level
// index equals the index in FVersoes. The const_cast is needed because indexOfTopLevelItem takes a
// non-const pointer.
int TViewHistorico::VersaoDe(const QTreeWidgetItem *AItem) const
{
    if (!AItem)
        return -1;
    while (AItem->parent())
        AItem = AItem->parent();
    return Versoes->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(AItem));
}

void TViewHistorico::AtualizarBotoes()
{
    // Page 0 offers Comparar and page 1 offers Voltar, never both.
    const bool naLista = Paginas->currentIndex() == 0;
    btnComparar->setVisible(naLista);
    btnComparar->setEnabled(VersaoDe(Versoes->currentItem()) >= 0);
    btnVoltar->setVisible(!naLista);
}

// An out-of-range row returns false before anything is cleared. THistorico::Atual may give null,
// for a deleted record, and this shows in the header and the summary.
bool TViewHistorico::Comparar(int AVersao)
{
    if (AVersao < 0 || AVersao >= FVersoes.size())
        return false;
    const THistoricoVersao &versao = FVersoes[AVersao];
    const THistoricoVersao *atual = THistorico::Atual(FVersoes);
    const auto linhas = THistorico::Comparar(versao, atual);
    int diferentes = 0;
    // Removes the lines of any earlier comparison before the new ones are added.
    Comparacao->clear();
    QFont negrito = Comparacao->font();
    negrito.setBold(true);
    for (const THistoricoComparacao &l : linhas) {
        auto *item = new QTreeWidgetItem(Comparacao, {l.Campo, l.Versao, l.Atual});
        // The flag is stored on every line, equal or not, so readers of PapelDiferente get true or
        // false and never an empty value.
        item->setData(0, PapelDiferente, l.Diferente);
        if (!l.Diferente)
            continue;
        ++diferentes;
        // All three columns of a differing line are bold, tinted and given a tooltip.
        for (int c = 0; c < 3; ++c) {
            item->setFont(c, negrito);
            item->setBackground(c, TTema::Cor(TTema::TCor::AvisoFundo));
            item->setToolTip(c, u"Diferente do registro atual"_s);
        }
    }
    Comparacao->headerItem()->setText(1, u"Versão de "_s + Quando(versao.Quando));
    Comparacao->headerItem()->setText(2, atual ? u"Atual"_s : u"Atual (excluído)"_s);
    QString texto = u"%1 de %2 por %3, comparada com o registro atual. "_s.arg(versao.AcaoTexto(), Quando(versao.Quando),
                                                                                 Quem(versao));
    // A deleted record takes precedence over the count. Otherwise the wording follows the count,
    // e.g. 3 differing fields gives "3 campos diferem (em destaque).".
    if (!atual)
        texto += u"O registro foi excluído."_s;
    else if (diferentes == 0)
        texto += u"Nenhum campo difere."_s;
    else
        texto += diferentes == 1 ? u"1 campo difere (em destaque)."_s
                                 : u"%1 campos diferem (em destaque)."_s.arg(diferentes);
    lblComparacao->setText(texto);
    Paginas->setCurrentIndex(1);
    AtualizarBotoes();
    return true;
}

void TViewHistorico::VoltarAsVersoes()
{
    Paginas->setCurrentIndex(0);
    AtualizarBotoes();
}

// A new query is made for each call. The dialog lives on the stack, so it is destroyed as soon as
// exec returns.
void TViewHistorico::Mostrar(const QString &ATitulo, const QString &ATabela, qint64 ACodigo,
                             const THistoricoApresentacao &AApresentacao, QWidget *AParent)
{
    auto query = TModelConnectionQueryRDW::New();
    const auto versoes = THistorico::Ler(*query, ATabela, ACodigo, AApresentacao);
    TViewHistorico janela(ATitulo, versoes, AParent);
    // Centres the dialog over the caller's top-level window only when that window is visible;
    // otherwise it keeps its default position.
    if (const QWidget *sobre = AParent ? AParent->window() : nullptr; sobre && sobre->isVisible())
        janela.move(sobre->frameGeometry().center() - janela.rect().center());
    janela.exec();
}
