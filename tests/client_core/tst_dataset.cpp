/*
 * Qt Test cases for TDataSet, an in-memory table with a cursor, edit states and a change log, and
 * for TDataSetModel over it and the mem-table connection. init loads a fresh three-row bank table
 * wired to TFakeProvider. ApplyChanges records every batch, can throw on demand and hands out keys
 * from 100 for inserts. RefreshDataSet reloads the target with rows the test staged beforehand.
 * Tests move the cursor, edit, post, delete and apply, then check record counts, states, signals
 * and the JSON change batches the data set builds.
 */
#include "core/ExceptionQuenlora.h"
#include "model/connection/TModelConnectionMemTableFD.h"
#include "model/data/TDataSet.h"
#include "model/data/TDataSetModel.h"

#include "CoreTestMain.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

// Records what would go to the service and answers like it.
class TFakeProvider final : public iDataSetProvider {
public:
    // One entry per ApplyChanges call. The batch is appended before any failure is thrown, so
    // failed batches are recorded too.
    QList<QJsonArray> Sent;
    // While this is non-empty, every ApplyChanges call throws an ExceptionQuenlora with this
    // message.
    QString FailWith;
    // Each insert in a batch takes the next value. Updates and deletes get a null key.
    qint64 NextKey = 100;
    QList<TFieldDef> RefreshFields;
    QList<QVariantList> RefreshRows;
    // RefreshDataSet dereferences this, so it must be set first; init does that.
    TDataSet *Target = nullptr;

    // The answer holds one key per change, in order. Two inserts and a delete, for example, give
    // 100, 101 and a null.
    TApplyAnswer ApplyChanges(const QString &, const QString &, const QJsonArray &AChanges, bool) override
    {
        Sent.append(AChanges);
        if (!FailWith.isEmpty())
            throw ExceptionQuenlora(FailWith);
        TApplyAnswer answer;
        for (const auto &c : AChanges)
            answer.Keys.append(c.toObject().value(u"op").toString() == u"insert" ? QVariant(qlonglong(NextKey++)) : QVariant());
        return answer;
    }
    // Hands the staged fields and rows to the target's Reload.
    void RefreshDataSet() override { Target->Reload(RefreshFields, RefreshRows); }
};

// All columns except nomeConta belong to cad_bancos, the update table init sets. The joined column
// comes from cad_contas and must never appear in a change.
QList<TFieldDef> BankFields()
{
    TFieldDef codigo{u"CODIGO"_s, TFieldType::Integer, 11, 0, false, true, true, u"cad_bancos"_s};
    TFieldDef compe{u"codCOMPE"_s, TFieldType::String, 3, 0, true, false, false, u"cad_bancos"_s};
    TFieldDef banco{u"banco"_s, TFieldType::String, 60, 0, true, false, false, u"cad_bancos"_s};
    TFieldDef limite{u"LIMITE"_s, TFieldType::Decimal, 15, 2, true, false, false, u"cad_bancos"_s};
    TFieldDef data{u"DATA_ALTERACAO"_s, TFieldType::DateTime, 0, 0, true, false, false, u"cad_bancos"_s};
    // A joined column: another table, never written.
    TFieldDef joined{u"nomeConta"_s, TFieldType::String, 60, 0, true, false, false, u"cad_contas"_s};
    return {codigo, compe, banco, limite, data, joined};
}

QList<QVariantList> BankRows()
{
    // Only row 1 has a LIMITE, 1500. Row 3's joined column is null.
    return {
        {qlonglong(1), u"001"_s, u"BANCO DO BRASIL"_s, QVariant::fromValue(TMoney(1500)), QVariant(), u"C1"_s},
        {qlonglong(2), u"237"_s, u"BRADESCO"_s, QVariant(), QVariant(), u"C2"_s},
        {qlonglong(3), u"341"_s, u"ITAÚ"_s, QVariant(), QVariant(), QVariant()},
    };
}

// Collects the op names of a change batch in their order.
QStringList Ops(const QJsonArray &AChanges)
{
    QStringList ops;
    for (const auto &c : AChanges)
        ops.append(c.toObject().value(u"op").toString());
    return ops;
}

}

class TestDataSet : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void navigation();
    void fieldsByNameIgnoreCase();
    void conversions_data();
    void conversions();
    void displayText();
    void writesNeedEditStateAndWritableField();

    void insertEditCancelPost();
    void changeLog_data();
    void changeLog();
    void editBackToOriginalIsNoChange();
    void onlyUpdateColumnsOfTheTableAreSent();
    void requiredFieldBlocksPost();
    void applyWritesGeneratedKeys();
    void applyFailureKeepsLogAndRows();
    void applyWithNothingPendingSendsNothing();
    void refreshKeepsPositionAndConfig();
    void refreshRefusesPendingChanges();
    void cancelUpdatesRestoresRows();
    void memTable();

    void modelFollowsDataSet();

private:
    TDataSet *FData = nullptr;
    TFakeProvider FProvider;
};

void TestDataSet::init()
{
    FData = new TDataSet;
    // The provider is a member reused across tests. Assigning a new one empties Sent, clears
    // FailWith and staged rows, and sets NextKey back to 100.
    FProvider = TFakeProvider();
    FProvider.Target = FData;
    FData->SetProvider(&FProvider);
    FData->Load(BankFields(), BankRows());
    FData->SetUpdateTableName(u"cad_bancos"_s);
    FData->SetAutoIncFieldName(u"CODIGO"_s);
}

void TestDataSet::cleanup()
{
    delete FData;
    FData = nullptr;
}

void TestDataSet::navigation()
{
    QCOMPARE(FData->RecordCount(), 3);
    // RecNo counts from 1, and a fresh load starts on the first row with Bof true.
    QCOMPARE(FData->RecNo(), 1);
    QVERIFY(FData->Bof());
    QVERIFY(!FData->Eof());
    QStringList names;
    for (FData->First(); !FData->Eof(); FData->Next())
        names << FData->FieldByName(u"banco"_s).AsString();
    QCOMPARE(names, QStringList({u"BANCO DO BRASIL"_s, u"BRADESCO"_s, u"ITAÚ"_s}));
    // The loop ends with Eof true, while RecNo stays on the last row, 3.
    QCOMPARE(FData->RecNo(), 3);
    FData->Prior();
    QCOMPARE(FData->RecNo(), 2);
    // Locate matches field names regardless of case and, by default, values exactly.
    QVERIFY(FData->Locate(u"codcompe"_s, u"341"_s));
    QCOMPARE(FData->RecNo(), 3);
    // With a case-insensitive prefix match, "bra" matches row 2 first, since row 1's value does
    // not start with it.
    QVERIFY(FData->Locate(u"banco"_s, u"bra"_s, TLocateOption::CaseInsensitive | TLocateOption::PartialKey));
    QCOMPARE(FData->RecNo(), 2);
    QVERIFY(FData->Locate(u"CODIGO"_s, 1));
    QCOMPARE(FData->RecNo(), 1);
    // A failed Locate leaves the cursor where it was.
    QVERIFY(!FData->Locate(u"banco"_s, u"NENHUM"_s));
    QCOMPARE(FData->RecNo(), 1);
}

void TestDataSet::fieldsByNameIgnoreCase()
{
    // Either spelling returns the same field object. FindField gives null for an unknown name,
    // where FieldByName throws.
    QCOMPARE(&FData->FieldByName(u"BANCO"_s), &FData->FieldByName(u"banco"_s));
    QVERIFY(FData->FindField(u"inexistente"_s) == nullptr);
    try {
        (void)FData->FieldByName(u"inexistente"_s);
        QFAIL("unknown field must raise");
    } catch (const ExceptionQuenlora &e) {
        QCOMPARE(e.Message(), u"Campo 'inexistente' não encontrado."_s);
    }
}

void TestDataSet::conversions_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("asString");
    // "1.234,5" is read in pt_BR form, with point grouping and a decimal comma. AsString gives a
    // decimal point and two places.
    QTest::newRow("decimal pt_BR") << u"LIMITE"_s << u"1.234,5"_s << u"1234.50"_s;
    // "99.999" is read with a point as decimal separator and rounded to two places, giving 100.00.
    QTest::newRow("decimal point") << u"LIMITE"_s << u"99.999"_s << u"100.00"_s;
    QTest::newRow("date-time short") << u"DATA_ALTERACAO"_s << u"13/12/2026 14:05:09"_s << u"13/12/2026 14:05:09"_s;
    // Both date-time forms are stored the same way. AsString writes day/month/year.
    QTest::newRow("date-time iso") << u"DATA_ALTERACAO"_s << u"2026-12-13 14:05:09"_s << u"13/12/2026 14:05:09"_s;
    QTest::newRow("empty text is null") << u"LIMITE"_s << QString() << QString();
}

void TestDataSet::conversions()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, asString);
    // Writes need the edit state, so each row begins with Edit.
    FData->Edit();
    FData->FieldByName(field).SetAsString(text);
    QCOMPARE(FData->FieldByName(field).AsString(), asString);
    QCOMPARE(FData->FieldByName(field).IsNull(), asString.isEmpty());
}

void TestDataSet::displayText()
{
    TField &limite = FData->FieldByName(u"LIMITE"_s);
    // Without a format the Decimal(15,2) value shows with a comma and no grouping. The format adds
    // point grouping.
    QCOMPARE(limite.DisplayText(), u"1500,00"_s);
    limite.SetDisplayFormat(u"###,###,##0.00"_s);
    QCOMPARE(limite.DisplayText(), u"1.500,00"_s);
    QCOMPARE(limite.AsMoney(), TMoney(1500));
    QCOMPARE(FData->FieldByName(u"CODIGO"_s).AsInteger(), 1);
    FData->Edit();
    // A midnight time shows the date only; any other time shows date and time.
    FData->FieldByName(u"DATA_ALTERACAO"_s).SetAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(0, 0)));
    QCOMPARE(FData->FieldByName(u"DATA_ALTERACAO"_s).DisplayText(), u"02/01/2026"_s);
    FData->FieldByName(u"DATA_ALTERACAO"_s).SetAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(8, 3, 4)));
    QCOMPARE(FData->FieldByName(u"DATA_ALTERACAO"_s).DisplayText(), u"02/01/2026 08:03:04"_s);
}

void TestDataSet::writesNeedEditStateAndWritableField()
{
    // Writing in browse state throws. So does writing CODIGO even in edit state, and a non-numeric
    // text, which leaves the old 1500 in place.
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, FData->FieldByName(u"banco"_s).SetAsString(u"X"_s));
    FData->Edit();
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, FData->FieldByName(u"CODIGO"_s).SetAsInteger(9));
    try {
        FData->FieldByName(u"LIMITE"_s).SetAsString(u"doze"_s);
        QFAIL("a text that is not a number must be refused");
    } catch (const ExceptionQuenlora &e) {
        QCOMPARE(e.Message(), u"'doze' não é um valor válido para o campo 'LIMITE'."_s);
    }
    QCOMPARE(FData->FieldByName(u"LIMITE"_s).AsMoney(), TMoney(1500));
}

void TestDataSet::insertEditCancelPost()
{
    QSignalSpy states(FData, &TDataSet::stateChanged);
    FData->Insert();
    QCOMPARE(FData->State(), TDataSetState::dsInsert);
    // Insert adds the row at once, count 4. Cancel takes it away again, count 3, and logs nothing.
    QCOMPARE(FData->RecordCount(), 4);
    QVERIFY(FData->FieldByName(u"banco"_s).IsNull());
    FData->FieldByName(u"banco"_s).SetAsString(u"NOVO"_s);
    FData->Cancel();
    QCOMPARE(FData->State(), TDataSetState::dsBrowse);
    QCOMPARE(FData->RecordCount(), 3);
    QCOMPARE(FData->ChangeCount(), 0);

    FData->Edit();
    FData->FieldByName(u"banco"_s).SetAsString(u"OUTRO"_s);
    QVERIFY(FData->Modified());
    // OldValue keeps the value from before the edit.
    QCOMPARE(FData->FieldByName(u"banco"_s).OldValue().toString(), u"BANCO DO BRASIL"_s);
    FData->Cancel();
    QCOMPARE(FData->FieldByName(u"banco"_s).AsString(), u"BANCO DO BRASIL"_s);

    FData->Append();
    FData->FieldByName(u"banco"_s).SetAsString(u"NOVO"_s);
    FData->Post();
    // Append puts the new row at the end, RecNo 4.
    QCOMPARE(FData->RecNo(), 4);
    QCOMPARE(FData->ChangeCount(), 1);
    // Insert, Cancel, Edit, Cancel, Append and Post each emit stateChanged once, making 6.
    QCOMPARE(states.count(), 6);

    // Moving away from a modified row posts it, as data-aware controls do.
    FData->First();
    FData->Edit();
    FData->FieldByName(u"banco"_s).SetAsString(u"BB"_s);
    FData->Next();
    QCOMPARE(FData->State(), TDataSetState::dsBrowse);
    // Next posts the pending edit before moving, which logs a second change.
    QCOMPARE(FData->ChangeCount(), 2);
}

void TestDataSet::changeLog_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("ops");
    // i: append+post, e: edit first row+post, d: delete current, l: last, f: first
    QTest::newRow("insert then edit stays one insert") << u"i e"_s << QStringList{u"insert"_s};
    QTest::newRow("insert then delete disappears") << u"i d"_s << QStringList{};
    QTest::newRow("edit twice is one update") << u"f e e"_s << QStringList{u"update"_s};
    QTest::newRow("edit then delete is one delete") << u"f e d"_s << QStringList{u"delete"_s};
    QTest::newRow("order of first change") << u"l d f e i"_s << QStringList{u"delete"_s, u"update"_s, u"insert"_s};
}

// Each step letter acts on the current row. In "i e" the edit therefore hits the just-appended
// row. Log entries for one row merge: an insert then an edit stays one insert, and an insert then
// a delete leaves nothing. Entries keep the order of each row's first change: "l d f e i" deletes
// row 3, edits row 1 and then appends, giving delete, update, insert.
void TestDataSet::changeLog()
{
    QFETCH(QString, script);
    QFETCH(QStringList, ops);
    int n = 0;
    for (const QString &step : script.split(u' ')) {
        if (step == u"i") {
            FData->Append();
            FData->FieldByName(u"banco"_s).SetAsString(u"NOVO"_s);
            FData->Post();
        } else if (step == u"e") {
            FData->Edit();
            FData->FieldByName(u"banco"_s).SetAsString(u"EDITADO "_s + QString::number(++n));
            FData->Post();
        } else if (step == u"d") {
            FData->Delete();
        } else if (step == u"l") {
            FData->Last();
        } else if (step == u"f") {
            FData->First();
        }
    }
    const QJsonArray changes = FData->ChangesAsJson();
    QCOMPARE(Ops(changes), ops);
    QCOMPARE(FData->ChangeCount(), int(ops.size()));
    for (const auto &c : changes) {
        const QJsonObject o = c.toObject();
        // Updates and deletes carry the row's original key as a JSON number; inserts do not need
        // it.
        if (o.value(u"op").toString() != u"insert")
            QVERIFY2(o.value(u"key").isDouble(), "updates and deletes carry the original key");
    }
}

void TestDataSet::editBackToOriginalIsNoChange()
{
    FData->Edit();
    FData->FieldByName(u"banco"_s).SetAsString(u"X"_s);
    FData->Post();
    QCOMPARE(FData->ChangeCount(), 1);
    // Unchanged columns (a money value among them) are not sent.
    QCOMPARE(FData->ChangesAsJson()[0].toObject().value(u"values").toObject(), QJsonObject({{u"banco"_s, u"X"_s}}));
    FData->Edit();
    FData->FieldByName(u"LIMITE"_s).SetAsString(u"1500,00"_s);
    FData->FieldByName(u"banco"_s).SetAsString(u"BANCO DO BRASIL"_s);
    FData->Post();
    // Editing every column back to its original value removes the update from the log. "1500,00"
    // counts as equal to the stored 1500.
    QCOMPARE(FData->ChangeCount(), 0);
}

void TestDataSet::onlyUpdateColumnsOfTheTableAreSent()
{
    // With InUpdate off, codCOMPE is left out of updates even though it belongs to the update
    // table.
    FData->FieldByName(u"codCOMPE"_s).SetFlag(TFieldFlag::InUpdate, false);
    FData->Edit();
    FData->FieldByName(u"banco"_s).SetAsString(u"BB"_s);
    FData->FieldByName(u"codCOMPE"_s).SetAsString(u"999"_s);
    FData->FieldByName(u"nomeConta"_s).SetAsString(u"joined"_s);
    FData->FieldByName(u"LIMITE"_s).SetAsString(u"10,5"_s);
    FData->Post();
    FData->Append();
    FData->FieldByName(u"banco"_s).SetAsString(u"NOVO"_s);
    FData->FieldByName(u"nomeConta"_s).SetAsString(u"joined"_s);
    FData->Post();
    const QJsonArray changes = FData->ChangesAsJson();
    QCOMPARE(changes.size(), 2);
    const QJsonObject update = changes[0].toObject();
    QCOMPARE(update.value(u"key").toInteger(), 1);
    // The update is keyed by the original CODIGO, 1. The joined column is not sent, and the money
    // value is sent as text with four decimals.
    QCOMPARE(update.value(u"values").toObject(),
             QJsonObject({{u"banco"_s, u"BB"_s}, {u"LIMITE"_s, u"10.5000"_s}}));
    // The auto-increment key and null columns are left to the database.
    QCOMPARE(changes[1].toObject().value(u"values").toObject(), QJsonObject({{u"banco"_s, u"NOVO"_s}}));
}

void TestDataSet::requiredFieldBlocksPost()
{
    // SetRequired returns the field, so SetDisplayLabel chains. The display label is the name used
    // in the error message.
    FData->FieldByName(u"banco"_s).SetRequired(true).SetDisplayLabel(u"Banco"_s);
    FData->Append();
    FData->FieldByName(u"banco"_s).SetAsString(u"   "_s);
    try {
        FData->Post();
        QFAIL("a blank required field must stop the post");
    } catch (const ExceptionQuenlora &e) {
        QCOMPARE(e.Message(), u"O campo 'Banco' é obrigatório."_s);
    }
    // A blank required field counts as empty. The failed post leaves the row in dsInsert so it can
    // be fixed.
    QCOMPARE(FData->State(), TDataSetState::dsInsert);
    FData->FieldByName(u"banco"_s).SetAsString(u"OK"_s);
    FData->Post();
    QCOMPARE(FData->ChangeCount(), 1);
}

void TestDataSet::applyWritesGeneratedKeys()
{
    QSignalSpy rowChanges(FData, &TDataSet::rowChanged);
    FData->Append();
    FData->FieldByName(u"banco"_s).SetAsString(u"A"_s);
    FData->Post();
    FData->Append();
    FData->FieldByName(u"banco"_s).SetAsString(u"B"_s);
    FData->Post();
    FData->First();
    FData->Delete();
    // Signals from the edits above are dropped, so only those caused by applying are counted.
    rowChanges.clear();
    QVERIFY(FData->ApplyUpdates());
    QCOMPARE(FProvider.Sent.size(), 1);
    // All three changes go in a single batch, in log order.
    QCOMPARE(Ops(FProvider.Sent[0]), QStringList({u"insert"_s, u"insert"_s, u"delete"_s}));
    QCOMPARE(FData->ChangeCount(), 0);
    QVERIFY(FData->Locate(u"banco"_s, u"A"_s));
    QCOMPARE(FData->FieldByName(u"CODIGO"_s).AsInteger(), 100);
    QVERIFY(FData->Locate(u"banco"_s, u"B"_s));
    QCOMPARE(FData->FieldByName(u"CODIGO"_s).AsInteger(), 101);
    // Each inserted row gets its key, 100 then 101, and emits rowChanged once; the delete emits
    // nothing.
    QCOMPARE(rowChanges.count(), 2);
}

void TestDataSet::applyFailureKeepsLogAndRows()
{
    FData->Edit();
    FData->FieldByName(u"banco"_s).SetAsString(u"X"_s);
    FData->Append();   // posts the edit first
    FData->FieldByName(u"banco"_s).SetAsString(u"Y"_s);
    // Every ApplyChanges call fails from here on until FailWith is cleared.
    FProvider.FailWith = u"Duplicate entry 'Y' for key 'banco'"_s;
    // A pending insert is posted by ApplyUpdates before sending.
    QVERIFY(!FData->ApplyUpdates());
    // On failure ApplyUpdates returns false and LastError holds the service's message. The two
    // changes stay logged, the appended row stays, and that row has no key yet.
    QCOMPARE(FData->LastError(), FProvider.FailWith);
    QCOMPARE(FData->ChangeCount(), 2);
    QCOMPARE(FData->RecordCount(), 4);
    QVERIFY(FData->FieldByName(u"CODIGO"_s).IsNull());
    // Fixed and sent again: the same batch goes.
    FProvider.FailWith.clear();
    QVERIFY(FData->ApplyUpdates());
    QCOMPARE(FProvider.Sent.size(), 2);
    // The retry sends exactly the batch that failed.
    QCOMPARE(FProvider.Sent[0], FProvider.Sent[1]);
    QCOMPARE(FData->FieldByName(u"CODIGO"_s).AsInteger(), 100);
}

void TestDataSet::applyWithNothingPendingSendsNothing()
{
    // With nothing pending, ApplyUpdates succeeds without calling the provider.
    QVERIFY(FData->ApplyUpdates());
    QVERIFY(FProvider.Sent.isEmpty());
    FData->SetProvider(nullptr);
    FData->Edit();
    FData->FieldByName(u"banco"_s).SetAsString(u"X"_s);
    // Without a provider, the pending edit cannot be sent. ApplyUpdates returns false with a
    // message, and the edit still counts as one change.
    QVERIFY(!FData->ApplyUpdates());
    QVERIFY(!FData->LastError().isEmpty());
    QCOMPARE(FData->ChangeCount(), 1);
}

void TestDataSet::refreshKeepsPositionAndConfig()
{
    FData->FieldByName(u"LIMITE"_s).SetDisplayFormat(u"###,###,##0.00"_s);
    TField *limite = &FData->FieldByName(u"LIMITE"_s);
    FData->Locate(u"CODIGO"_s, 2);
    auto rows = BankRows();
    // The staged rows put a new row first, moving CODIGO 2 from position 2 to position 3.
    rows.prepend({qlonglong(7), u"000"_s, u"NOVO PRIMEIRO"_s, QVariant(), QVariant(), QVariant()});
    FProvider.RefreshFields = BankFields();
    FProvider.RefreshRows = rows;
    FData->Refresh();
    QCOMPARE(FData->RecordCount(), 4);
    // The cursor follows the key rather than the position: it stays on CODIGO 2.
    QCOMPARE(FData->FieldByName(u"CODIGO"_s).AsInteger(), 2);
    // The same field object survives Refresh, together with its display format and the
    // auto-increment mark.
    QCOMPARE(&FData->FieldByName(u"LIMITE"_s), limite);
    QCOMPARE(limite->DisplayFormat(), u"###,###,##0.00"_s);
    QVERIFY(FData->FieldByName(u"CODIGO"_s).AutoInc());
}

void TestDataSet::refreshRefusesPendingChanges()
{
    FData->Delete();
    // Refresh throws while changes are pending, and the pending change stays logged.
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, FData->Refresh());
    QCOMPARE(FData->ChangeCount(), 1);
}

void TestDataSet::cancelUpdatesRestoresRows()
{
    FData->Edit();
    FData->FieldByName(u"banco"_s).SetAsString(u"X"_s);
    FData->Post();
    FData->Last();
    FData->Delete();
    FData->Append();
    FData->FieldByName(u"banco"_s).SetAsString(u"Y"_s);
    FData->Post();
    // CancelUpdates undoes the posted edit, delete and insert together: 3 rows with their original
    // values.
    FData->CancelUpdates();
    QCOMPARE(FData->ChangeCount(), 0);
    QCOMPARE(FData->RecordCount(), 3);
    FData->First();
    QCOMPARE(FData->FieldByName(u"banco"_s).AsString(), u"BANCO DO BRASIL"_s);
    FData->Last();
    QCOMPARE(FData->FieldByName(u"banco"_s).AsString(), u"ITAÚ"_s);
}

void TestDataSet::memTable()
{
    auto mem = TModelConnectionMemTableFD::New();
    TDataSet &d = mem->DataSet();
    QVERIFY(!d.Active());
    // The mem table stays inactive until CreateDataSet, so Append before it throws.
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, d.Append());
    d.AddFieldDef(u"Nome"_s, TFieldType::String, 30).AddFieldDef(u"Valor"_s, TFieldType::Decimal).CreateDataSet();
    QVERIFY(d.Active());
    QVERIFY(d.IsEmpty());
    // Edit on an empty table behaves like Append.
    d.Edit();   // on an empty table Edit begins a new row
    QCOMPARE(d.State(), TDataSetState::dsInsert);
    d.FieldByName(u"nome"_s).SetAsString(u"a"_s);
    d.FieldByName(u"valor"_s).SetAsMoney(TMoney::FromRaw(12345));
    d.Post();
    QCOMPARE(d.RecordCount(), 1);
    // FromRaw takes four implied decimals: 12345 reads back as "1.2345".
    QCOMPARE(d.FieldByName(u"valor"_s).AsString(), u"1.2345"_s);
    // The mem table keeps its rows when refreshed.
    d.Refresh();   // nothing to re-read; rows stay
    QCOMPARE(d.RecordCount(), 1);
}

void TestDataSet::modelFollowsDataSet()
{
    TDataSetModel model(FData);
    // The tester checks the model's consistency after each signal it emits during this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 6);
    // There is one column per field. A header shows the field name until a display label is set.
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), u"banco"_s);
    FData->FieldByName(u"banco"_s).SetDisplayLabel(u"Banco"_s);
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), u"Banco"_s);
    FData->FieldByName(u"LIMITE"_s).SetDisplayFormat(u"###,###,##0.00"_s);
    QCOMPARE(model.index(0, 3).data().toString(), u"1.500,00"_s);
    // The display role is formatted, while the edit role gives the plain number, 1500.0.
    QCOMPARE(model.index(0, 3).data(Qt::EditRole).toDouble(), 1500.0);
    // The CODIGO column cannot be edited through the model.
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    FData->Edit();
    FData->FieldByName(u"banco"_s).SetAsString(u"AO VIVO"_s);
    // A single field write emits exactly one dataChanged.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.index(0, 2).data().toString(), u"AO VIVO"_s);
    FData->Cancel();
    QCOMPARE(model.index(0, 2).data().toString(), u"BANCO DO BRASIL"_s);

    FData->Insert();
    QCOMPARE(model.rowCount(), 4);
    FData->Cancel();
    QCOMPARE(model.rowCount(), 3);
    FData->Delete();
    // Insert and Cancel add and remove a model row, and Delete removes one, leaving 2.
    QCOMPARE(model.rowCount(), 2);

    // setData on model row 1 moves the cursor to RecNo 2 and begins an edit there.
    QVERIFY(model.setData(model.index(1, 2), u"PELO MODELO"_s));
    QCOMPARE(FData->RecNo(), 2);
    QCOMPARE(FData->State(), TDataSetState::dsEdit);
    FData->Post();

    // Columns are picked by name regardless of case, and unknown names are dropped. That leaves 2
    // columns, the second being field 0, CODIGO.
    model.SetColumns({u"BANCO"_s, u"codigo"_s, u"nada"_s});
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.FieldIndexOfColumn(1), 0);

    // While controls are disabled the model is not told about each append. After EnableControls it
    // shows 2 + 50 = 52 rows.
    FData->DisableControls();
    for (int i = 0; i < 50; ++i) {
        FData->Append();
        FData->FieldByName(u"banco"_s).SetAsString(QString::number(i));
        FData->Post();
    }
    FData->EnableControls();
    QCOMPARE(model.rowCount(), 52);

    FData->Close();
    // Closing the data set empties the model, and Load fills it again.
    QCOMPARE(model.rowCount(), 0);
    FData->Load(BankFields(), BankRows());
    QCOMPARE(model.rowCount(), 3);
}

QUENLORA_CORE_TEST_MAIN(TestDataSet, QCoreApplication)
#include "tst_dataset.moc"
