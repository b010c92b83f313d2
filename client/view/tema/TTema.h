#pragma once

#include <QColor>
#include <QString>

class QPainter;
class QRect;
class QWidget;
enum class TIconeLista;

// The program's one look: a small palette and the style sheet built from it.
// Widgets take their colours from here (by role), never as literals, so a
// change of colour is made once.
namespace TTema {

enum class TCor {
    Primaria,        // actions, focus, selection mark
    PrimariaEscura,  // hovered primary button
    Sucesso,         // save / new
    SucessoEscuro,
    Perigo,          // delete
    PerigoFundo,     // hovered delete button
    Alerta,          // pending states
    Titulo,          // window titles
    Texto,           // body text
    TextoSuave,      // secondary lines
    Rotulo,          // field labels
    Borda,           // control borders
    Linha,           // separators between list rows
    Fundo,           // window background
    FundoAlternado,  // every other list row, read-only boxes
    FundoDesativado, // disabled controls
    Selecao,         // selected list row
    Branco,
};

[[nodiscard]] QColor Cor(TCor ACor);
// The colour as "#rrggbb" for a style sheet.
[[nodiscard]] QString Hex(TCor ACor);

// A window's own style sheet written with the palette's role names
// ("@Primaria", "@Borda", ...) instead of colours.
[[nodiscard]] QString Folha(const QString &AFolhaComPapeis);

// The registration windows' style sheet (template pages, fields, buttons by
// their "estilo" property: primario, normal, sucesso, perigo, pesquisa).
[[nodiscard]] QString FolhaCadastro();
// The style of a read-only box that shows a looked-up name.
[[nodiscard]] QString FolhaRotuloPesquisa();
// The style of a thin progress bar under a list.
[[nodiscard]] QString FolhaProgresso();

// Draws a list state picture centred in ARect.
void DesenharIcone(QPainter *APainter, const QRect &ARect, TIconeLista AIcone);

} // namespace TTema
