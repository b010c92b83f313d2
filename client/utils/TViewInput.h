#pragma once

#include "dialogs/TRoundedDialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The free-text prompt window: 500 x 190, background FFD7D8DB. Enter (in the
// text box or anywhere while the OK button is shown) confirms, Escape cancels;
// a blank text is refused with a message and the window stays open.
class TViewInput final : public TRoundedDialog {
    Q_OBJECT
public:
    explicit TViewInput(QWidget *AParent = nullptr);

    void SetTexts(const QString &ATitulo, const QString &ADescricao);
    [[nodiscard]] bool Result() const { return FResult; }
    // The confirmed text as typed; empty unless confirmed.
    [[nodiscard]] QString Resposta() const { return FResposta; }

    static constexpr QRgb Background = 0xFFD7D8DB;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void btnOKClick();
    void btnCancelarClick();

    QLabel *lblTitulo = nullptr;
    QLabel *lblDescricao = nullptr;
    QPlainTextEdit *edtInput = nullptr;
    QWidget *lyOK = nullptr;
    QWidget *lyCancelar = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;
    bool FResult = false;
    QString FResposta;
};
