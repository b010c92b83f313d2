#include "view/proposta/TViewAuxiliar.h"

#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "view/template/TViewTemplate.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QToolButton>

namespace TViewAuxiliar {

QToolButton *Botao(QWidget *ABarra, QAction *AAcao, const QString &AEstilo)
{
    auto *botao = new QToolButton(ABarra);
    botao->setDefaultAction(AAcao);
    botao->setProperty("estilo", AEstilo);
    botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
    botao->setCursor(Qt::PointingHandCursor);
    botao->setObjectName(QStringLiteral("btn") + AAcao->objectName().mid(2));
    if (auto *layout = qobject_cast<QBoxLayout *>(ABarra->layout())) {
        // Before the stretch that ends the bar's own buttons.
        int posicao = layout->count();
        for (int i = layout->count() - 1; i >= 0; --i) {
            if (layout->itemAt(i)->spacerItem()) {
                posicao = i;
                break;
            }
        }
        layout->insertWidget(posicao, botao);
    }
    return botao;
}

QProgressBar *Progresso(TViewTemplate *AView, const QString &AName)
{
    auto *barra = new QProgressBar(AView->TabLista);
    barra->setObjectName(AName);
    barra->setTextVisible(true);
    barra->setFixedHeight(16);
    barra->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid #C9D2DC; border-radius: 4px; background: #F2F4F7; text-align: center; font-size: 10px; }"
        "QProgressBar::chunk { background: #086FFB; border-radius: 3px; }"));
    barra->hide();
    if (auto *layout = qobject_cast<QBoxLayout *>(AView->TabLista->layout()))
        layout->addWidget(barra);
    return barra;
}

void NomearPesquisa(QWidget *AArea, const QString &AHint, const QString &AName)
{
    const auto botoes = AArea->findChildren<QToolButton *>();
    for (QToolButton *botao : botoes) {
        if (botao->toolTip() == AHint && botao->objectName().isEmpty()) {
            botao->setObjectName(AName);
            return;
        }
    }
}

void Ocultar(QWidget *AArea, QWidget *AControle)
{
    AControle->hide();
    if (auto *rotulo = AArea->findChild<QLabel *>(QStringLiteral("lbl") + AControle->objectName()))
        rotulo->hide();
}

QString Texto(TDataSet &ADataSet, const QString &AColuna)
{
    if (!ADataSet.Active() || ADataSet.IsEmpty())
        return {};
    const TField *campo = ADataSet.FindField(AColuna);
    return campo && !campo->IsNull() ? campo->AsString() : QString();
}

int Inteiro(TDataSet &ADataSet, const QString &AColuna)
{
    return Texto(ADataSet, AColuna).toInt();
}

} // namespace TViewAuxiliar
