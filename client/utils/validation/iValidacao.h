#pragma once

#include <QString>
#include <memory>

class QWidget;

// Validators handed out by the utility factory. Each is created through its
// class's New() and lives as long as the last shared_ptr to it.

// Required-field check over an edit area. A control takes part when its
// "Tag" property is 2; its "Hint" property (or, failing that, its tool tip)
// names it in the message.
class iValidFilds {
public:
    virtual ~iValidFilds() = default;
    // Visits the direct child widgets of aParent in their order (nested
    // containers are not entered). On the first empty required control it
    // shows the "Campos obrigatórios." message, focuses that control and
    // throws EAbort, so nothing after the check in the caller runs.
    virtual iValidFilds &CheckFilds(QWidget *aParent) = 0;
};

class iValidCPF {
public:
    virtual ~iValidCPF() = default;
    // Check digits of the first 11 characters; a non-digit among them raises
    // ExceptionQuenlora ("CPF inválido. ..."), it is not a false result.
    virtual bool IsValidCPF(const QString &aValue) = 0;
};

class iValidCNPJ {
public:
    virtual ~iValidCNPJ() = default;
    // Check digits of the first 14 characters; a non-digit among them raises
    // ExceptionQuenlora ("CNPJ inválido. ...").
    virtual bool IsValidCNPJ(const QString &aCNPJ) = 0;
};

class iValidCaracterEspecial {
public:
    virtual ~iValidCaracterEspecial() = default;
    // Strips punctuation and a fixed set of symbols; with aLimt also replaces
    // the common accented letters by their plain letter.
    virtual QString ChangeCaracterEspecial(const QString &aValue, bool aLimt) = 0;
};
