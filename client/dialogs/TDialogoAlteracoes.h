#pragma once

#include <QString>

class QWidget;

// The question asked before typed values would be lost (a tab closed, a
// log-off, the program's end, another row chosen while editing).
namespace TDialogoAlteracoes {

enum TResposta { Salvar, Descartar, Cancelar };

// "Existem alterações não salvas em <ANome>." with Salvar / Descartar /
// Cancelar; Escape and closing the dialog answer Cancelar. The dialog's
// object name is "dlgAlteracoes" and its buttons' "btnSalvar",
// "btnDescartar", "btnCancelar".
[[nodiscard]] TResposta Perguntar(QWidget *AParent, const QString &ANome);

} // namespace TDialogoAlteracoes
