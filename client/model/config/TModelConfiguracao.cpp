/*
 * Loads and saves the connection and login settings of "appConfig.ini" through a small line-based
 * INI editor. That editor changes only the lines for the keys it writes and leaves every other
 * line, comment and section as it was. Carregar reads the RDW and LOGIN sections into the owned
 * params object, decrypting the password and registering secrets with the log. Salvar checks all
 * values, rewrites the matching lines in the current file text and replaces the file atomically.
 * VerificaConfig and VerificaPooler only read the file.
 */
#include "model/config/TModelConfiguracao.h"

#include "core/TModelUtilsLog.h"

#include "model/config/ConfigPaths.h"
#include "model/config/TModelConfiguracaoParams.h"
#include "model/config/TModelCriptografia.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <functional>

namespace {

const QString RDW = QStringLiteral("RDW");
const QString LOGIN = QStringLiteral("LOGIN");

// The file as a list of lines without line endings. Lookups scan it on every call, and section and
// key names compare without regard to case.
struct TIniLines {
    QStringList Lines;

    static TIniLines Read(const QString &APath, bool *AExists)
    {
        TIniLines ini;
        QFile file(APath);
        *AExists = file.exists();
        // A missing or unreadable file yields no lines, which SetValue later grows from nothing.
        if (!file.open(QIODevice::ReadOnly))
            return ini;
        QByteArray bytes = file.readAll();
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        // A file saved by a hand editor in Latin-1 must still load.
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8.decode(bytes);
        // Any invalid UTF-8 sequence switches the whole file to Latin-1, which maps every byte to
        // one character and so cannot fail.
        if (utf8.hasError())
            text = QString::fromLatin1(bytes);
        // CRLF is replaced first, then a lone CR, so a Windows line break becomes one line end and
        // not two.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        ini.Lines = text.split(u'\n');
        // Drops the empty piece that a final line ending leaves after split; Salvar adds that
        // ending back when writing.
        if (!ini.Lines.isEmpty() && ini.Lines.last().isEmpty())
            ini.Lines.removeLast();
        return ini;
    }

    static bool IsSection(const QString &ALine, QString *AName)
    {
        const QString t = ALine.trimmed();
        // A lone "[" fails the size test, but "[]" passes as a section with an empty name.
        if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
            return false;
        *AName = t.mid(1, t.size() - 2).trimmed();
        return true;
    }

    static bool IsKey(const QString &ALine, QString *AKey, QString *AValue)
    {
        const QString t = ALine.trimmed();
        if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#'))
            return false;
        const qsizetype eq = t.indexOf(u'=');
        // -1 means there is no '=', and 0 means an empty key as in "=x"; neither counts as an
        // entry.
        if (eq <= 0)
            return false;
        *AKey = t.left(eq).trimmed();
        if (AValue) {
            // Example: Password="abc" gives abc, while a value with mismatched marks such as "abc'
            // keeps both.
            QString v = t.mid(eq + 1).trimmed();
            // Undo the quotes a plain INI reader removes.
            if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
                v = v.mid(1, v.size() - 2);
            *AValue = v;
        }
        return true;
    }

    // [first line after the header, end) of a section; first == -1 when absent.
    std::pair<qsizetype, qsizetype> SectionRange(const QString &ASection) const
    {
        // Only the first section of that name counts: the scan stops at the next header after it,
        // so keys in a later section of the same name are never read or written.
        qsizetype begin = -1;
        for (qsizetype i = 0; i < Lines.size(); ++i) {
            QString name;
            if (IsSection(Lines[i], &name)) {
                if (begin >= 0)
                    return {begin, i};
                if (name.compare(ASection, Qt::CaseInsensitive) == 0)
                    begin = i + 1;
            }
        }
        // A section that is last in the file runs to its end. For the lines "[A]" and "x=1",
        // SectionRange("A") gives {1, 2}; an absent section gives {-1, -1}.
        return {begin, begin >= 0 ? Lines.size() : -1};
    }

    QString Value(const QString &ASection, const QString &AKey) const
    {
        const auto [begin, end] = SectionRange(ASection);
        // The begin >= 0 test keeps the loop from running for an absent section.
        for (qsizetype i = begin; begin >= 0 && i < end; ++i) {
            QString key, value;
            if (IsKey(Lines[i], &key, &value) && key.compare(AKey, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }

    void SetValue(const QString &ASection, const QString &AKey, const QString &AValue)
    {
        const QString line = AKey + u'=' + AValue;
        auto [begin, end] = SectionRange(ASection);
        if (begin < 0) {
            // A blank line separates a new section from a non-blank last line; an empty file gets
            // no leading blank.
            if (!Lines.isEmpty() && !Lines.last().trimmed().isEmpty())
                Lines.append(QString());
            Lines.append(u'[' + ASection + u']');
            Lines.append(line);
            return;
        }
        // Starting at the header line makes a section with no entries take the key right after its
        // header.
        qsizetype lastEntry = begin - 1;
        for (qsizetype i = begin; i < end; ++i) {
            QString key;
            if (IsKey(Lines[i], &key, nullptr)) {
                if (key.compare(AKey, Qt::CaseInsensitive) == 0) {
                    Lines[i] = line;
                    return;
                }
                lastEntry = i;
            }
        }
        // New keys go after the last entry rather than at the section's end, so blank lines and
        // comments that close the section stay below. Example: in "[RDW]", "a=1", "", "; x",
        // adding b puts "b=..." at index 2.
        Lines.insert(lastEntry + 1, line);
    }
};

}

bool QuenloraStrToBool(const QString &AText, bool *AOk)
{
    const QString t = AText.trimmed();
    bool ok = false;
    bool result = false;
    if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t.compare(u"t", Qt::CaseInsensitive) == 0) {
        ok = true;
        result = true;
    } else if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t.compare(u"f", Qt::CaseInsensitive) == 0) {
        ok = true;
    } else {
        // An integer text decides by zero: "-1" and "5" are true, "0" is false, and "", "yes" or
        // "1.0" fail the parse.
        const qint64 n = t.toLongLong(&ok);
        result = ok && n != 0;
    }
    if (AOk)
        *AOk = ok;
    // A failed parse also returns false, so callers that ignore AOk see false.
    return ok && result;
}

std::shared_ptr<iModelConfiguracao> TModelConfiguracao::New()
{
    return std::make_shared<TModelConfiguracao>(QuenloraPaths::ConfigFilePath());
}

std::shared_ptr<iModelConfiguracao> TModelConfiguracao::New(const QString &AFilePath)
{
    return std::make_shared<TModelConfiguracao>(AFilePath);
}

// The params object gets this object as its owner; the cipher uses the key chosen by
// TModelCriptografia::New.
TModelConfiguracao::TModelConfiguracao(const QString &AFilePath)
    : FPath(AFilePath)
    , FParams(std::make_unique<TModelConfiguracaoParams>(this))
    , FCripto(TModelCriptografia::New())
{
}

TModelConfiguracao::~TModelConfiguracao() = default;

bool TModelConfiguracao::VerificaConfig()
{
    // Only existence is checked, so an empty or unreadable file still counts.
    return QFile::exists(FPath);
}

bool TModelConfiguracao::VerificaPooler()
{
    bool exists = false;
    const TIniLines ini = TIniLines::Read(FPath, &exists);
    if (!exists || ini.Value(RDW, QStringLiteral("PoolerName")).isEmpty())
        return false;
    // User and password belong to basic authentication only: a service run
    // without authentication or with a token needs neither.
    const QString auth = ini.Value(RDW, QStringLiteral("AuthOptions"));
    const bool basica = auth.isEmpty() || auth.compare(QStringLiteral("rdwAOBasic"), Qt::CaseInsensitive) == 0;
    // Example: AuthOptions "rdwAOToken" with PoolerName set passes without credentials. An empty
    // AuthOptions counts as basic and needs both UserName and Password.
    return !basica
        || (!ini.Value(RDW, QStringLiteral("UserName")).isEmpty() && !ini.Value(RDW, QStringLiteral("Password")).isEmpty());
}

iModelConfiguracaoParams &TModelConfiguracao::Params()
{
    return *FParams;
}

iModelConfiguracao &TModelConfiguracao::Carregar()
{
    bool exists = false;
    const TIniLines ini = TIniLines::Read(FPath, &exists);
    // Missing keys read as empty texts, so a missing file leaves every setting empty.
    auto rdw = [&](const char16_t *AKey) { return ini.Value(RDW, QString::fromUtf16(AKey)); };
    auto &p = *FParams;
    p.AuthOptions(rdw(u"AuthOptions"))
        .Compression(rdw(u"Compression"))
        .Encoding(rdw(u"Encoding"))
        .GrantCodeEvent(rdw(u"GrantCodeEvent"))
        .GrantTokenEvent(rdw(u"GrantTokenEvent"))
        .Key(rdw(u"Key"))
        .Password(FCripto->Decryption(rdw(u"Password")))
        .PoolerName(rdw(u"PoolerName"))
        .PoolerPort(rdw(u"PoolerPort"))
        .PoolerService(rdw(u"PoolerService"))
        .Token(rdw(u"Token"))
        .TokenType(rdw(u"TokenType"))
        .TokenEvent(rdw(u"TokenEvent"))
        .TokenRequestType(rdw(u"TokenRequestType"))
        .UserName(rdw(u"UserName"))
        .UserNameLogin(ini.Value(LOGIN, QStringLiteral("UserName")));
    // Whatever fails later (a refused connection, a server error) must not
    // carry these into the log or a dialog.
    TModelUtilsLog::RegisterSecret(p.Password());
    TModelUtilsLog::RegisterSecret(p.Key());
    TModelUtilsLog::RegisterSecret(p.Token());
    bool ok = false;
    const bool remember = QuenloraStrToBool(ini.Value(LOGIN, QStringLiteral("LembrarLogin")), &ok);
    // Stored only as "-1" or "0": "True", "T" and nonzero integers give "-1", and anything that
    // does not parse gives "0".
    p.LembrarLogin(ok && remember ? QStringLiteral("-1") : QStringLiteral("0"));
    return *this;
}

iModelConfiguracao &TModelConfiguracao::Salvar()
{
    const auto &p = *FParams;
    bool ok = false;
    // Normalised the same way as in Carregar, so the file only ever holds "-1" or "0".
    const bool remember = QuenloraStrToBool(p.LembrarLogin(), &ok);
    // When the file lacks these keys, they are appended in this list's order; keys already in the
    // file stay where they are.
    const QList<std::tuple<QString, QString, QString>> entries = {
        {RDW, QStringLiteral("AuthOptions"), p.AuthOptions()},
        {RDW, QStringLiteral("Compression"), p.Compression()},
        {RDW, QStringLiteral("Encoding"), p.Encoding()},
        {RDW, QStringLiteral("GrantCodeEvent"), p.GrantCodeEvent()},
        {RDW, QStringLiteral("GrantTokenEvent"), p.GrantTokenEvent()},
        {RDW, QStringLiteral("Key"), p.Key()},
        {RDW, QStringLiteral("Password"), FCripto->Cryptography(p.Password())},
        {RDW, QStringLiteral("PoolerName"), p.PoolerName()},
        {RDW, QStringLiteral("PoolerPort"), p.PoolerPort()},
        {RDW, QStringLiteral("PoolerService"), p.PoolerService()},
        {RDW, QStringLiteral("Token"), p.Token()},
        {RDW, QStringLiteral("TokenType"), p.TokenType()},
        {RDW, QStringLiteral("TokenEvent"), p.TokenEvent()},
        {RDW, QStringLiteral("TokenRequestType"), p.TokenRequestType()},
        {RDW, QStringLiteral("UserName"), p.UserName()},
        {LOGIN, QStringLiteral("UserName"), p.UserNameLogin()},
        {LOGIN, QStringLiteral("LembrarLogin"), ok && remember ? QStringLiteral("-1") : QStringLiteral("0")},
    };
    // All values are checked before the file is read or opened, so a line break in any value
    // leaves the file untouched. Written out, such a break would split the value into a second
    // line.
    for (const auto &[section, key, value] : entries) {
        if (value.contains(u'\n') || value.contains(u'\r'))
            QUENLORA_RAISE(QStringLiteral("Erro ao salvar as configurações. O valor de \"")
                           + key + QStringLiteral("\" não pode ter quebra de linha."));
    }
    bool exists = false;
    // Reading the file again here keeps edits made to it since Carregar, and any keys this class
    // does not write.
    TIniLines ini = TIniLines::Read(FPath, &exists);
    for (const auto &[section, key, value] : entries)
        ini.SetValue(section, key, value);

    // QSaveFile writes a temporary file and replaces FPath only on commit, so a failed write keeps
    // the previous file.
    QSaveFile file(FPath);
    if (!file.open(QIODevice::WriteOnly))
        QUENLORA_RAISE(QStringLiteral("Erro ao salvar as configurações. ") + file.errorString());
    // The file is written as UTF-8 with LF endings and no BOM, whatever encoding it was read in.
    const QByteArray bytes = (ini.Lines.join(u'\n') + u'\n').toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        QUENLORA_RAISE(QStringLiteral("Erro ao salvar as configurações. ") + file.errorString());
    return *this;
}
