#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class iModelConfiguracao;

// The settings of "appConfig.ini", held as text. The password is plain here;
// it is enciphered only on its way to the file.
class iModelConfiguracaoParams {
public:
    virtual ~iModelConfiguracaoParams() = default;

    [[nodiscard]] virtual QString AuthOptions() const = 0;
    [[nodiscard]] virtual QString Compression() const = 0;
    [[nodiscard]] virtual QString Encoding() const = 0;
    [[nodiscard]] virtual QString GrantCodeEvent() const = 0;
    [[nodiscard]] virtual QString GrantTokenEvent() const = 0;
    [[nodiscard]] virtual QString Key() const = 0;
    [[nodiscard]] virtual QString Password() const = 0;
    [[nodiscard]] virtual QString PoolerName() const = 0;
    [[nodiscard]] virtual QString PoolerPort() const = 0;
    [[nodiscard]] virtual QString PoolerService() const = 0;
    [[nodiscard]] virtual QString Token() const = 0;
    [[nodiscard]] virtual QString TokenEvent() const = 0;
    [[nodiscard]] virtual QString TokenType() const = 0;
    [[nodiscard]] virtual QString TokenRequestType() const = 0;
    [[nodiscard]] virtual QString UserName() const = 0;
    [[nodiscard]] virtual QString UserNameLogin() const = 0;
    [[nodiscard]] virtual QString LembrarLogin() const = 0;

    virtual iModelConfiguracaoParams &AuthOptions(const QString &AValue) = 0;
    virtual iModelConfiguracaoParams &Compression(const QString &AValue) = 0;
    virtual iModelConfiguracaoParams &Encoding(const QString &AValue) = 0;
    virtual iModelConfiguracaoParams &GrantCodeEvent(const QString &AValue) = 0;
    virtual iModelConfiguracaoParams &GrantTokenEvent(const QString &AValue) = 0;
    virtual iModelConfiguracaoParams &Key(const QString &AValue) = 0;
    virtual iModelConfiguracaoParams &Password(const QString &AValue) = 0;
    virtual iModelConfiguracaoParams &PoolerName(const QString &AValue) = 0;
    virtual iModelConfiguracaoParams &PoolerPort(const QString &AValue) = 0;
    virtual iModelConfiguracaoParams &PoolerService(const QString &AValue) = 0;
    virtual iModelConfiguracaoParams &Token(const QString &AValue) = 0;
    virtual iModelConfiguracaoParams &TokenEvent(const QString &AValue) = 0;
    virtual iModelConfiguracaoParams &TokenType(const QString &AValue) = 0;
    virtual iModelConfiguracaoParams &TokenRequestType(const QString &AValue) = 0;
    virtual iModelConfiguracaoParams &UserName(const QString &AValue) = 0;
    virtual iModelConfiguracaoParams &UserNameLogin(const QString &AValue) = 0;
    virtual iModelConfiguracaoParams &LembrarLogin(const QString &AValue) = 0;

    // Asks the service (with the current settings) for its pooler names, in
    // the order received. Raises ExceptionQuenlora "Erro ao carregar
    // servidores. Retorno do Servidor: " + message on failure.
    [[nodiscard]] virtual QStringList PoolerNames() = 0;

    // Fills a combo box (any type with clear/addItems/findText/setCurrentIndex,
    // i.e. QComboBox) with the service's pooler names and selects the item
    // equal to PoolerName(), or the first one when no name is set. Kept as a
    // template so that this GUI-free unit needs no widgets.
    template <class TCombo>
    iModelConfiguracaoParams &ClientPoolerName(TCombo *ACombo)
    {
        const QStringList names = PoolerNames();
        ACombo->clear();
        ACombo->addItems(names);
        const QString wanted = PoolerName();
        if (!wanted.isEmpty())
            ACombo->setCurrentIndex(int(names.indexOf(wanted)));
        else if (!names.isEmpty())
            ACombo->setCurrentIndex(0);
        return *this;
    }

    // The owning configuration, to chain setters and then Salvar().
    virtual iModelConfiguracao &End() = 0;
};

// "appConfig.ini" beside the program (folder overridable, see ConfigPaths.h).
class iModelConfiguracao {
public:
    virtual ~iModelConfiguracao() = default;
    // True when the file exists.
    [[nodiscard]] virtual bool VerificaConfig() = 0;
    // True when the file exists and its raw "RDW" UserName, Password and
    // PoolerName texts are all non-empty.
    [[nodiscard]] virtual bool VerificaPooler() = 0;
    // The settings object (always the same one).
    virtual iModelConfiguracaoParams &Params() = 0;
    // Reads every key into Params(); a missing file gives empty settings.
    virtual iModelConfiguracao &Carregar() = 0;
    // Writes every setting, in the fixed order, as a plain UTF-8 INI file
    // (written to a temporary file and renamed, so a failure leaves the old
    // file whole). Raises "Erro ao salvar as configurações. " + reason.
    virtual iModelConfiguracao &Salvar() = 0;
};

// The reversible cipher of the stored password and of user passwords.
class iModelCriptografia {
public:
    virtual ~iModelCriptografia() = default;
    [[nodiscard]] virtual QString Cryptography(const QString &AValue) = 0;
    [[nodiscard]] virtual QString Decryption(const QString &AValue) = 0;
};
