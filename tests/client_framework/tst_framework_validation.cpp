// Field validation: required-field check, CPF and CNPJ check digits, the
// special-character cleaner.

#include "ClientTestSupport.h"
#include "core/ExceptionQuenlora.h"
#include "utils/validation/EAbort.h"
#include "utils/validation/TUtilsFactory.h"
#include "utils/validation/TValidCNPJ.h"
#include "utils/validation/TValidCPF.h"
#include "utils/validation/TValidCaracterEspecial.h"
#include "utils/validation/TValidFilds.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Qt Test cases for the client validation helpers: the CPF and CNPJ check-digit validators, the
// special-character cleaner, the required-field checker and the factory that hands them out. The
// check-digit and cleaner cases are data-driven: each _data table feeds a test that fetches its
// columns. The required-field cases build a parent QWidget, mark controls as required with the Tag
// and Hint properties, and run CheckFilds on that parent. They then check both the EAbort it
// throws and the messages captured by the shared recorder. The recorder is installed once in
// initTestCase and emptied before every test by init, so each message count covers one test alone.
class TestValidation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void cpf_data();
    void cpf();
    void cpfNaoNumerico_data();
    void cpfNaoNumerico();
    void cnpj_data();
    void cnpj();
    void cnpjNaoNumerico_data();
    void cnpjNaoNumerico();

    void caracterEspecial_data();
    void caracterEspecial();

    void camposObrigatorios_data();
    void camposObrigatorios();
    void primeiroCampoVazioApenas();
    void containerAninhadoIgnorado();
    void fabricaDevolveOMesmoValidador();
};

void TestValidation::initTestCase()
{
    ClienteTeste::LocalePadrao();
    ClienteTeste::InstalarGravador();
}

void TestValidation::init()
{
    // Without this, messages left by an earlier failing row would break the exact counts asserted
    // in camposObrigatorios and primeiroCampoVazioApenas.
    ClienteTeste::Gravador().Mensagens.clear();
}

void TestValidation::cpf_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("valido");
    // Under the usual mod-11 rule, 529982247 gives 295 mod 11 = 9, so the first digit is 11-9 = 2.
    // Adding that 2 gives 347 mod 11 = 6, so the second digit is 11-6 = 5, hence "25".
    QTest::newRow("valid") << u"52998224725"_s << true;
    QTest::newRow("another valid") << u"11144477735"_s << true;
    QTest::newRow("last digit changed") << u"52998224726"_s << false;
    QTest::newRow("tenth digit changed") << u"52998224735"_s << false;
    // Repeated digits are not refused on their own: they pass the rule.
    QTest::newRow("repeated digits") << u"11111111111"_s << true;
    // Only the first eleven characters feed the check, so the trailing letters neither fail nor
    // raise.
    QTest::newRow("characters after the eleventh ignored") << u"52998224725XYZ"_s << true;
}

void TestValidation::cpf()
{
    QFETCH(QString, valor);
    QFETCH(bool, valido);
    QCOMPARE(TValidCPF::New()->IsValidCPF(valor), valido);
}

void TestValidation::cpfNaoNumerico_data()
{
    QTest::addColumn<QString>("valor");
    QTest::newRow("formatted") << u"529.982.247-25"_s;
    QTest::newRow("short") << u"5299822"_s;
    QTest::newRow("empty") << QString();
}

// Input the validator cannot read as digits raises ExceptionQuenlora rather than returning false;
// QFAIL turns a plain return into a failure.
void TestValidation::cpfNaoNumerico()
{
    QFETCH(QString, valor);
    try {
        TValidCPF::New()->IsValidCPF(valor);
        QFAIL("a non-digit CPF must raise");
    } catch (const ExceptionQuenlora &e) {
        QVERIFY(e.Mensagem().startsWith(u"CPF inválido. Verifique e tente novamente. Retorno do servidor: "_s));
        QCOMPARE(e.ClassName(), u"TValidCPF"_s);
        // Class and unit names are part of the exception's contract here, not just the message
        // prefix.
        QCOMPARE(e.UnitName(), u"Quenlora.Utils.ValidCPF"_s);
    }
}

void TestValidation::cnpj_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("valido");
    // With weights 5,4,3,2,9,8,7,6,5,4,3,2, the digits 112223330001 sum to 102, and 102 mod 11 =
    // 3, giving 8. With the next weight set starting at 6, the sum is 120, 120 mod 11 = 10, giving
    // 1: hence "81".
    QTest::newRow("valid") << u"11222333000181"_s << true;
    QTest::newRow("another valid") << u"45723174000110"_s << true;
    QTest::newRow("last digit changed") << u"11222333000182"_s << false;
    QTest::newRow("thirteenth digit changed") << u"11222333000191"_s << false;
}

void TestValidation::cnpj()
{
    QFETCH(QString, valor);
    QFETCH(bool, valido);
    QCOMPARE(TValidCNPJ::New()->IsValidCNPJ(valor), valido);
}

void TestValidation::cnpjNaoNumerico_data()
{
    QTest::addColumn<QString>("valor");
    QTest::newRow("formatted") << u"11.222.333/0001-81"_s;
    QTest::newRow("short") << u"112223330001"_s;
}

void TestValidation::cnpjNaoNumerico()
{
    QFETCH(QString, valor);
    try {
        TValidCNPJ::New()->IsValidCNPJ(valor);
        QFAIL("a non-digit CNPJ must raise");
    } catch (const ExceptionQuenlora &e) {
        // Unlike the CPF case, only the message prefix is checked for CNPJ.
        QVERIFY(e.Mensagem().startsWith(u"CNPJ inválido. Verifique e tente novamente. Retorno do servidor: "_s));
    }
}

void TestValidation::caracterEspecial_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<bool>("limite");
    QTest::addColumn<QString>("saida");
    // Removed characters vanish without leaving a space, so "Ação - (teste)!" loses '-', '(', ')'
    // and '!' and keeps both spaces around the dash, giving a double space.
    QTest::newRow("punctuation, accents kept") << u"Ação - (teste)!"_s << false << u"Ação  teste"_s;
    // With the second argument true, accented letters found in the cleaner's table become plain
    // ASCII (ç→c, ã→a, Á→A, á→a).
    QTest::newRow("punctuation, accents replaced") << u"Ação - (teste)!"_s << true << u"Acao  teste"_s;
    QTest::newRow("apostrophe and back slash stay") << u"D'Ávila \\ Sá"_s << true << u"D'Avila \\ Sa"_s;
    // ê is not in that table, so it survives even with replacement on.
    QTest::newRow("letters outside the table stay") << u"Você êxito"_s << true << u"Você êxito"_s;
    QTest::newRow("symbols") << u"a@b#c$d%e&f*g=h{i}j[k]l?m;n:o,p|q~r^s´t`u.v/w"_s << false << u"abcdefghijklmnopqrstuvw"_s;
}

void TestValidation::caracterEspecial()
{
    QFETCH(QString, entrada);
    QFETCH(bool, limite);
    QFETCH(QString, saida);
    QCOMPARE(TValidCaracterEspecial::New()->ChangeCaracterEspecial(entrada, limite), saida);
}

namespace {

QWidget *Obrigatorio(QWidget *AControl, const QString &AHint)
{
    // Tag 2 is what marks a control as required; Hint supplies the field name shown in the message
    // body. The same pointer is returned so a control can be created, marked and kept in one
    // expression.
    AControl->setProperty("Tag", 2);
    AControl->setProperty("Hint", AHint);
    return AControl;
}

} // namespace

void TestValidation::camposObrigatorios_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("preenchido");
    QTest::addColumn<bool>("passa");
    QTest::newRow("edit empty") << u"edit"_s << false << false;
    QTest::newRow("edit filled") << u"edit"_s << true << true;
    QTest::newRow("combo none") << u"combo"_s << false << false;
    // A chosen item passes even when its text is empty.
    QTest::newRow("combo empty item chosen") << u"combo"_s << true << true;
    QTest::newRow("memo empty") << u"memo"_s << false << false;
    QTest::newRow("memo filled") << u"memo"_s << true << true;
    QTest::newRow("date empty mask") << u"date"_s << false << false;
    QTest::newRow("date filled") << u"date"_s << true << true;
    QTest::newRow("time empty mask") << u"time"_s << false << false;
    QTest::newRow("blanks are not empty") << u"blanks"_s << true << true;
}

void TestValidation::camposObrigatorios()
{
    QFETCH(QString, tipo);
    QFETCH(bool, preenchido);
    QFETCH(bool, passa);

    // Every control is a direct child of this stack widget, so it is destroyed with it at the end
    // of each row.
    QWidget area;
    QWidget *controle = nullptr;
    if (tipo == u"edit"_s || tipo == u"blanks"_s) {
        auto *edit = new QLineEdit(&area);
        if (preenchido)
            edit->setText(tipo == u"blanks"_s ? u"   "_s : u"Bradesco"_s);
        controle = edit;
    } else if (tipo == u"combo"_s) {
        auto *combo = new QComboBox(&area);
        // One empty item is added so "chosen" can mean index 0 even though its text is empty,
        // while index -1 means nothing selected.
        combo->addItem(QString());
        combo->setCurrentIndex(preenchido ? 0 : -1);
        controle = combo;
    } else if (tipo == u"memo"_s) {
        auto *memo = new QPlainTextEdit(&area);
        if (preenchido)
            memo->setPlainText(u"texto"_s);
        controle = memo;
    } else if (tipo == u"date"_s) {
        auto *data = new QDateEdit(&area);
        data->setMinimumDate(QDate(1900, 1, 1));
        // A QDateEdit shows its special value text when the date equals the minimum, so setting
        // the minimum date is what presents the empty mask that the checker must treat as empty.
        data->setSpecialValueText(u"__/__/____"_s);
        data->setDate(preenchido ? QDate(2026, 5, 4) : data->minimumDate());
        controle = data;
    } else {
        auto *hora = new QTimeEdit(&area);
        hora->setMinimumTime(QTime(0, 0));
        hora->setSpecialValueText(u"__:__:__"_s);
        // The time is always set to its minimum, so this branch only ever shows the empty mask and
        // ignores preenchido.
        hora->setTime(QTime(0, 0));
        controle = hora;
    }
    Obrigatorio(controle, u"Campo Teste"_s);

    bool abortou = false;
    try {
        TValidFilds::New()->CheckFilds(&area);
    } catch (const EAbort &) {
        abortou = true;
    }
    // EAbort is the only failure signal; any other exception type escapes and errors the test.
    QCOMPARE(!abortou, passa);
    QCOMPARE(ClienteTeste::Gravador().Mensagens.size(), passa ? 0 : 1);
    if (!passa) {
        const auto &mensagem = ClienteTeste::Gravador().Mensagens.first();
        QCOMPARE(mensagem.Title, u"Sistema"_s);
        QCOMPARE(mensagem.Question, u"Campos obrigatórios."_s);
        QCOMPARE(mensagem.Body, u"O campo, Campo Teste, precisa ser preenchido!"_s);
        QCOMPARE(mensagem.Icon, TiError);
        QCOMPARE(mensagem.Type, TyOK);
    }
}

void TestValidation::primeiroCampoVazioApenas()
{
    QWidget area;
    // The unmarked edit comes first and has text, so it shows that controls without Tag are
    // skipped rather than stopping the scan.
    new QLineEdit(u"sem marca"_s, &area);
    auto *primeiro = Obrigatorio(new QLineEdit(&area), u"Primeiro"_s);
    Obrigatorio(new QLineEdit(&area), u"Segundo"_s);
    // The window must be shown and exposed, or focus could not move to the empty field;
    // QTRY_COMPARE polls because the focus change arrives through the event loop.
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    QVERIFY_THROWS_EXCEPTION(EAbort, TValidFilds::New()->CheckFilds(&area));
    QCOMPARE(ClienteTeste::Gravador().Mensagens.size(), 1);
    // Only the first empty required field is reported, even though "Segundo" is empty too.
    QCOMPARE(ClienteTeste::Gravador().Mensagens.first().Body, u"O campo, Primeiro, precisa ser preenchido!"_s);
    QTRY_COMPARE(QApplication::focusWidget(), primeiro);
}

void TestValidation::containerAninhadoIgnorado()
{
    QWidget area;
    auto *aninhado = new QWidget(&area);
    Obrigatorio(new QLineEdit(aninhado), u"Aninhado"_s);
    // No try block: the required edit sits inside a nested QWidget, so CheckFilds must look only
    // at direct children and not throw.
    TValidFilds::New()->CheckFilds(&area);
    QVERIFY(ClienteTeste::Gravador().Mensagens.isEmpty());
}

void TestValidation::fabricaDevolveOMesmoValidador()
{
    auto fabrica = TUtilsFactory::New();
    // Pointer equality across two calls shows ValidFields and ValidCPF hand back one shared
    // object; CNPJ and the cleaner are only checked for being non-null.
    QCOMPARE(fabrica->ValidFields().get(), fabrica->ValidFields().get());
    QCOMPARE(fabrica->ValidCPF().get(), fabrica->ValidCPF().get());
    QVERIFY(fabrica->ValidCNPJ());
    QVERIFY(fabrica->ValidCaracterEspecial());
}

QTEST_MAIN(TestValidation)
#include "tst_framework_validation.moc"
