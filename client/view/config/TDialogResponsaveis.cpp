/*
 * Lets the user pick, for each quality form, the employee who authorises it, and saves those picks
 * through TModelResponsaveis. Executar drives the whole flow. The constructor reads the employees,
 * the current choices and the form list through one query, and builds one table row per form with
 * a combo in column 1. exec shows the dialog. Gravar runs only when the dialog is accepted: it
 * reads the combos back row by row and writes them with a new query.
 */
#include "view/config/TDialogResponsaveis.h"

#include "model/config/TModelResponsaveis.h"
#include "model/connection/TModelConnectionQueryRDW.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TDialogResponsaveis::TDialogResponsaveis(QWidget *AParent) : QDialog(AParent)
{
    setObjectName(u"TDialogResponsaveis"_s);
    setWindowTitle(u"Responsáveis pelos formulários"_s);
    resize(620, 520);
    auto *layout = new QVBoxLayout(this);
    auto *texto = new QLabel(u"Funcionário que autoriza cada formulário; seu nome e sua função saem no bloco "
                             "de assinatura."_s, this);
    texto->setWordWrap(true);
    layout->addWidget(texto);

    // One query serves all three reads. The static form list sets the row count and the order of
    // the rows.
    auto query = TModelConnectionQueryRDW::New();
    const auto funcionarios = TModelResponsaveis::Funcionarios(*query);
    const auto atuais = TModelResponsaveis::Ler(*query);
    const QStringList formularios = TModelResponsaveis::Formularios();

    grdResponsaveis = new QTableWidget(int(formularios.size()), 2, this);
    grdResponsaveis->setObjectName(u"grdResponsaveis"_s);
    grdResponsaveis->setHorizontalHeaderLabels({u"Formulário"_s, u"Responsável"_s});
    grdResponsaveis->verticalHeader()->hide();
    grdResponsaveis->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int row = 0; row < formularios.size(); ++row) {
        auto *nome = new QTableWidgetItem(formularios.at(row));
        // Enabled but neither editable nor selectable. Gravar uses this cell's text as the key it
        // saves under, so an edited name would save under another form.
        nome->setFlags(Qt::ItemIsEnabled);
        grdResponsaveis->setItem(row, 0, nome);
        auto *combo = new QComboBox(grdResponsaveis);
        combo->setObjectName(u"cb"_s + formularios.at(row));
        // Code 0 means no responsible. It is item 0, so any stored choice that cannot be matched
        // falls back to it.
        combo->addItem(u"(nenhum)"_s, 0);
        for (const auto &[codigo, nomeFuncionario] : funcionarios)
            combo->addItem(nomeFuncionario, codigo);
        // atuais.value gives 0 for a form with no stored choice. findData gives -1 when the stored
        // code is not among the listed employees, and std::max turns that into index 0,
        // "(nenhum)". For example, a stored code of 17 with no employee 17 gives -1, then 0.
        combo->setCurrentIndex(std::max(0, combo->findData(atuais.value(formularios.at(row), 0))));
        grdResponsaveis->setCellWidget(row, 1, combo);
    }
    layout->addWidget(grdResponsaveis, 1);

    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Ok)->setText(u"Salvar"_s);
    botoes->button(QDialogButtonBox::Cancel)->setText(u"Cancelar"_s);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(botoes);
}

void TDialogResponsaveis::Gravar()
{
    QMap<QString, qint64> escolhas;
    // A row without a combo widget is skipped. Every other row contributes its form name and the
    // combo's code, which is 0 for "(nenhum)".
    for (int row = 0; row < grdResponsaveis->rowCount(); ++row)
        if (auto *combo = qobject_cast<QComboBox *>(grdResponsaveis->cellWidget(row, 1)))
            escolhas.insert(grdResponsaveis->item(row, 0)->text(), combo->currentData().toLongLong());
    auto query = TModelConnectionQueryRDW::New();
    TModelResponsaveis::Gravar(*query, escolhas);
}

void TDialogResponsaveis::Executar(QWidget *AParent)
{
    TDialogResponsaveis dialog(AParent);
    // Gravar runs after exec has returned, so an exception from the save is raised with the dialog
    // already closed.
    if (dialog.exec() == QDialog::Accepted)
        dialog.Gravar();
}
