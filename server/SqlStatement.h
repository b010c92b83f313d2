#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>

// One SQL statement with named parameters (":name"), split into literal text
// and parameter slots. The scanner skips quoted texts ('…', "…", `…`, with
// backslash escapes and doubled quotes), comments ("--" before a blank or an
// ASCII control character, #, /* */) and "::", as MariaDB does.
// A statement holds exactly one statement: text after a top-level ';' other
// than blanks and comments is refused.
class SqlStatement {
public:
    // Throws ServiceError (400) for an empty or stacked statement.
    explicit SqlStatement(const QString &sql);

    // Parameter names in order of appearance, as written.
    QStringList parameterNames() const;

    // The first word of the statement, upper case ("SELECT", "INSERT"…).
    QString firstKeyword() const { return FFirstKeyword; }

    // Statements that would change the session or the transaction of a
    // pooled connection shared by every client (transaction control, SET,
    // USE, LOCK, …), or that commit implicitly (DDL) when atomic is set.
    bool changesSession() const;
    bool commitsImplicitly() const;

    // Whether the statement may leave something on its connection that
    // the session tracker does not report (user variables, named locks,
    // temporary tables, dynamic SQL, anything but a plain statement): the
    // connection is then reset after the request, whatever it reported.
    bool touchesSession() const { return FTouchesSession; }

    // The statement's text with every parameter replaced by the literal that
    // render() gives for its value. Names match params' keys without regard
    // to case. Throws ServiceError (400) for a missing parameter or a value
    // that is neither text, number, boolean nor null.
    using Renderer = std::function<QByteArray(const QJsonValue &)>;
    QByteArray bind(const QJsonObject &params, const Renderer &render) const;

private:
    struct Piece {
        bool isParam = false;
        QString text; // literal text, or the parameter's name
        // Worked out once here rather than on every bind(): the literal as
        // UTF-8, or the name in lower case.
        QByteArray utf8;
        QString key;
    };
    QList<Piece> FPieces;
    QString FFirstKeyword;
    bool FTouchesSession = false;
};
