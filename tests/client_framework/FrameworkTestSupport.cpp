/*
 * Connects the framework tests to the shared QuenloraTestStack. It gives them a temporary config
 * folder holding an appConfig.ini that carries the stack's password passed through
 * TModelCriptografia, and SQL helpers that go straight to the database. A messenger hook logs
 * every message into one static recorder.
 */
#include "FrameworkTestSupport.h"
#include "QuenloraTestStack.h"
#include "model/config/ConfigPaths.h"
#include "model/config/TModelCriptografia.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace FrameworkTest {

void IniciarServico()
{
    // Static, so the folder and its appConfig.ini last until the program exits, and every call
    // writes to the same path.
    static QTemporaryDir pasta;
    auto &stack = QuenloraTestStack::instance();
    stack.resetDatabase();
    QuenloraPaths::SetConfigDir(pasta.path());
    const bool escrito = stack.writeAppConfig(pasta.filePath(u"appConfig.ini"_s),
                                              TModelCriptografia::New()->Cryptography(stack.password()));
    if (!escrito)
        qFatal("could not write appConfig.ini for the test service");
}

void RecarregarBanco()
{
    QuenloraTestStack::instance().resetDatabase();
}

QString Escalar(const QString &ASql)
{
    return QuenloraTestStack::instance().scalar(ASql);
}

void Executar(const QString &ASql)
{
    bool ok = false;
    QuenloraTestStack::instance().execSql(ASql, &ok);
    if (!ok)
        qFatal("test SQL failed: %s", qPrintable(ASql));
}

TGravador &Gravador()
{
    static TGravador gravador;
    return gravador;
}

void InstalarGravador()
{
    TQuenloraMessenger::SetShowProc([](const TQuenloraMessage &AMessage) {
        Gravador().Mensagens.append(AMessage);
        // Only questions take the recorder's answer; every other message type gets true.
        return AMessage.Type == TyQuestion ? Gravador().Resposta : true;
    });
}

void LocalePadrao()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

} // namespace FrameworkTest
