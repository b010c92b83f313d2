/*
 * Provides the main function of core tests. It sets pt_BR as the default locale before the
 * application object exists, and turns on 96 DPI. It then installs a handler that echoes every Qt
 * message to stderr and fails the current test on any warning, critical or fatal message.
 */
#pragma once

#include <QLocale>
#include <QTest>

#include <QString>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

// Every client test runs in pt_BR and fails on an unexpected warning.
inline void QuenloraStrictMessages(QtMsgType AType, const QMessageLogContext &, const QString &AMessage)
{
    // The message is converted once, so stderr and the failure text carry the same bytes.
    const QByteArray text = AMessage.toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    if (AType == QtWarningMsg || AType == QtCriticalMsg || AType == QtFatalMsg) {
        // QTest::ignoreMessage still works: it filters before the handler.
        QTest::qFail(text.constData(), __FILE__, __LINE__);
    }
}

// The handler is installed before the test object is built and run.
#define QUENLORA_CORE_TEST_MAIN(TestClass, AppClass)                                                 \
    int main(int argc, char *argv[])                                                                 \
    {                                                                                                \
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));                          \
        AppClass app(argc, argv);                                                                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                     \
        qInstallMessageHandler(QuenloraStrictMessages);                                              \
        TestClass tc;                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                   \
        return QTest::qExec(&tc, argc, argv);                                                        \
    }
