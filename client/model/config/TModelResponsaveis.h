#pragma once

#include "core/ExceptionQuenlora.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

class iModelConnectionQuery;

// Who authorises each quality form: the employee whose name and function the
// form prints in its signature block ("configuracoes_responsavel", one row
// per form, kept from the general settings).
class TModelResponsaveis {
public:
    QUENLORA_UNIT("TModelResponsaveis", "Quenlora.Model.Config.Responsaveis")

    // The forms, by the names the reports and the table use ("FO047", ...).
    static QStringList Formularios();
    // Form -> employee code, for the forms that have one.
    static QMap<QString, qint64> Ler(iModelConnectionQuery &AQuery);
    // The active employees as (code, "NOME — FUNCAO"), by name.
    static QList<QPair<qint64, QString>> Funcionarios(iModelConnectionQuery &AQuery);
    // Saves every form's choice (0: none) in one batch, all or nothing.
    static void Gravar(iModelConnectionQuery &AQuery, const QMap<QString, qint64> &AResponsaveis);
};
