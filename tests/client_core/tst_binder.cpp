/*
 * Qt Test cases that check TDataBinder keeps widgets and a TDataSet in step in both directions.
 * init builds a fresh two-row data set and a parent form for each test. Each test binds one or
 * more child widgets, drives them with simulated keys and clicks, and compares field values,
 * widget text and data-set state. Binder errors go through a static handler that init points at
 * FErrors, so a test can count how many errors were shown. Each binder is a local object, so it is
 * destroyed before cleanup deletes the form and then the data set.
 */
#include "core/ExceptionQuenlora.h"
#include "model/data/TDataSet.h"
#include "utils/validation/EAbort.h"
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
// Column order here must match the value order in Rows(). NOME's size of 20 is what
// typingEditsTheCurrentRow expects as the line edit's maximum length.
QList<TFieldDef> Fields()
{
    return {
        {u"CODIGO"_s, TFieldType::Integer, 11, 0, false, true, true, u"t"_s},
        {u"NOME"_s, TFieldType::String, 20, 0, true, false, false, u"t"_s},
        {u"OBS"_s, TFieldType::Text, 0, 0, true, false, false, u"t"_s},
        {u"VALOR"_s, TFieldType::Decimal, 15, 2, true, false, false, u"t"_s},
        {u"DATA"_s, TFieldType::Date, 0, 0, true, false, false, u"t"_s},
        {u"ADD_PARAMETRO"_s, TFieldType::String, 1, 0, true, false, false, u"t"_s},
        {u"STATUS"_s, TFieldType::Integer, 11, 0, true, false, false, u"t"_s},
        {u"EMUSO"_s, TFieldType::Boolean, 1, 0, true, false, false, u"t"_s},
        {u"PESSOA"_s, TFieldType::String, 20, 0, true, false, false, u"t"_s},
    };
}

// Row 1 fills every column. Row 2 leaves OBS, VALOR and DATA null, so memoComboDateAndLabel can
// check how each widget shows a null. Row 1 also holds the "checked" form of each flag column (S,
// 1, true) and row 2 the "unchecked" form.
QList<QVariantList> Rows()
{
    return {
        {qlonglong(1), u"PRIMEIRO"_s, u"linha 1"_s, QVariant::fromValue(TMoney(1500)), QDate(2026, 1, 2), u"S"_s,
         qlonglong(1), true, u"JURÍDICA"_s},
        {qlonglong(2), u"SEGUNDO"_s, QVariant(), QVariant(), QVariant(), u"N"_s, qlonglong(0), false, u"FÍSICA"_s},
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
    // The lambda captures this, which is why cleanup installs an empty handler again after each
    // test.
    TDataBinder::SetErrorHandler([this](const ExceptionQuenlora &e) { FErrors.append(e.Message()); });
    FData = new TDataSet;
    FData->Load(Fields(), Rows());
    FData->SetAutoIncFieldName(u"CODIGO"_s);
    // The form has no parent. Every widget is created as its child, so deleting the form in
    // cleanup frees all of them.
    FForm = new QWidget;
}

void TestBinder::cleanup()
{
    // The form, and with it every bound widget, is deleted before the data set it shows.
    delete FForm;
    delete FData;
    TDataBinder::SetErrorHandler({});
}

void TestBinder::typingEditsTheCurrentRow()
{
    auto *edit = new QLineEdit(FForm);
    TDataBinder binder(FData);
    // The lowercase name still finds NOME, so field lookup ignores case. Binding copies both the
    // current value and the field size into the edit.
    binder.Bind(edit, u"nome"_s);
    QCOMPARE(edit->text(), u"PRIMEIRO"_s);
    QCOMPARE(edit->maxLength(), 20);
    FForm->show();
    edit->setFocus();
    // selectAll makes the typed text replace "PRIMEIRO" rather than add to it.
    edit->selectAll();
    QTest::keyClicks(edit, u"Novo nome"_s);
    // No explicit Edit was called: the first keystroke put the data set into dsEdit by itself.
    QCOMPARE(FData->State(), TDataSetState::dsEdit);
    QCOMPARE(FData->FieldByName(u"NOME"_s).AsString(), u"Novo nome"_s);
    QCOMPARE(edit->text(), u"Novo nome"_s);
    FData->Post();
    // Posting logs one change and leaves the widget text as it was.
    QCOMPARE(FData->ChangeCount(), 1);
    QCOMPARE(edit->text(), u"Novo nome"_s);
}

void TestBinder::movingAndCancellingUpdateWidgets()
{
    auto *edit = new QLineEdit(FForm);
    TDataBinder binder(FData);
    binder.Bind(edit, u"NOME"_s);
    FData->Next();
    // Moving the cursor to row 2 refreshes the bound edit.
    QCOMPARE(edit->text(), u"SEGUNDO"_s);
    FForm->show();
    edit->setFocus();
    QTest::keyClicks(edit, u"XX"_s);
    // Without selectAll the keys are appended, giving "SEGUNDO" + "XX".
    QCOMPARE(FData->FieldByName(u"NOME"_s).AsString(), u"SEGUNDOXX"_s);
    FData->Cancel();
    // Cancel throws the typed change away and the widget shows the restored value again.
    QCOMPARE(edit->text(), u"SEGUNDO"_s);
    FData->Edit();
    // A write made in code, not through the widget, also reaches the edit.
    FData->FieldByName(u"NOME"_s).SetAsString(u"POR CÓDIGO"_s);
    QCOMPARE(edit->text(), u"POR CÓDIGO"_s);
    FData->Post();
    FData->First();
    QCOMPARE(edit->text(), u"PRIMEIRO"_s);
}

void TestBinder::halfTypedTextIsKeptAndReported()
{
    auto *edit = new QLineEdit(FForm);
    TDataBinder binder(FData);
    binder.Bind(edit, u"VALOR"_s);
    // The Decimal(15,2) value 1500 shows with a comma and two decimals and no grouping.
    QCOMPARE(edit->text(), u"1500,00"_s);
    FForm->show();
    edit->setFocus();
    edit->clear();
    // Each keystroke that still forms a number is written through at once: "12,5" with a decimal
    // comma stores 12.5.
    QTest::keyClicks(edit, u"12,5"_s);
    QCOMPARE(FData->FieldByName(u"VALOR"_s).AsMoney(), TMoney::FromString(u"12.5"_s));
    QTest::keyClicks(edit, u"x"_s);
    // A letter never gets into a money field.
    QCOMPARE(edit->text(), u"12,5"_s);
    QTest::keyClicks(edit, u","_s);
    // Not a number yet: no error while typing, and the text stays.
    QVERIFY(FErrors.isEmpty());
    QCOMPARE(edit->text(), u"12,5,"_s);
    // Return finishes editing. That is when the unparsable text is reported, exactly once and
    // quoted, and the text is left in the edit for correcting.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(FErrors.size(), 1);
    QVERIFY(FErrors[0].contains(u"\"12,5,\""_s));
    QCOMPARE(edit->text(), u"12,5,"_s);
    // Shown once already, when editing finished: the save stops silently.
    QVERIFY_THROWS_EXCEPTION(EAbort, binder.Flush());
    QCOMPARE(FErrors.size(), 1);
    // Backspace removes the stray comma, so "12,5" parses and Flush writes 12.5 without throwing.
    QTest::keyClick(edit, Qt::Key_Backspace);
    binder.Flush();
    QCOMPARE(FData->FieldByName(u"VALOR"_s).AsMoney(), TMoney::FromString(u"12.5"_s));
}

void TestBinder::memoComboDateAndLabel()
{
    auto *memo = new QPlainTextEdit(FForm);
    auto *combo = new QComboBox(FForm);
    combo->addItems({u"JURÍDICA"_s, u"FÍSICA"_s});
    auto *date = new QDateEdit(FForm);
    auto *label = new QLabel(FForm);
    // The format adds the "R$ " prefix and point grouping, so 1500 shows on the label as "R$
    // 1.500,00".
    FData->FieldByName(u"VALOR"_s).SetDisplayFormat(u"R$ ###,###,##0.00"_s);
    TDataBinder binder(FData);
    // Bind returns the binder, so several bindings can be chained.
    binder.Bind(memo, u"OBS"_s).Bind(combo, u"PESSOA"_s).Bind(date, u"DATA"_s).Bind(label, u"VALOR"_s);
    QCOMPARE(memo->toPlainText(), u"linha 1"_s);
    QCOMPARE(combo->currentText(), u"JURÍDICA"_s);
    QCOMPARE(date->date(), QDate(2026, 1, 2));
    QCOMPARE(label->text(), u"R$ 1.500,00"_s);

    FForm->show();
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, u" e mais"_s);
    QCOMPARE(FData->FieldByName(u"OBS"_s).AsString(), u"linha 1 e mais"_s);
    QCOMPARE(memo->toPlainText(), u"linha 1 e mais"_s);

    // setCurrentIndex is a change made in code, yet it still writes the item's text to the field.
    combo->setCurrentIndex(1);
    QCOMPARE(FData->FieldByName(u"PESSOA"_s).AsString(), u"FÍSICA"_s);
    date->setDate(QDate(2026, 5, 6));
    QCOMPARE(FData->FieldByName(u"DATA"_s).AsDate(), QDate(2026, 5, 6));
    FData->FieldByName(u"VALOR"_s).SetAsString(u"2,5"_s);
    // The value set in code as "2,5" reaches the label through the display format as "R$ 2,50".
    QCOMPARE(label->text(), u"R$ 2,50"_s);
    FData->Post();

    // A row with nulls: blank date, no combo item, empty memo and label.
    FData->Next();
    QCOMPARE(memo->toPlainText(), QString());
    QCOMPARE(combo->currentText(), u"FÍSICA"_s);
    // A null date shows as the editor's minimum date with blank text.
    QCOMPARE(date->date(), date->minimumDate());
    QCOMPARE(date->text().trimmed(), QString());
    QCOMPARE(label->text(), QString());
    // Showing the nulls did not start an edit.
    QCOMPARE(FData->State(), TDataSetState::dsBrowse);
}

// Each row gives the field, the TCheckStore mode (cast to int so the data table can hold it), and
// the texts the field holds when checked and when unchecked. The last row stores into a plain
// string field.
void TestBinder::checkBoxStores_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("store");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("unchecked");
    QTest::newRow("S/N") << u"ADD_PARAMETRO"_s << int(TCheckStore::SN) << u"S"_s << u"N"_s;
    QTest::newRow("1/0") << u"STATUS"_s << int(TCheckStore::OneZero) << u"1"_s << u"0"_s;
    QTest::newRow("boolean") << u"EMUSO"_s << int(TCheckStore::Boolean) << u"True"_s << u"False"_s;
    QTest::newRow("SIM/NÃO into text") << u"PESSOA"_s << int(TCheckStore::SimNao) << u"SIM"_s << u"NÃO"_s;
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
    // The starting state comes from row 1's stored value, so the expected text after each click
    // depends on it.
    const bool initially = box->isChecked();
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(FData->FieldByName(field).AsString(), initially ? unchecked : checked);
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(FData->FieldByName(field).AsString(), initially ? checked : unchecked);
    // Row 1 is posted before moving. The two writes below are made in code on row 2 and must tick
    // and untick the box.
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
    binder.Bind(code, u"CODIGO"_s).Bind(box, u"EMUSO"_s);
    // CODIGO's edit is made read-only as soon as it is bound.
    QVERIFY(code->isReadOnly());
    QCOMPARE(code->text(), u"1"_s);
    // EMUSO is made read-only after binding. The click on the box, already ticked by row 1, is
    // undone and no edit starts.
    FData->FieldByName(u"EMUSO"_s).SetReadOnly(true);
    FForm->show();
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY2(box->isChecked(), "a read-only field undoes the click");
    QCOMPARE(FData->State(), TDataSetState::dsBrowse);

    FData->Close();
    // Closing the data set blanks the bound edit.
    QCOMPARE(code->text(), QString());
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY2(!box->isChecked(), "a closed data set shows and takes nothing");
    // Neither the refused click nor the closed data set reported anything through the handler.
    QVERIFY(FErrors.isEmpty());
}

void TestBinder::typingIntoAnEmptyTableAppends()
{
    // With no rows loaded, the first keystroke appends a new row and leaves it in dsInsert with a
    // record count of 1.
    FData->Load(Fields(), {});
    auto *edit = new QLineEdit(FForm);
    TDataBinder binder(FData);
    binder.Bind(edit, u"NOME"_s);
    FForm->show();
    edit->setFocus();
    QTest::keyClicks(edit, u"A"_s);
    QCOMPARE(FData->State(), TDataSetState::dsInsert);
    QCOMPARE(FData->RecordCount(), 1);
    QCOMPARE(FData->FieldByName(u"NOME"_s).AsString(), u"A"_s);
}

void TestBinder::dataSetMayGoFirst()
{
    auto *edit = new QLineEdit(FForm);
    TDataBinder binder(FData);
    binder.Bind(edit, u"NOME"_s);
    // The binder outlives its data set. Setting FData to null makes the delete in cleanup do
    // nothing, while typing and Refresh afterwards must leave the edit empty.
    delete FData;
    FData = nullptr;
    FForm->show();
    edit->setFocus();
    QTest::keyClicks(edit, u"ok"_s);
    binder.Refresh();
    QCOMPARE(edit->text(), QString());
}

// Widgets need a QApplication. The moc include is required because the Q_OBJECT class is declared
// in this .cpp file.
QUENLORA_CORE_TEST_MAIN(TestBinder, QApplication)
#include "tst_binder.moc"
