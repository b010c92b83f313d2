#include "core/ExceptionQuenlora.h"
#include "model/data/TDataSet.h"
#include "view/binding/TDataBinder.h"

#include "CoreTestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
QList<TFieldDef> Fields()
{
    return {
        {u"CODIGO"_qs, TFieldType::Integer, 11, 0, false, true, true, u"t"_qs},
        {u"NOME"_qs, TFieldType::String, 20, 0, true, false, false, u"t"_qs},
        {u"OBS"_qs, TFieldType::Text, 0, 0, true, false, false, u"t"_qs},
        {u"VALOR"_qs, TFieldType::Decimal, 15, 2, true, false, false, u"t"_qs},
        {u"DATA"_qs, TFieldType::Date, 0, 0, true, false, false, u"t"_qs},
        {u"ADD_PARAMETRO"_qs, TFieldType::String, 1, 0, true, false, false, u"t"_qs},
        {u"STATUS"_qs, TFieldType::Integer, 11, 0, true, false, false, u"t"_qs},
        {u"EMUSO"_qs, TFieldType::Boolean, 1, 0, true, false, false, u"t"_qs},
        {u"PESSOA"_qs, TFieldType::String, 20, 0, true, false, false, u"t"_qs},
    };
}

QList<QVariantList> Rows()
{
    return {
        {qlonglong(1), u"PRIMEIRO"_qs, u"linha 1"_qs, QVariant::fromValue(TMoney(1500)), QDate(2026, 1, 2), u"S"_qs,
         qlonglong(1), true, u"JURÍDICA"_qs},
        {qlonglong(2), u"SEGUNDO"_qs, QVariant(), QVariant(), QVariant(), u"N"_qs, qlonglong(0), false, u"FÍSICA"_qs},
    };
}
}

class TestBinder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typingEditsTheCurrentRow();
    void movingAndCancellingUpdateWidgets();
    void halfTypedTextIsKeptAndReported();
    void memoComboDateAndLabel();
    void checkBoxStores_data();
    void checkBoxStores();
    void readOnlyAndClosedDataSets();
    void typingIntoAnEmptyTableAppends();
    void dataSetMayGoFirst();

private:
    TDataSet *FData = nullptr;
    QWidget *FForm = nullptr;
    QList<QString> FErrors;
};

void TestBinder::init()
{
    FErrors.clear();
    TDataBinder::SetErrorHandler([this](const ExceptionQuenlora &e) { FErrors.append(e.Message()); });
    FData = new TDataSet;
    FData->Load(Fields(), Rows());
    FData->SetAutoIncFieldName(u"CODIGO"_qs);
    FForm = new QWidget;
}

void TestBinder::cleanup()
{
    delete FForm;
    delete FData;
    TDataBinder::SetErrorHandler({});
}

void TestBinder::typingEditsTheCurrentRow()
{
    auto *edit = new QLineEdit(FForm);
    TDataBinder binder(FData);
    binder.Bind(edit, u"nome"_qs);
    QCOMPARE(edit->text(), u"PRIMEIRO"_qs);
    QCOMPARE(edit->maxLength(), 20);
    FForm->show();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, u"Novo nome"_qs);
    QCOMPARE(FData->State(), TDataSetState::dsEdit);
    QCOMPARE(FData->FieldByName(u"NOME"_qs).AsString(), u"Novo nome"_qs);
    QCOMPARE(edit->text(), u"Novo nome"_qs);
    FData->Post();
    QCOMPARE(FData->ChangeCount(), 1);
    QCOMPARE(edit->text(), u"Novo nome"_qs);
}

void TestBinder::movingAndCancellingUpdateWidgets()
{
    auto *edit = new QLineEdit(FForm);
    TDataBinder binder(FData);
    binder.Bind(edit, u"NOME"_qs);
    FData->Next();
    QCOMPARE(edit->text(), u"SEGUNDO"_qs);
    FForm->show();
    edit->setFocus();
    QTest::keyClicks(edit, u"XX"_qs);
    QCOMPARE(FData->FieldByName(u"NOME"_qs).AsString(), u"SEGUNDOXX"_qs);
    FData->Cancel();
    QCOMPARE(edit->text(), u"SEGUNDO"_qs);
    FData->Edit();
    FData->FieldByName(u"NOME"_qs).SetAsString(u"POR CÓDIGO"_qs);
    QCOMPARE(edit->text(), u"POR CÓDIGO"_qs);
    FData->Post();
    FData->First();
    QCOMPARE(edit->text(), u"PRIMEIRO"_qs);
}

void TestBinder::halfTypedTextIsKeptAndReported()
{
    auto *edit = new QLineEdit(FForm);
    TDataBinder binder(FData);
    binder.Bind(edit, u"VALOR"_qs);
    QCOMPARE(edit->text(), u"1500.00"_qs);
    FForm->show();
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, u"12,5"_qs);
    QCOMPARE(FData->FieldByName(u"VALOR"_qs).AsMoney(), TMoney::FromString(u"12.5"_qs));
    QTest::keyClicks(edit, u"x"_qs);
    // Not a number yet: no error while typing, and the text stays.
    QVERIFY(FErrors.isEmpty());
    QCOMPARE(edit->text(), u"12,5x"_qs);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(FErrors.size(), 1);
    QVERIFY(FErrors[0].contains(u"'12,5x'"_qs));
    QCOMPARE(edit->text(), u"12,5x"_qs);
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, binder.Flush());
    QTest::keyClick(edit, Qt::Key_Backspace);
    binder.Flush();
    QCOMPARE(FData->FieldByName(u"VALOR"_qs).AsMoney(), TMoney::FromString(u"12.5"_qs));
}

void TestBinder::memoComboDateAndLabel()
{
    auto *memo = new QPlainTextEdit(FForm);
    auto *combo = new QComboBox(FForm);
    combo->addItems({u"JURÍDICA"_qs, u"FÍSICA"_qs});
    auto *date = new QDateEdit(FForm);
    auto *label = new QLabel(FForm);
    FData->FieldByName(u"VALOR"_qs).SetDisplayFormat(u"R$ ###,###,##0.00"_qs);
    TDataBinder binder(FData);
    binder.Bind(memo, u"OBS"_qs).Bind(combo, u"PESSOA"_qs).Bind(date, u"DATA"_qs).Bind(label, u"VALOR"_qs);
    QCOMPARE(memo->toPlainText(), u"linha 1"_qs);
    QCOMPARE(combo->currentText(), u"JURÍDICA"_qs);
    QCOMPARE(date->date(), QDate(2026, 1, 2));
    QCOMPARE(label->text(), u"R$ 1.500,00"_qs);

    FForm->show();
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, u" e mais"_qs);
    QCOMPARE(FData->FieldByName(u"OBS"_qs).AsString(), u"linha 1 e mais"_qs);
    QCOMPARE(memo->toPlainText(), u"linha 1 e mais"_qs);

    combo->setCurrentIndex(1);
    QCOMPARE(FData->FieldByName(u"PESSOA"_qs).AsString(), u"FÍSICA"_qs);
    date->setDate(QDate(2026, 5, 6));
    QCOMPARE(FData->FieldByName(u"DATA"_qs).AsDate(), QDate(2026, 5, 6));
    FData->FieldByName(u"VALOR"_qs).SetAsString(u"2,5"_qs);
    QCOMPARE(label->text(), u"R$ 2,50"_qs);
    FData->Post();

    // A row with nulls: blank date, no combo item, empty memo and label.
    FData->Next();
    QCOMPARE(memo->toPlainText(), QString());
    QCOMPARE(combo->currentText(), u"FÍSICA"_qs);
    QCOMPARE(date->date(), date->minimumDate());
    QCOMPARE(date->text().trimmed(), QString());
    QCOMPARE(label->text(), QString());
    QCOMPARE(FData->State(), TDataSetState::dsBrowse);
}

void TestBinder::checkBoxStores_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("store");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("unchecked");
    QTest::newRow("S/N") << u"ADD_PARAMETRO"_qs << int(TCheckStore::SN) << u"S"_qs << u"N"_qs;
    QTest::newRow("1/0") << u"STATUS"_qs << int(TCheckStore::OneZero) << u"1"_qs << u"0"_qs;
    QTest::newRow("boolean") << u"EMUSO"_qs << int(TCheckStore::Boolean) << u"True"_qs << u"False"_qs;
    QTest::newRow("SIM/NÃO into text") << u"PESSOA"_qs << int(TCheckStore::SimNao) << u"SIM"_qs << u"NÃO"_qs;
}

void TestBinder::checkBoxStores()
{
    QFETCH(QString, field);
    QFETCH(int, store);
    QFETCH(QString, checked);
    QFETCH(QString, unchecked);
    auto *box = new QCheckBox(FForm);
    TDataBinder binder(FData);
    binder.Bind(box, field, TCheckStore(store));
    FForm->show();
    const bool initially = box->isChecked();
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(FData->FieldByName(field).AsString(), initially ? unchecked : checked);
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(FData->FieldByName(field).AsString(), initially ? checked : unchecked);
    FData->Post();
    FData->Next();
    FData->Edit();
    FData->FieldByName(field).SetAsString(checked);
    QVERIFY(box->isChecked());
    FData->FieldByName(field).SetAsString(unchecked);
    QVERIFY(!box->isChecked());
}

void TestBinder::readOnlyAndClosedDataSets()
{
    auto *code = new QLineEdit(FForm);
    auto *box = new QCheckBox(FForm);
    TDataBinder binder(FData);
    binder.Bind(code, u"CODIGO"_qs).Bind(box, u"EMUSO"_qs);
    QVERIFY(code->isReadOnly());
    QCOMPARE(code->text(), u"1"_qs);
    FData->FieldByName(u"EMUSO"_qs).SetReadOnly(true);
    FForm->show();
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY2(box->isChecked(), "a read-only field undoes the click");
    QCOMPARE(FData->State(), TDataSetState::dsBrowse);

    FData->Close();
    QCOMPARE(code->text(), QString());
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY2(!box->isChecked(), "a closed data set shows and takes nothing");
    QVERIFY(FErrors.isEmpty());
}

void TestBinder::typingIntoAnEmptyTableAppends()
{
    FData->Load(Fields(), {});
    auto *edit = new QLineEdit(FForm);
    TDataBinder binder(FData);
    binder.Bind(edit, u"NOME"_qs);
    FForm->show();
    edit->setFocus();
    QTest::keyClicks(edit, u"A"_qs);
    QCOMPARE(FData->State(), TDataSetState::dsInsert);
    QCOMPARE(FData->RecordCount(), 1);
    QCOMPARE(FData->FieldByName(u"NOME"_qs).AsString(), u"A"_qs);
}

void TestBinder::dataSetMayGoFirst()
{
    auto *edit = new QLineEdit(FForm);
    TDataBinder binder(FData);
    binder.Bind(edit, u"NOME"_qs);
    delete FData;
    FData = nullptr;
    FForm->show();
    edit->setFocus();
    QTest::keyClicks(edit, u"ok"_qs);
    binder.Refresh();
    QCOMPARE(edit->text(), QString());
}

QUENLORA_CORE_TEST_MAIN(TestBinder, QApplication)
#include "tst_binder.moc"
