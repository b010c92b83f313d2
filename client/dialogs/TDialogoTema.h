#pragma once

#include "core/TQuenloraMessage.h"
#include "dialogs/TRoundedDialog.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QSizeGrip;
class QVBoxLayout;

// The look every dialog of the program shares: the rounded frame with its
// coloured title strip, the theme's colours and fields, and buttons styled
// by role. A dialog puts its controls into Conteudo() and its buttons, made
// with Botao(), into the row under it (right-aligned).
// Escape rejects, as in any dialog; the title strip moves the window.
class TDialogoTema : public TRoundedDialog {
    Q_OBJECT
public:
    // What a button does, which decides its colours.
    enum class TEstilo { Primario, Normal, Sucesso, Perigo };

    explicit TDialogoTema(QWidget *AParent = nullptr);

    // The window title and the strip's caption.
    void SetTitulo(const QString &ATitulo);
    // A button in the row under the content, after those made before.
    // The dialog owns it.
    QPushButton *Botao(const QString &ATexto, TEstilo AEstilo, const QString &ANome = {});
    // The message dialog's symbol of AIcone, in its colour, ALado pixels
    // square; the caller lays it out.
    [[nodiscard]] QWidget *Icone(TIcon AIcone, int ALado = 56);
    // Lets the user resize the dialog by its lower right corner.
    void Redimensionavel();

    [[nodiscard]] QLabel *Titulo() const { return FTitulo; }
    [[nodiscard]] QVBoxLayout *Conteudo() const { return FConteudo; }
    [[nodiscard]] QHBoxLayout *Botoes() const { return FBotoes; }

    // The style sheet of the themed dialogs (fields, lists, buttons by their
    // "estilo" property), for dialogs that cannot derive from this class.
    [[nodiscard]] static QString Folha();

protected:
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    QLabel *FTitulo = nullptr;
    QVBoxLayout *FConteudo = nullptr;
    QHBoxLayout *FBotoes = nullptr;
    QSizeGrip *FCanto = nullptr;
};
