// Sign-in, sessions and the database roles, against the real service and a
// database with the grants the installation gives.

#include "Cipher.h"
#include "PoolerHttpClient.h"
#include "QuenloraTestStack.h"
#include "SignIn.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Joins a resource and an operation into an endpoint path, for example path("session", "login")
// gives "/api/v1/session/quenlora/login".
QString path(const QString &what, const QString &op)
{
    return QStringLiteral("/api/v1/%1/quenlora/%2").arg(what, op);
}

// Wraps one statement in the {"sql": ...} body that the pooler open and execute endpoints take;
// requestIdBelongsToUserAndBody adds its requestId to this same object.
QJsonObject stmt(const QString &sql)
{
    return QJsonObject{{QStringLiteral("sql"), sql}};
}

} // namespace

// Each slot runs against the shared stack and the users made in initTestCase. Later slots rely on
// earlier ones leaving user 50 able to sign in with "op-senha".
class TestPoolerSessions : public QObject {
    Q_OBJECT

    QuenloraTestStack &stack() { return QuenloraTestStack::instance(); }

    // A client with the machine's credentials and the given session.
    std::unique_ptr<PoolerHttpClient> client(const QByteArray &session)
    {
        // Every call builds a fresh client owned by the caller. The machine's basic credentials
        // are always set, because without them even a sign-in gets 401.
        auto c = std::make_unique<PoolerHttpClient>(stack().host(), stack().port());
        c->setBasic(stack().user(), stack().password());
        c->setSession(session);
        return c;
    }

    PoolerHttpReply signIn(const QString &user, const QString &password)
    {
        // Sign-in goes out with an empty session, so only the machine's credentials stand behind
        // it.
        return client({})->post(path(QStringLiteral("session"), QStringLiteral("login")),
                               QJsonObject{{QStringLiteral("user"), user}, {QStringLiteral("password"), password}});
    }

    QByteArray tokenOf(const QString &user, const QString &password)
    {
        const PoolerHttpReply r = signIn(user, password);
        // A failed sign-in only warns. The reply then has no "token", so the result is an empty
        // array, and callers check isEmpty themselves.
        if (r.status != 200)
            qWarning("sign-in of %s: %d %s", qPrintable(user), r.status, r.body.constData());
        // Latin-1 bytes because the token is handed back to setSession as a QByteArray.
        return r.json().value(QStringLiteral("token")).toString().toLatin1();
    }

    // A user with a password in the old enciphered form and these keys.
    void makeUser(int code, const QString &login, const QString &password, const QStringList &keys, int status = 1)
    {
        // Deleting first lets a code be made again on a rerun without a key clash, as with 60 in
        // wrongPasswordsAreThrottled. The values are spliced in with arg, so logins and keys must
        // hold no quote. The chain fills %1 with the code, %2 and %3 with the login and the
        // enciphered password, then %4 with the status.
        stack().execSql(QStringLiteral("DELETE FROM cad_usuarios_permissoes WHERE ID_USUARIO = %1;"
                                       "DELETE FROM cad_usuario WHERE CODIGO = %1;"
                                       "INSERT INTO cad_usuario (CODIGO, USUARIO, SENHA, NOME_COMPLETO, STATUS) "
                                       "VALUES (%1, '%2', '%3', 'Usuário %2', %4)")
                            .arg(code)
                            .arg(login, QuenloraCipher::encipher(password, stack().cipherKey()))
                            .arg(status));
        // One permission row per key. An empty list, as for "inativo" and "alvo", leaves the user
        // with no rows.
        for (const QString &k : keys)
            stack().execSql(
                QStringLiteral("INSERT INTO cad_usuarios_permissoes (ID_USUARIO, ACESSO) VALUES (%1, '%2')").arg(code).arg(k));
    }

private slots:
    void initTestCase()
    {
        // The reset comes first so the users below meet a known database.
        stack().resetDatabase();
        // Code 50 is the userId the sign-in rows and the stamping checks expect. Its single key
        // Cadastro gives the plain operator's rights in whatEachRoleMayWrite.
        makeUser(50, QStringLiteral("operador"), QStringLiteral("op-senha"), {QStringLiteral("Cadastro")});
        // ContasReceber is the key that lets "caixa" write finance rows and nothing else in
        // whatEachRoleMayWrite.
        makeUser(51, QStringLiteral("caixa"), QStringLiteral("cx-senha"), {QStringLiteral("ContasReceber")});
        // Sub_Usuario lets "chefe" write users and permission rows. Code 52 is the stamp checked
        // in whoIsStampedByTheService.
        makeUser(52, QStringLiteral("chefe"), QStringLiteral("ch-senha"), {QStringLiteral("Sub_Usuario")});
        // Status 0 makes the deactivated row, which must get 403 "inactive" even with the right
        // password.
        makeUser(53, QStringLiteral("inativo"), QStringLiteral("in-senha"), {}, 0);
    }

    void machineCredentialAloneGetsNoData()
    {
        // An empty session and an unknown token are both answered 401 with error code "session",
        // even with the machine's credentials.
        for (const QByteArray &session : {QByteArray(), QByteArray("not-a-session")}) {
            const PoolerHttpReply r =
                client(session)->post(path(QStringLiteral("pooler"), QStringLiteral("open")),
                                     stmt(QStringLiteral("select * from cad_bancos")));
            QCOMPARE(r.status, 401);
            QCOMPARE(r.errorCode(), QStringLiteral("session"));
        }
        // Without the machine's credentials not even a sign-in is heard.
        PoolerHttpClient anonymous(stack().host(), stack().port());
        // This client has neither basic credentials nor a session, so even the login endpoint
        // answers 401.
        QCOMPARE(anonymous.post(path(QStringLiteral("session"), QStringLiteral("login")),
                                QJsonObject{{QStringLiteral("user"), QStringLiteral("operador")},
                                            {QStringLiteral("password"), QStringLiteral("op-senha")}})
                     .status,
                 401);
    }

    void signInOutcomes_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // The name matches in any case, but the password must match exactly. An unknown user gets
        // the same 401 "login_failed" as a wrong password, so the two cannot be told apart.
        QTest::newRow("right") << "operador" << "op-senha" << 200 << "";
        QTest::newRow("name in another case") << "OPERADOR" << "op-senha" << 200 << "";
        QTest::newRow("password in another case") << "operador" << "OP-SENHA" << 401 << "login_failed";
        QTest::newRow("unknown user") << "ninguem" << "op-senha" << 401 << "login_failed";
        QTest::newRow("deactivated") << "inativo" << "in-senha" << 403 << "inactive";
    }

    void signInOutcomes()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, code);
        const PoolerHttpReply r = signIn(user, password);
        QCOMPARE(r.status, status);
        // Both 200 rows sign in "operador", which is why the userId must be 50.
        if (status == 200) {
            QCOMPARE(r.json().value(QStringLiteral("userId")).toInt(), 50);
            // The token must be at least 40 characters long.
            QVERIFY(r.json().value(QStringLiteral("token")).toString().size() >= 40);
            // The old enciphered password became a hash at its first use.
            QVERIFY(stack().scalar(QStringLiteral("select SENHA from cad_usuario where CODIGO = 50"))
                        .startsWith(QStringLiteral("pbkdf2-sha256$")));
        } else {
            // The failure rows compare only the error code, not the message.
            QCOMPARE(r.errorCode(), code);
        }
    }

    void tokenKeptOnlyAsHash()
    {
        // The test checks the session table holds the token's SignIn::tokenHash exactly once.
        const QByteArray token = tokenOf(QStringLiteral("operador"), QStringLiteral("op-senha"));
        QVERIFY(!token.isEmpty());
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from pooler_session where TOKEN_HASH = '%1'")
                                    .arg(QString::fromLatin1(SignIn::tokenHash(token)))),
                 QStringLiteral("1"));
        // The raw token itself must never appear as a stored value.
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from pooler_session where TOKEN_HASH = '%1'")
                                    .arg(QString::fromLatin1(token))),
                 QStringLiteral("0"));
    }

    void mappingOfTheDocumentIsTheService()
    {
        // The mapping document is read from beside the source tree, so this slot fails if the file
        // moves.
        QFile doc(stack().sourceDir() + QStringLiteral("/../docs/access-control.md"));
        QVERIFY(doc.open(QIODevice::ReadOnly));
        // The pattern only matches a row of exactly one word key and one quenlora_ role, each
        // between single spaces and pipes.
        static const QRegularExpression row(QStringLiteral("^\\| (\\w+) \\| (quenlora_\\w+) \\|$"),
                                            QRegularExpression::MultilineOption);
        int rows = 0;
        for (const QRegularExpressionMatch &m : row.globalMatch(QString::fromUtf8(doc.readAll()))) {
            // Each documented key on its own must map through SignIn::roleFor to the role the
            // document names.
            QCOMPARE(SignIn::roleFor({m.captured(1)}), m.captured(2));
            ++rows;
        }
        // At least ten rows must match, so a change to the table's layout cannot leave the loop
        // empty and pass.
        QVERIFY(rows >= 10);
        // An empty key list falls to quenlora_operador. A list holding Sub_Usuario and Financeiro
        // yields quenlora_gestor.
        QCOMPARE(SignIn::roleFor({}), QStringLiteral("quenlora_operador"));
        QCOMPARE(SignIn::roleFor({QStringLiteral("Sub_Usuario"), QStringLiteral("Financeiro")}),
                 QStringLiteral("quenlora_gestor"));
    }

    void whatEachRoleMayWrite_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("check");
        QTest::addColumn<bool>("allowed");
        // Every statement writes the marker 'TESTE-PAPEL'. Its check counts that marker, so an
        // allowed row ends at 1 and a refused row stays at 0.
        const QString finance = QStringLiteral(
            "insert into finan_transacoes (DESCRICAO, ID_USUARIO) values ('TESTE-PAPEL', 1)");
        const QString financeCheck = QStringLiteral("select count(*) from finan_transacoes where DESCRICAO = 'TESTE-PAPEL'");
        const QString permission = QStringLiteral(
            "insert into cad_usuarios_permissoes (ID_USUARIO, ACESSO) values (50, 'TESTE-PAPEL')");
        const QString permissionCheck = QStringLiteral(
            "select count(*) from cad_usuarios_permissoes where ACESSO = 'TESTE-PAPEL'");
        const QString rename = QStringLiteral("update cad_usuario set NOME_COMPLETO = 'TESTE-PAPEL' where CODIGO = 50");
        const QString renameCheck = QStringLiteral("select count(*) from cad_usuario where NOME_COMPLETO = 'TESTE-PAPEL'");
        QTest::newRow("operador, finance") << "operador" << "op-senha" << finance << financeCheck << false;
        QTest::newRow("operador, permission rows") << "operador" << "op-senha" << permission << permissionCheck << false;
        QTest::newRow("operador, users") << "operador" << "op-senha" << rename << renameCheck << false;
        QTest::newRow("finance, finance") << "caixa" << "cx-senha" << finance << financeCheck << true;
        QTest::newRow("finance, users") << "caixa" << "cx-senha" << rename << renameCheck << false;
        QTest::newRow("users admin, finance") << "chefe" << "ch-senha" << finance << financeCheck << false;
        QTest::newRow("users admin, permission rows") << "chefe" << "ch-senha" << permission << permissionCheck << true;
        QTest::newRow("users admin, users") << "chefe" << "ch-senha" << rename << renameCheck << true;
    }

    void whatEachRoleMayWrite()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, sql);
        QFETCH(QString, check);
        QFETCH(bool, allowed);
        // The cleanup runs before each row so a write left by an earlier allowed row cannot make a
        // refused row's count 1. It puts back the name makeUser gave user 50.
        stack().execSql(QStringLiteral("delete from finan_transacoes where DESCRICAO = 'TESTE-PAPEL';"
                                       "delete from cad_usuarios_permissoes where ACESSO = 'TESTE-PAPEL';"
                                       "update cad_usuario set NOME_COMPLETO = 'Usuário operador' where CODIGO = 50"));
        // Each row signs in afresh, so the session carries that user's role.
        const QByteArray token = tokenOf(user, password);
        QVERIFY(!token.isEmpty());
        const PoolerHttpReply r = client(token)->post(path(QStringLiteral("pooler"), QStringLiteral("execute")), stmt(sql));
        if (allowed) {
            QCOMPARE(r.status, 200);
            QCOMPARE(stack().scalar(check), QStringLiteral("1"));
        } else {
            QCOMPARE(r.status, 403);
            QCOMPARE(r.errorCode(), QStringLiteral("forbidden"));
            // The refusal message must start with the fixed Portuguese prefix. The whole message
            // is printed if it does not.
            QVERIFY2(r.errorMessage().startsWith(QStringLiteral("Você não tem permissão para ")),
                     qPrintable(r.errorMessage()));
            // After a refusal the check proves nothing was written.
            QCOMPARE(stack().scalar(check), QStringLiteral("0"));
        }
    }

    void nobodyReadsThePassword()
    {
        // The administrator holds every right there is.
        auto admin = client(stack().sessionToken().toLatin1());
        // A direct read of SENHA, a star select and a star select over the row history are all
        // refused with 403, even for the administrator.
        for (const QString &sql : {QStringLiteral("select SENHA from cad_usuario"), QStringLiteral("select * from cad_usuario"),
                                   QStringLiteral("select * from cad_usuario for system_time all")}) {
            const PoolerHttpReply r = admin->post(path(QStringLiteral("pooler"), QStringLiteral("open")), stmt(sql));
            QCOMPARE(r.status, 403);
        }
        // The rest of the users' rows and their history stay readable.
        const PoolerHttpReply history = admin->post(
            path(QStringLiteral("pooler"), QStringLiteral("open")),
            stmt(QStringLiteral("select t.CODIGO, t.USUARIO, t.ROW_START, t.ROW_END, u.NOME_COMPLETO from cad_usuario "
                                "for system_time all t left join cad_usuario u on u.CODIGO = t.ID_USUARIO")));
        // Other columns, history columns and a self-join on cad_usuario stay readable when SENHA
        // is not named.
        QCOMPARE(history.status, 200);
        // The apply endpoint updates FUNCAO of user 50 and asks for the changed rows back. The
        // returned rows must carry neither the password column nor a pbkdf2 value.
        const PoolerHttpReply saved = admin->post(
            path(QStringLiteral("pooler"), QStringLiteral("apply")),
            QJsonObject{{QStringLiteral("table"), QStringLiteral("cad_usuario")},
                        {QStringLiteral("keyField"), QStringLiteral("CODIGO")},
                        {QStringLiteral("returnRows"), true},
                        {QStringLiteral("changes"),
                         QJsonArray{QJsonObject{{QStringLiteral("op"), QStringLiteral("update")},
                                                {QStringLiteral("key"), 50},
                                                {QStringLiteral("values"),
                                                 QJsonObject{{QStringLiteral("FUNCAO"), QStringLiteral("Analista")}}}}}}});
        QVERIFY2(saved.status == 200, saved.body.constData());
        QVERIFY(!saved.body.contains("SENHA"));
        QVERIFY(!saved.body.contains("pbkdf2"));
        // Nor can anybody write it.
        const PoolerHttpReply write = admin->post(path(QStringLiteral("pooler"), QStringLiteral("execute")),
                                                 stmt(QStringLiteral("update cad_usuario set SENHA = 'x' where CODIGO = 50")));
        // An update of SENHA through the service is refused the same way.
        QCOMPARE(write.status, 403);
    }

    void sessionsEnd()
    {
        // Log-off.
        QByteArray token = tokenOf(QStringLiteral("operador"), QStringLiteral("op-senha"));
        // Each probe makes a cheap read through a fresh client with the given token: 200 while the
        // session lives, 401 after it ends.
        auto open = [&](const QByteArray &t) {
            return client(t)->post(path(QStringLiteral("pooler"), QStringLiteral("open")),
                                  stmt(QStringLiteral("select 1 from cad_bancos limit 1")));
        };
        QCOMPARE(open(token).status, 200);
        // Logout takes an empty body and ends the session that sends it.
        QCOMPARE(client(token)->post(path(QStringLiteral("session"), QStringLiteral("logout")), {}).status, 200);
        QCOMPARE(open(token).status, 401);

        // Idle and absolute expiry.
        token = tokenOf(QStringLiteral("operador"), QStringLiteral("op-senha"));
        const QString hash = QString::fromLatin1(SignIn::tokenHash(token));
        // Pushing LAST_SEEN nine hours back tests the idle limit. The later CREATED_AT push of 25
        // hours tests the absolute limit. The test only shows that both ages are past those
        // limits.
        stack().execSql(QStringLiteral("update pooler_session set LAST_SEEN = NOW() - INTERVAL 9 HOUR where TOKEN_HASH = '%1'").arg(hash));
        // A session ended in the database, not through this service, ends
        // here within the two seconds the service trusts a session it found.
        QTRY_COMPARE_WITH_TIMEOUT(open(token).status, 401, 5000);
        // A new token is needed because the previous one has just ended.
        token = tokenOf(QStringLiteral("operador"), QStringLiteral("op-senha"));
        stack().execSql(QStringLiteral("update pooler_session set CREATED_AT = NOW() - INTERVAL 25 HOUR where TOKEN_HASH = '%1'")
                            .arg(QString::fromLatin1(SignIn::tokenHash(token))));
        // QTRY retries for up to 5000 ms, which covers the two seconds a found session is trusted.
        QTRY_COMPARE_WITH_TIMEOUT(open(token).status, 401, 5000);

        // A password change ends the user's other sessions, not the one
        // that made it.
        const QByteArray other = tokenOf(QStringLiteral("operador"), QStringLiteral("op-senha"));
        // Two live sessions of the same user. "token" makes the change and "other" must be ended
        // by it.
        token = tokenOf(QStringLiteral("operador"), QStringLiteral("op-senha"));
        const PoolerHttpReply wrong = client(token)->post(
            path(QStringLiteral("session"), QStringLiteral("password")),
            QJsonObject{{QStringLiteral("current"), QStringLiteral("errada")}, {QStringLiteral("new"), QStringLiteral("nova")}});
        // A wrong current password is refused with 403 and a fixed message. The session stays
        // usable for the next call.
        QCOMPARE(wrong.status, 403);
        QCOMPARE(wrong.errorMessage(), QStringLiteral("Senha atual incorreta!"));
        QCOMPARE(client(token)->post(path(QStringLiteral("session"), QStringLiteral("password")),
                           QJsonObject{{QStringLiteral("current"), QStringLiteral("op-senha")},
                                       {QStringLiteral("new"), QStringLiteral("nova-senha")}})
                     .status,
                 200);
        // Only the other session ends. The one that changed the password keeps working, the old
        // password fails, and the new one signs in.
        QCOMPARE(open(other).status, 401);
        QCOMPARE(open(token).status, 200);
        QCOMPARE(signIn(QStringLiteral("operador"), QStringLiteral("op-senha")).status, 401);
        QVERIFY(!tokenOf(QStringLiteral("operador"), QStringLiteral("nova-senha")).isEmpty());

        // Deactivation, whoever makes it.
        stack().execSql(QStringLiteral("update cad_usuario set STATUS = 0 where CODIGO = 50"));
        // A deactivation written straight into the database ends the live session within the same
        // retry window.
        QTRY_COMPARE_WITH_TIMEOUT(open(token).status, 401, 5000);
        // The status comes back and SENHA is set to the old enciphered form of "op-senha", so
        // later slots sign in as before. That write goes through execSql, not the service that
        // refuses it.
        stack().execSql(QStringLiteral("update cad_usuario set STATUS = 1, SENHA = '%1' where CODIGO = 50")
                            .arg(QuenloraCipher::encipher(QStringLiteral("op-senha"), stack().cipherKey())));
    }

    void requestIdBelongsToUserAndBody()
    {
        const QByteArray mine = tokenOf(QStringLiteral("operador"), QStringLiteral("op-senha"));
        const QByteArray theirs = tokenOf(QStringLiteral("chefe"), QStringLiteral("ch-senha"));
        // Every insert carries the same requestId, "id-dono-0001". Only the token and the
        // DESCRICAO vary.
        auto insert = [&](const QByteArray &token, const QString &name) {
            QJsonObject body = stmt(QStringLiteral("insert into cad_matriz set DESCRICAO = '%1'").arg(name));
            body.insert(QStringLiteral("requestId"), QStringLiteral("id-dono-0001"));
            return client(token)->post(path(QStringLiteral("pooler"), QStringLiteral("execute")), body);
        };
        // The first call runs the insert and records the answer under the requestId.
        QCOMPARE(insert(mine, QStringLiteral("ID-A")).status, 200);
        QCOMPARE(insert(mine, QStringLiteral("ID-A")).status, 200); // a retry: answered from the record
        // The same id from another user gets 409. So does the same user with a different body.
        QCOMPARE(insert(theirs, QStringLiteral("ID-A")).status, 409);
        QCOMPARE(insert(mine, QStringLiteral("ID-B")).status, 409);
        // 'ID-_' matches both ID-A and ID-B, so the count of 1 proves that neither the retry nor
        // the conflicts inserted anything.
        QCOMPARE(stack().scalar(QStringLiteral("select count(*) from cad_matriz where DESCRICAO like 'ID-_'")),
                 QStringLiteral("1"));
    }

    void whoIsStampedByTheService()
    {
        const QByteArray token = tokenOf(QStringLiteral("operador"), QStringLiteral("op-senha"));
        // One client serves both statements of user 50.
        auto c = client(token);
        // The client claims to be the administrator (1): the row says 50.
        QCOMPARE(c->post(path(QStringLiteral("pooler"), QStringLiteral("execute")),
                        stmt(QStringLiteral("insert into cad_matriz (DESCRICAO, ID_USUARIO) values ('QUEM-1', 1)")))
                     .status,
                 200);
        // The insert named ID_USUARIO 1, yet the stored value is 50, the signed-in user.
        QCOMPARE(stack().scalar(QStringLiteral("select ID_USUARIO from cad_matriz where DESCRICAO = 'QUEM-1'")),
                 QStringLiteral("50"));
        // An update that sets ID_USUARIO to 1 is stamped as 50 too. "banco = banco" leaves the
        // rest of the row unchanged.
        QCOMPARE(c->post(path(QStringLiteral("pooler"), QStringLiteral("execute")),
                        stmt(QStringLiteral("update cad_bancos set ID_USUARIO = 1, banco = banco where CODIGO = 1")))
                     .status,
                 200);
        QCOMPARE(stack().scalar(QStringLiteral("select ID_USUARIO from cad_bancos where CODIGO = 1")), QStringLiteral("50"));
        // Another user on the same pooled connection is stamped as itself.
        const QByteArray other = tokenOf(QStringLiteral("chefe"), QStringLiteral("ch-senha"));
        // chefe's insert names no ID_USUARIO and still gets 52.
        QCOMPARE(client(other)->post(path(QStringLiteral("pooler"), QStringLiteral("execute")),
                           stmt(QStringLiteral("insert into cad_matriz (DESCRICAO) values ('QUEM-2')")))
                     .status,
                 200);
        QCOMPARE(stack().scalar(QStringLiteral("select ID_USUARIO from cad_matriz where DESCRICAO = 'QUEM-2'")),
                 QStringLiteral("52"));
    }

    void scannerRefusesTheServiceVariable()
    {
        // Even the administrator's session is refused these statements.
        auto admin = client(stack().sessionToken().toLatin1());
        // The service's tables are read with the account's own rights, which
        // every role keeps: recorded answers hold other users' rows.
        for (const QString &sql : {QStringLiteral("select @quenlora_usuario := 2"), QStringLiteral("select @`quenlora_usuario`"),
                                   QStringLiteral("select * from pooler_request"),
                                   QStringLiteral("select * from `Pooler_Request`"),
                                   QStringLiteral("select count(*) from quenlora.`pooler_session`"),
                                   QStringLiteral("select TOKEN_HASH from POOLER_SESSION"),
                                   QStringLiteral("update pooler_session set LAST_SEEN = now()")}) {
            const PoolerHttpReply r = admin->post(path(QStringLiteral("pooler"), QStringLiteral("open")), stmt(sql));
            QCOMPARE(r.status, 400);
        }
    }

    void wrongPasswordsAreThrottled()
    {
        // Code 60 has no keys, and makeUser clears any earlier row on a rerun.
        makeUser(60, QStringLiteral("alvo"), QStringLiteral("certa"), {});
        // Five wrong passwords in a row are each plain 401s.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(signIn(QStringLiteral("alvo"), QStringLiteral("errada")).status, 401);
        // Even the right password waits now.
        const PoolerHttpReply r = signIn(QStringLiteral("ALVO"), QStringLiteral("certa"));
        // The next try is throttled with 429 "throttled" and a message containing "Aguarde", even
        // with the right password. It gives the name in upper case, and the hold still applies.
        QCOMPARE(r.status, 429);
        QCOMPARE(r.errorCode(), QStringLiteral("throttled"));
        QVERIFY(r.errorMessage().contains(QStringLiteral("Aguarde")));
        // Another name is not held up.
        QCOMPARE(signIn(QStringLiteral("caixa"), QStringLiteral("cx-senha")).status, 200);
    }
};

// The test runs without a GUI application. Qt runs the private slots in declaration order, which
// the restores at the end of sessionsEnd depend on.
QTEST_GUILESS_MAIN(TestPoolerSessions)
#include "tst_pooler_sessions.moc"
