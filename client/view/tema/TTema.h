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
    Primaria,            // actions, focus, selection mark
    PrimariaEscura,      // hovered primary button
    PrimariaClara,       // hovered large call-to-action button
    PrimariaPressionada, // pressed large call-to-action button
    PrimariaProfunda,    // current tab caption, middle of the welcome banner
    PrimariaFundo,       // behind a hovered shortcut card
    Sucesso,             // save / new
    SucessoEscuro,
    SucessoClaro,        // hovered "update now" button
    SucessoFundo,        // "update available" notice
    SucessoRealce,       // hovered button on that notice
    SucessoTexto,        // text on that notice
    Perigo,              // delete
    PerigoFundo,         // hovered delete button
    PerigoClaro,         // close-the-program picture
    PerigoRealce,        // behind the hovered close-the-program button
    Alerta,              // pending states
    AvisoBorda,          // edge of warning notices
    AvisoFundo,          // "no connection" notice
    AvisoTexto,          // text on that notice
    AtualizacaoFundo,    // "new version" bar on the home page
    AtualizacaoTexto,    // text on that bar
    Titulo,              // window titles
    Marinho,             // the brand's navy: side menu, welcome banner, headings on white
    MarinhoEscuro,       // foot of the side menu
    Texto,               // body text
    TextoSecao,          // section headings on the home page
    TextoSuave,          // secondary lines
    TextoDiscreto,       // footnotes (version line)
    TextoDesativado,     // disabled buttons of the registration windows
    MenuDesativado,      // disabled menu entries, shortcut cards and pictures
    Rotulo,              // field labels
    IconeCampo,          // pictures inside input fields
    Borda,               // control borders
    BordaMenu,           // line under the menu bar
    BordaMenuSuspenso,   // edge of drop-down menus
    BordaCartao,         // edge of the home page's shortcut cards
    Linha,               // separators between list rows
    Fundo,               // window background
    FundoPrincipal,      // the main window's work area behind the tabs, progress track
    FundoAlternado,      // every other list row, read-only boxes, login fields
    FundoDesativado,     // disabled controls
    Selecao,             // selected list row
    RealceSuave,         // hovered menu bar entry and light picture buttons
    Aba,                 // tab strip and tabs not shown
    AbaRealce,           // hovered tab
    AbaFecharRealce,     // hovered close button on a tab
    LateralTexto,        // side menu entries
    LateralSubtitulo,    // line under the side menu's name
    LateralCategoria,    // group captions of the side menu
    LateralDesativado,   // side menu entries the user may not open
    BannerTexto,         // secondary lines on the home page's banner
    BannerTextoSuave,    // system name on the welcome banner
    BannerTextoDiscreto, // version on the welcome banner
    Branco,
};

[[nodiscard]] QColor Cor(TCor ACor);
// The colour as "#rrggbb" for a style sheet.
[[nodiscard]] QString Hex(TCor ACor);

// A window's own style sheet written with the palette's role names
// ("@Primaria", "@Borda", ...) instead of colours. An unknown name is left
// as written and reported with a warning.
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
