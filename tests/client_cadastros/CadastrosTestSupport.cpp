#include "CadastrosTestSupport.h"
#include "view/pesquisa/TViewPesquisa.h"
#include "view/template/TViewTemplate.h"

#include <QPointer>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace CadastrosTest {

void Iniciar()
{
    IniciarServico();
    InstalarGravador();
}

void Clicar(QWidget *AJanela, const QString &AAcao)
{
    auto *acao = AJanela->findChild<QAction *>(AAcao);
    QVERIFY2(acao, qPrintable(AAcao));
    for (auto *botao : AJanela->findChildren<QToolButton *>()) {
        if (botao->defaultAction() == acao && botao->isVisibleTo(AJanela)) {
            QVERIFY2(botao->isEnabled(), qPrintable(AAcao + u" is disabled"_s));
            // A save or delete ends in the background: the next step waits
            // for it, as the user waits for the busy cursor to go.
            QList<QPointer<TViewTemplate>> janelas;
            for (QWidget *w = botao; w; w = w->parentWidget())
                if (auto *janela = qobject_cast<TViewTemplate *>(w))
                    janelas.append(janela);
            QTest::mouseClick(botao, Qt::LeftButton);
            for (const QPointer<TViewTemplate> &janela : std::as_const(janelas))
                QTRY_VERIFY_WITH_TIMEOUT(!janela || !janela->Gravando(), 60000);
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
