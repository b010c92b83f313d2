#pragma once

// Small pieces that the resolution and proposal windows add to the
// registration template: a progress bar under the list, names for the search
// buttons, and the codes of the current row.

#include <QList>
#include <QString>

class QAction;
class QProgressBar;
class QToolButton;
class QWidget;
class TDataSet;
class TViewTemplate;
struct TCampo;

namespace TViewAuxiliar {

// A hidden progress bar, named AName, under the list of AView.
QProgressBar *Progresso(TViewTemplate *AView, const QString &AName);

// Gives the search button of a related-record field (the one whose tool tip
// is AHint) its object name.
void NomearPesquisa(QWidget *AArea, const QString &AHint, const QString &AName);

// The matrix and resolution fields of a collection point (proposal or
// request), shown through the data set's columns AMatriz and APortaria.
QList<TCampo> CamposMatrizPortaria(const QString &AMatriz, const QString &APortaria);
// After CriarCampos: the names users' shortcuts and tests know them by
// (labels lblDescMatriz/lblDescPortaria, buttons recMatriz/redPortaria).
void NomearMatrizPortaria(QWidget *AArea, const QString &AMatriz, const QString &APortaria);

// Hides a control together with its label ("lbl" + the control's name).
void Ocultar(QWidget *AArea, QWidget *AControle);

// A column of the current row: as text, or as an integer (0 when it is not a
// number or there is no row).
QString Texto(TDataSet &ADataSet, const QString &AColuna);
int Inteiro(TDataSet &ADataSet, const QString &AColuna);

} // namespace TViewAuxiliar
