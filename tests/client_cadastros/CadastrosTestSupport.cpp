#include "CadastrosTestSupport.h"
#include "QuenloraTestStack.h"
#include "model/config/ConfigPaths.h"
#include "model/config/TModelCriptografia.h"
#include "view/pesquisa/TViewPesquisa.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace CadastrosTest {

namespace {

void Estrito(QtMsgType AType, const QMessageLogContext &, const QString &AMessage)
{
    const QByteArray text = AMessage.toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    // Chatter of the offscreen platform, not a fault of the windows.
    if (AMessage.contains(u"propagateSizeHints"_s) || AMessage.contains(u"XDG_RUNTIME_DIR"_s)
        || AMessage.contains(u"This plugin does not support"_s))
        return;
    if (AType == QtWarningMsg || AType == QtCriticalMsg || AType == QtFatalMsg)
        QTest::qFail(text.constData(), __FILE__, __LINE__);
}

} // namespace

void Preparar()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    qInstallMessageHandler(Estrito);
}

TGravador &Gravador()
{
    static TGravador gravador;
    return gravador;
}

QStringList TGravador::Corpos()
{
    QStringList corpos;
    for (const auto &m : std::as_const(Mensagens))
        corpos.append(m.Body);
    Mensagens.clear();
    return corpos;
}

void Iniciar()
{
    static QTemporaryDir pasta;
    auto &stack = QuenloraTestStack::instance();
    stack.resetDatabase();
    QuenloraPaths::SetConfigDir(pasta.path());
    if (!stack.writeAppConfig(pasta.filePath(u"appConfig.ini"_s),
                              TModelCriptografia::New()->Cryptography(stack.password())))
        qFatal("could not write appConfig.ini for the test service");
    TQuenloraMessenger::SetShowProc([](const TQuenloraMessage &AMessage) {
        Gravador().Mensagens.append(AMessage);
        return AMessage.Type == TyQuestion ? Gravador().Resposta : true;
    });
}

void RecarregarBanco()
{
    QuenloraTestStack::instance().resetDatabase();
}

QString Escalar(const QString &ASql)
{
    return QuenloraTestStack::instance().scalar(ASql);
}

QString Linhas(const QString &ASql)
{
    return QuenloraTestStack::instance().execSql(ASql);
}

void Executar(const QString &ASql)
{
    bool ok = false;
    QuenloraTestStack::instance().execSql(ASql, &ok);
    if (!ok)
        qFatal("test SQL failed: %s", qPrintable(ASql));
}

void Clicar(QWidget *AJanela, const QString &AAcao)
{
    auto *acao = AJanela->findChild<QAction *>(AAcao);
    QVERIFY2(acao, qPrintable(AAcao));
    for (auto *botao : AJanela->findChildren<QToolButton *>()) {
        if (botao->defaultAction() == acao && botao->isVisibleTo(AJanela)) {
            QVERIFY2(botao->isEnabled(), qPrintable(AAcao + u" is disabled"_s));
            QTest::mouseClick(botao, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(u"no button for "_s + AAcao));
}

namespace {
// QTest::keyClicks takes Latin-1 letters only; accented ones are sent as the
// text of a key event, as an input method would.
void Teclar(QWidget *AControle, const QString &ATexto)
{
    for (const QChar c : ATexto) {
        if (c.unicode() < 128)
            QTest::keyClick(AControle, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, AControle, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
} // namespace

void Digitar(QWidget *AControle, const QString &ATexto)
{
    QVERIFY(AControle);
    AControle->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(AControle)) {
        edit->selectAll();
        if (!edit->text().isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        Teclar(edit, ATexto);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(AControle)) {
        memo->selectAll();
        if (!memo->toPlainText().isEmpty())
            QTest::keyClick(memo, Qt::Key_Delete);
        Teclar(memo, ATexto);
    } else {
        QFAIL("not a text control");
    }
}

void EscolherNaPesquisa(const std::function<void()> &AAbrir, const QString &ATexto)
{
    bool aberto = false;
    // The dialog is modal: it is driven from inside its own event loop, as
    // soon as it is up.
    QTimer vigia;
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, qApp, [&] {
        auto *dialogo = qobject_cast<TViewPesquisa *>(QApplication::activeModalWidget());
        if (!dialogo || !dialogo->isVisible())
            return;
        vigia.stop();
        aberto = true;
        dialogo->edtPesquisa()->setText(ATexto);
        QTest::keyClick(dialogo->edtPesquisa(), Qt::Key_Return);
        QTest::keyClick(dialogo->ListView(), Qt::Key_Return);
        if (dialogo->isVisible())
            dialogo->reject();
    });
    vigia.start();
    AAbrir();
    vigia.stop();
    QVERIFY2(aberto, "the search dialog did not open");
}

QWidget *BotaoPorHint(QWidget *AJanela, const QString &AHint)
{
    for (auto *botao : AJanela->findChildren<QToolButton *>())
        if (botao->toolTip() == AHint)
            return botao;
    return nullptr;
}

} // namespace CadastrosTest
