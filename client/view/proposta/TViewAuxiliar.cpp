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
