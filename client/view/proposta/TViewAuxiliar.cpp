/*
 * Helpers shared by the resolution and proposal windows, each working on widgets or data sets
 * passed in. They place a progress bar in a view's list tab and rename search buttons and labels
 * found by tool tip or by name. They also hide a control with its label and read a column of the
 * current row. NomearMatrizPortaria relies on the Hint values that CamposMatrizPortaria gives its
 * two fields.
 */
#include "view/proposta/TViewAuxiliar.h"

#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "view/tema/TTema.h"
#include "view/template/TViewTemplate.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QToolButton>

namespace TViewAuxiliar {

QProgressBar *Progresso(TViewTemplate *AView, const QString &AName)
{
    // Parented to the list tab, it joins the layout only when that layout is a QBoxLayout;
    // otherwise it stays an unplaced child of the tab.
    auto *barra = new QProgressBar(AView->TabLista);
    barra->setObjectName(AName);
    barra->setTextVisible(true);
    barra->setFixedHeight(16);
    barra->setStyleSheet(TTema::FolhaProgresso());
    barra->hide();
    if (auto *layout = qobject_cast<QBoxLayout *>(AView->TabLista->layout()))
        layout->addWidget(barra);
    return barra;
}

void NomearPesquisa(QWidget *AArea, const QString &AHint, const QString &AName)
{
    const auto botoes = AArea->findChildren<QToolButton *>();
    for (QToolButton *botao : botoes) {
        // Only an unnamed button matches, so when two fields share one hint, a second call names
        // the second button; the loop stops at the first match.
        if (botao->toolTip() == AHint && botao->objectName().isEmpty()) {
            botao->setObjectName(AName);
            return;
        }
    }
}

QList<TCampo> CamposMatrizPortaria(const QString &AMatriz, const QString &APortaria)
{
    // Both fields are searches keyed by a code column and display the given name column; only the
    // matrix field is mandatory.
    return {
        {.Legenda = QStringLiteral("Matriz *"), .Coluna = QStringLiteral("COD_MATRIZ"), .Tipo = TTipoCampo::Pesquisa,
         .Obrigatorio = true, .Hint = QStringLiteral("Matriz"), .Nome = QStringLiteral("edtMatriz"),
         .ColunaExibicao = AMatriz, .Texto = QStringLiteral("Escolha a matriz"),
         .Escolha = {.Tipo = PMatriz, .Titulo = QStringLiteral("Pesquisa de Matriz"),
                     .Colunas = {{TValorEscolha::Codigo, QStringLiteral("COD_MATRIZ")}, {TValorEscolha::Nome, AMatriz}}}},
        {.Legenda = QStringLiteral("Portaria "), .Coluna = QStringLiteral("COD_PORTARIA"), .Tipo = TTipoCampo::Pesquisa,
         .Hint = QStringLiteral("Portaria"), .Nome = QStringLiteral("edtPortaria"), .ColunaExibicao = APortaria,
         .Texto = QStringLiteral("Sem portaria"),
         .Escolha = {.Tipo = PPortaria, .Titulo = QStringLiteral("Pesquisa de Portaria"),
                     .Colunas = {{TValorEscolha::Codigo, QStringLiteral("COD_PORTARIA")},
                                 {TValorEscolha::Nome, APortaria}}}},
    };
}

void NomearMatrizPortaria(QWidget *AArea, const QString &AMatriz, const QString &APortaria)
{
    // Each label is looked up as "lbl" followed by the display column name; a label that is not
    // found is left alone.
    if (auto *rotulo = AArea->findChild<QWidget *>(QStringLiteral("lbl") + AMatriz))
        rotulo->setObjectName(QStringLiteral("lblDescMatriz"));
    if (auto *rotulo = AArea->findChild<QWidget *>(QStringLiteral("lbl") + APortaria))
        rotulo->setObjectName(QStringLiteral("lblDescPortaria"));
    // These tool tips are the Hint values set in CamposMatrizPortaria.
    NomearPesquisa(AArea, QStringLiteral("Matriz"), QStringLiteral("recMatriz"));
    NomearPesquisa(AArea, QStringLiteral("Portaria"), QStringLiteral("redPortaria"));
}

void Ocultar(QWidget *AArea, QWidget *AControle)
{
    AControle->hide();
    if (auto *rotulo = AArea->findChild<QLabel *>(QStringLiteral("lbl") + AControle->objectName()))
        rotulo->hide();
}

QString Texto(TDataSet &ADataSet, const QString &AColuna)
{
    // An inactive data set or one with no row gives an empty string without touching any field.
    if (!ADataSet.Active() || ADataSet.IsEmpty())
        return {};
    const TField *campo = ADataSet.FindField(AColuna);
    // A missing column or a null value also gives an empty string.
    return campo && !campo->IsNull() ? campo->AsString() : QString();
}

int Inteiro(TDataSet &ADataSet, const QString &AColuna)
{
    // QString::toInt yields 0 for empty or non-numeric text, so "" and "12a" both give 0.
    return Texto(ADataSet, AColuna).toInt();
}

} // namespace TViewAuxiliar
