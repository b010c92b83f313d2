#include "dialogs/TDialogoAlteracoes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace TDialogoAlteracoes {

TResposta Perguntar(QWidget *AParent, const QString &ANome)
{
    QMessageBox caixa(AParent ? AParent->window() : nullptr);
    caixa.setObjectName(u"dlgAlteracoes"_s);
    caixa.setWindowTitle(u"Alterações não salvas"_s);
    caixa.setIcon(QMessageBox::Warning);
    caixa.setTextFormat(Qt::PlainText);
    caixa.setText(u"Existem alterações não salvas em "_s + ANome + u"."_s);
    caixa.setInformativeText(u"Deseja salvar as alterações antes de continuar?"_s);
    QPushButton *salvar = caixa.addButton(u"Salvar"_s, QMessageBox::AcceptRole);
    QPushButton *descartar = caixa.addButton(u"Descartar"_s, QMessageBox::DestructiveRole);
    QPushButton *cancelar = caixa.addButton(u"Cancelar"_s, QMessageBox::RejectRole);
    salvar->setObjectName(u"btnSalvar"_s);
    descartar->setObjectName(u"btnDescartar"_s);
    cancelar->setObjectName(u"btnCancelar"_s);
    caixa.setDefaultButton(salvar);
    caixa.setEscapeButton(cancelar);
    caixa.exec();
    if (caixa.clickedButton() == salvar)
        return Salvar;
    if (caixa.clickedButton() == descartar)
        return Descartar;
    return Cancelar;
}

} // namespace TDialogoAlteracoes
