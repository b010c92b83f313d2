/*
 * Builds a modal dialog that reports an update's progress: a description, the version, a state
 * line and a progress bar. The code running the update feeds it through SetDescription,
 * SetVersion, SetState and SetProgress. The state text also sets the bar's mode, so any state
 * other than "Downloading..." replaces whatever percentage was shown before. Close requests and
 * Escape are swallowed until AllowClose has been called, so the window stays up until that code
 * releases it.
 */
#include "view/login/TViewUpdateProgress.h"

#include "view/login/TLoginIcons.h"
#include "view/tema/TTema.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TViewUpdateProgress::TViewUpdateProgress(QWidget *AParent)
    : QDialog(AParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ViewUpdateProgress"));
    setWindowTitle(QStringLiteral("Atualização do sistema"));
    setWindowModality(Qt::ApplicationModal);
    // The selectors match the object names given to the labels below (lblDescricao, lblVersao,
    // lblEstado), so renaming a label drops its style.
    setStyleSheet(TTema::Folha(QStringLiteral(
        "QDialog#ViewUpdateProgress { background: @Branco; }"
        "QLabel#lblDescricao { color: @Marinho; font-size: 11pt; font-weight: bold; }"
        "QLabel#lblVersao { color: @TextoSuave; }"
        "QLabel#lblEstado { color: @Primaria; font-weight: bold; }"
        "QProgressBar { border: 1px solid @Borda; border-radius: 6px; background: @FundoPrincipal; height: 14px;"
        " text-align: center; color: @Texto; }"
        "QProgressBar::chunk { border-radius: 5px; background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
        " stop:0 @Primaria, stop:1 @Sucesso); }")));

    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(22, 20, 22, 20);
    root->setSpacing(16);
    auto *icon = new QLabel(this);
    icon->setPixmap(TLoginIcons::Pixmap(TLoginIcons::TKind::Update, TTema::Cor(TTema::TCor::Primaria), 44));
    icon->setAlignment(Qt::AlignTop);
    root->addWidget(icon);

    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    FDescription = new QLabel(this);
    FDescription->setObjectName(QStringLiteral("lblDescricao"));
    FDescription->setWordWrap(true);
    FVersion = new QLabel(this);
    FVersion->setObjectName(QStringLiteral("lblVersao"));
    FState = new QLabel(QStringLiteral("Aguardando..."), this);
    FState->setObjectName(QStringLiteral("lblEstado"));
    FBar = new QProgressBar(this);
    // A 0..0 range makes QProgressBar show a busy indicator until a size or a final state arrives.
    FBar->setRange(0, 0);
    column->addWidget(FDescription);
    column->addWidget(FVersion);
    column->addSpacing(4);
    column->addWidget(FState);
    column->addWidget(FBar);
    root->addLayout(column, 1);
    setMinimumWidth(460);
}

void TViewUpdateProgress::SetDescription(const QString &AText)
{
    FDescription->setText(AText);
}

void TViewUpdateProgress::SetVersion(const QString &AVersion)
{
    FVersion->setText(QStringLiteral("Versão %1").arg(AVersion));
}

void TViewUpdateProgress::SetState(const QString &AState)
{
    FState->setText(AState);
    // "Downloading..." leaves the bar to SetProgress. "Feito!" gives range 0..1 at value 1, a full
    // bar. Any other state, such as "Aguardando...", returns to 0..0, the busy indicator.
    if (AState != QStringLiteral("Downloading...")) {
        FBar->setRange(0, AState == QStringLiteral("Feito!") ? 1 : 0);
        FBar->setValue(AState == QStringLiteral("Feito!") ? 1 : 0);
    }
}

void TViewUpdateProgress::SetProgress(qint64 AReceived, qint64 ATotal)
{
    // A total of zero or below means the size is unknown. Returning here also keeps the division
    // below from running with a zero divisor.
    if (ATotal <= 0) {
        FBar->setRange(0, 0);
        return;
    }
    // Percent, so that sizes beyond int still show.
    FBar->setRange(0, 100);
    // The product is computed in qint64 before the cast. For example, 250 of 1000 bytes gives
    // 250*100/1000 = 25.
    FBar->setValue(int(AReceived * 100 / ATotal));
}

QString TViewUpdateProgress::State() const
{
    return FState->text();
}

void TViewUpdateProgress::closeEvent(QCloseEvent *AEvent)
{
    // Until AllowClose is called, every close request is ignored, whether it comes from the window
    // system or from close().
    if (FAllowClose)
        QDialog::closeEvent(AEvent);
    else
        AEvent->ignore();
}

void TViewUpdateProgress::keyPressEvent(QKeyEvent *AEvent)
{
    // Escape would reject the dialog; the update cannot be walked away from.
    if (AEvent->key() == Qt::Key_Escape && !FAllowClose) {
        // Accepting the event and returning keeps QDialog from seeing Escape, so reject() never
        // runs.
        AEvent->accept();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}
