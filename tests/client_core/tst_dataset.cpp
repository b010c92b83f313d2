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
    QList<QJsonArray> Sent;
    QString FailWith;
    qint64 NextKey = 100;
    QList<TFieldDef> RefreshFields;
    QList<QVariantList> RefreshRows;
    TDataSet *Target = nullptr;

    QList<QVariant> ApplyChanges(const QString &, const QString &, const QJsonArray &AChanges) override
    {
        Sent.append(AChanges);
        if (!FailWith.isEmpty())
            throw ExceptionQuenlora(FailWith);
        QList<QVariant> keys;
        for (const auto &c : AChanges)
            keys.append(c.toObject().value(u"op").toString() == u"insert" ? QVariant(qlonglong(NextKey++)) : QVariant());
        return keys;
    }
    void RefreshDataSet() override { Target->Reload(RefreshFields, RefreshRows); }
};

QList<TFieldDef> BankFields()
{
    TFieldDef codigo{u"CODIGO"_qs, TFieldType::Integer, 11, 0, false, true, true, u"cad_bancos"_qs};
    TFieldDef compe{u"codCOMPE"_qs, TFieldType::String, 3, 0, true, false, false, u"cad_bancos"_qs};
    TFieldDef banco{u"banco"_qs, TFieldType::String, 60, 0, true, false, false, u"cad_bancos"_qs};
    TFieldDef limite{u"LIMITE"_qs, TFieldType::Decimal, 15, 2, true, false, false, u"cad_bancos"_qs};
    TFieldDef data{u"DATA_ALTERACAO"_qs, TFieldType::DateTime, 0, 0, true, false, false, u"cad_bancos"_qs};
    // A joined column: another table, never written.
    TFieldDef joined{u"nomeConta"_qs, TFieldType::String, 60, 0, true, false, false, u"cad_contas"_qs};
    return {codigo, compe, banco, limite, data, joined};
}

QList<QVariantList> BankRows()
{
    return {
        {qlonglong(1), u"001"_qs, u"BANCO DO BRASIL"_qs, QVariant::fromValue(TMoney(1500)), QVariant(), u"C1"_qs},
        {qlonglong(2), u"237"_qs, u"BRADESCO"_qs, QVariant(), QVariant(), u"C2"_qs},
        {qlonglong(3), u"341"_qs, u"ITAÚ"_qs, QVariant(), QVariant(), QVariant()},
    };
}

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
    FProvider = TFakeProvider();
    FProvider.Target = FData;
    FData->SetProvider(&FProvider);
    FData->Load(BankFields(), BankRows());
    FData->SetUpdateTableName(u"cad_bancos"_qs);
    FData->SetAutoIncFieldName(u"CODIGO"_qs);
}

void TestDataSet::cleanup()
{
    delete FData;
    FData = nullptr;
}

void TestDataSet::navigation()
{
    QCOMPARE(FData->RecordCount(), 3);
    QCOMPARE(FData->RecNo(), 1);
    QVERIFY(FData->Bof());
    QVERIFY(!FData->Eof());
    QStringList names;
    for (FData->First(); !FData->Eof(); FData->Next())
        names << FData->FieldByName(u"banco"_qs).AsString();
    QCOMPARE(names, QStringList({u"BANCO DO BRASIL"_qs, u"BRADESCO"_qs, u"ITAÚ"_qs}));
    QCOMPARE(FData->RecNo(), 3);
    FData->Prior();
    QCOMPARE(FData->RecNo(), 2);
    QVERIFY(FData->Locate(u"codcompe"_qs, u"341"_qs));
    QCOMPARE(FData->RecNo(), 3);
    QVERIFY(FData->Locate(u"banco"_qs, u"bra"_qs, TLocateOption::CaseInsensitive | TLocateOption::PartialKey));
    QCOMPARE(FData->RecNo(), 2);
    QVERIFY(FData->Locate(u"CODIGO"_qs, 1));
    QCOMPARE(FData->RecNo(), 1);
    QVERIFY(!FData->Locate(u"banco"_qs, u"NENHUM"_qs));
    QCOMPARE(FData->RecNo(), 1);
}

void TestDataSet::fieldsByNameIgnoreCase()
{
    QCOMPARE(&FData->FieldByName(u"BANCO"_qs), &FData->FieldByName(u"banco"_qs));
    QVERIFY(FData->FindField(u"inexistente"_qs) == nullptr);
    try {
        (void)FData->FieldByName(u"inexistente"_qs);
        QFAIL("unknown field must raise");
    } catch (const ExceptionQuenlora &e) {
        QCOMPARE(e.Message(), u"Campo 'inexistente' não encontrado."_qs);
    }
}

void TestDataSet::conversions_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("asString");
    QTest::newRow("decimal pt_BR") << u"LIMITE"_qs << u"1.234,5"_qs << u"1234.50"_qs;
    QTest::newRow("decimal point") << u"LIMITE"_qs << u"99.999"_qs << u"100.00"_qs;
    QTest::newRow("date-time short") << u"DATA_ALTERACAO"_qs << u"13/12/2026 14:05:09"_qs << u"13/12/2026 14:05:09"_qs;
    QTest::newRow("date-time iso") << u"DATA_ALTERACAO"_qs << u"2026-12-13 14:05:09"_qs << u"13/12/2026 14:05:09"_qs;
    QTest::newRow("empty text is null") << u"LIMITE"_qs << QString() << QString();
}

void TestDataSet::conversions()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, asString);
    FData->Edit();
    FData->FieldByName(field).SetAsString(text);
    QCOMPARE(FData->FieldByName(field).AsString(), asString);
    QCOMPARE(FData->FieldByName(field).IsNull(), asString.isEmpty());
}

void TestDataSet::displayText()
{
    TField &limite = FData->FieldByName(u"LIMITE"_qs);
    QCOMPARE(limite.DisplayText(), u"1500,00"_qs);
    limite.SetDisplayFormat(u"###,###,##0.00"_qs);
    QCOMPARE(limite.DisplayText(), u"1.500,00"_qs);
    QCOMPARE(limite.AsMoney(), TMoney(1500));
    QCOMPARE(FData->FieldByName(u"CODIGO"_qs).AsInteger(), 1);
    FData->Edit();
    FData->FieldByName(u"DATA_ALTERACAO"_qs).SetAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(0, 0)));
    QCOMPARE(FData->FieldByName(u"DATA_ALTERACAO"_qs).DisplayText(), u"02/01/2026"_qs);
    FData->FieldByName(u"DATA_ALTERACAO"_qs).SetAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(8, 3, 4)));
    QCOMPARE(FData->FieldByName(u"DATA_ALTERACAO"_qs).DisplayText(), u"02/01/2026 08:03:04"_qs);
}

void TestDataSet::writesNeedEditStateAndWritableField()
{
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, FData->FieldByName(u"banco"_qs).SetAsString(u"X"_qs));
    FData->Edit();
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, FData->FieldByName(u"CODIGO"_qs).SetAsInteger(9));
    try {
        FData->FieldByName(u"LIMITE"_qs).SetAsString(u"doze"_qs);
        QFAIL("a text that is not a number must be refused");
    } catch (const ExceptionQuenlora &e) {
        QCOMPARE(e.Message(), u"'doze' não é um valor válido para o campo 'LIMITE'."_qs);
    }
    QCOMPARE(FData->FieldByName(u"LIMITE"_qs).AsMoney(), TMoney(1500));
}

void TestDataSet::insertEditCancelPost()
{
    QSignalSpy states(FData, &TDataSet::stateChanged);
    FData->Insert();
    QCOMPARE(FData->State(), TDataSetState::dsInsert);
    QCOMPARE(FData->RecordCount(), 4);
    QVERIFY(FData->FieldByName(u"banco"_qs).IsNull());
    FData->FieldByName(u"banco"_qs).SetAsString(u"NOVO"_qs);
    FData->Cancel();
    QCOMPARE(FData->State(), TDataSetState::dsBrowse);
    QCOMPARE(FData->RecordCount(), 3);
    QCOMPARE(FData->ChangeCount(), 0);

    FData->Edit();
    FData->FieldByName(u"banco"_qs).SetAsString(u"OUTRO"_qs);
    QVERIFY(FData->Modified());
    QCOMPARE(FData->FieldByName(u"banco"_qs).OldValue().toString(), u"BANCO DO BRASIL"_qs);
    FData->Cancel();
    QCOMPARE(FData->FieldByName(u"banco"_qs).AsString(), u"BANCO DO BRASIL"_qs);

    FData->Append();
    FData->FieldByName(u"banco"_qs).SetAsString(u"NOVO"_qs);
    FData->Post();
    QCOMPARE(FData->RecNo(), 4);
    QCOMPARE(FData->ChangeCount(), 1);
    QCOMPARE(states.count(), 6);

    // Moving away from a modified row posts it, as data-aware controls do.
    FData->First();
    FData->Edit();
    FData->FieldByName(u"banco"_qs).SetAsString(u"BB"_qs);
    FData->Next();
    QCOMPARE(FData->State(), TDataSetState::dsBrowse);
    QCOMPARE(FData->ChangeCount(), 2);
}

void TestDataSet::changeLog_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("ops");
    // i: append+post, e: edit first row+post, d: delete current, l: last, f: first
    QTest::newRow("insert then edit stays one insert") << u"i e"_qs << QStringList{u"insert"_qs};
    QTest::newRow("insert then delete disappears") << u"i d"_qs << QStringList{};
    QTest::newRow("edit twice is one update") << u"f e e"_qs << QStringList{u"update"_qs};
    QTest::newRow("edit then delete is one delete") << u"f e d"_qs << QStringList{u"delete"_qs};
    QTest::newRow("order of first change") << u"l d f e i"_qs << QStringList{u"delete"_qs, u"update"_qs, u"insert"_qs};
}

void TestDataSet::changeLog()
{
    QFETCH(QString, script);
    QFETCH(QStringList, ops);
    int n = 0;
    for (const QString &step : script.split(u' ')) {
        if (step == u"i") {
            FData->Append();
            FData->FieldByName(u"banco"_qs).SetAsString(u"NOVO"_qs);
            FData->Post();
        } else if (step == u"e") {
            FData->Edit();
            FData->FieldByName(u"banco"_qs).SetAsString(u"EDITADO "_qs + QString::number(++n));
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
        if (o.value(u"op").toString() != u"insert")
            QVERIFY2(o.value(u"key").isDouble(), "updates and deletes carry the original key");
    }
}

void TestDataSet::editBackToOriginalIsNoChange()
{
    FData->Edit();
    FData->FieldByName(u"banco"_qs).SetAsString(u"X"_qs);
    FData->Post();
    QCOMPARE(FData->ChangeCount(), 1);
    FData->Edit();
    FData->FieldByName(u"banco"_qs).SetAsString(u"BANCO DO BRASIL"_qs);
    FData->Post();
    QCOMPARE(FData->ChangeCount(), 0);
}

void TestDataSet::onlyUpdateColumnsOfTheTableAreSent()
{
    FData->FieldByName(u"codCOMPE"_qs).SetFlag(TFieldFlag::InUpdate, false);
    FData->Edit();
    FData->FieldByName(u"banco"_qs).SetAsString(u"BB"_qs);
    FData->FieldByName(u"codCOMPE"_qs).SetAsString(u"999"_qs);
    FData->FieldByName(u"nomeConta"_qs).SetAsString(u"joined"_qs);
    FData->FieldByName(u"LIMITE"_qs).SetAsString(u"10,5"_qs);
    FData->Post();
    FData->Append();
    FData->FieldByName(u"banco"_qs).SetAsString(u"NOVO"_qs);
    FData->FieldByName(u"nomeConta"_qs).SetAsString(u"joined"_qs);
    FData->Post();
    const QJsonArray changes = FData->ChangesAsJson();
    QCOMPARE(changes.size(), 2);
    const QJsonObject update = changes[0].toObject();
    QCOMPARE(update.value(u"key").toInteger(), 1);
    QCOMPARE(update.value(u"values").toObject(),
             QJsonObject({{u"banco"_qs, u"BB"_qs}, {u"LIMITE"_qs, u"10.5000"_qs}}));
    // The auto-increment key and null columns are left to the database.
    QCOMPARE(changes[1].toObject().value(u"values").toObject(), QJsonObject({{u"banco"_qs, u"NOVO"_qs}}));
}

void TestDataSet::requiredFieldBlocksPost()
{
    FData->FieldByName(u"banco"_qs).SetRequired(true).SetDisplayLabel(u"Banco"_qs);
    FData->Append();
    FData->FieldByName(u"banco"_qs).SetAsString(u"   "_qs);
    try {
        FData->Post();
        QFAIL("a blank required field must stop the post");
    } catch (const ExceptionQuenlora &e) {
        QCOMPARE(e.Message(), u"O campo 'Banco' é obrigatório."_qs);
    }
    QCOMPARE(FData->State(), TDataSetState::dsInsert);
    FData->FieldByName(u"banco"_qs).SetAsString(u"OK"_qs);
    FData->Post();
    QCOMPARE(FData->ChangeCount(), 1);
}

void TestDataSet::applyWritesGeneratedKeys()
{
    QSignalSpy rowChanges(FData, &TDataSet::rowChanged);
    FData->Append();
    FData->FieldByName(u"banco"_qs).SetAsString(u"A"_qs);
    FData->Post();
    FData->Append();
    FData->FieldByName(u"banco"_qs).SetAsString(u"B"_qs);
    FData->Post();
    FData->First();
    FData->Delete();
    rowChanges.clear();
    QVERIFY(FData->ApplyUpdates());
    QCOMPARE(FProvider.Sent.size(), 1);
    QCOMPARE(Ops(FProvider.Sent[0]), QStringList({u"insert"_qs, u"insert"_qs, u"delete"_qs}));
    QCOMPARE(FData->ChangeCount(), 0);
    QVERIFY(FData->Locate(u"banco"_qs, u"A"_qs));
    QCOMPARE(FData->FieldByName(u"CODIGO"_qs).AsInteger(), 100);
    QVERIFY(FData->Locate(u"banco"_qs, u"B"_qs));
    QCOMPARE(FData->FieldByName(u"CODIGO"_qs).AsInteger(), 101);
    QCOMPARE(rowChanges.count(), 2);
}

void TestDataSet::applyFailureKeepsLogAndRows()
{
    FData->Edit();
    FData->FieldByName(u"banco"_qs).SetAsString(u"X"_qs);
    FData->Append();   // posts the edit first
    FData->FieldByName(u"banco"_qs).SetAsString(u"Y"_qs);
    FProvider.FailWith = u"Duplicate entry 'Y' for key 'banco'"_qs;
    // A pending insert is posted by ApplyUpdates before sending.
    QVERIFY(!FData->ApplyUpdates());
    QCOMPARE(FData->LastError(), FProvider.FailWith);
    QCOMPARE(FData->ChangeCount(), 2);
    QCOMPARE(FData->RecordCount(), 4);
    QVERIFY(FData->FieldByName(u"CODIGO"_qs).IsNull());
    // Fixed and sent again: the same batch goes.
    FProvider.FailWith.clear();
    QVERIFY(FData->ApplyUpdates());
    QCOMPARE(FProvider.Sent.size(), 2);
    QCOMPARE(FProvider.Sent[0], FProvider.Sent[1]);
    QCOMPARE(FData->FieldByName(u"CODIGO"_qs).AsInteger(), 100);
}

void TestDataSet::applyWithNothingPendingSendsNothing()
{
    QVERIFY(FData->ApplyUpdates());
    QVERIFY(FProvider.Sent.isEmpty());
    FData->SetProvider(nullptr);
    FData->Edit();
    FData->FieldByName(u"banco"_qs).SetAsString(u"X"_qs);
    QVERIFY(!FData->ApplyUpdates());
    QVERIFY(!FData->LastError().isEmpty());
    QCOMPARE(FData->ChangeCount(), 1);
}

void TestDataSet::refreshKeepsPositionAndConfig()
{
    FData->FieldByName(u"LIMITE"_qs).SetDisplayFormat(u"###,###,##0.00"_qs);
    TField *limite = &FData->FieldByName(u"LIMITE"_qs);
    FData->Locate(u"CODIGO"_qs, 2);
    auto rows = BankRows();
    rows.prepend({qlonglong(7), u"000"_qs, u"NOVO PRIMEIRO"_qs, QVariant(), QVariant(), QVariant()});
    FProvider.RefreshFields = BankFields();
    FProvider.RefreshRows = rows;
    FData->Refresh();
    QCOMPARE(FData->RecordCount(), 4);
    QCOMPARE(FData->FieldByName(u"CODIGO"_qs).AsInteger(), 2);
    QCOMPARE(&FData->FieldByName(u"LIMITE"_qs), limite);
    QCOMPARE(limite->DisplayFormat(), u"###,###,##0.00"_qs);
    QVERIFY(FData->FieldByName(u"CODIGO"_qs).AutoInc());
}

void TestDataSet::refreshRefusesPendingChanges()
{
    FData->Delete();
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, FData->Refresh());
    QCOMPARE(FData->ChangeCount(), 1);
}

void TestDataSet::cancelUpdatesRestoresRows()
{
    FData->Edit();
    FData->FieldByName(u"banco"_qs).SetAsString(u"X"_qs);
    FData->Post();
    FData->Last();
    FData->Delete();
    FData->Append();
    FData->FieldByName(u"banco"_qs).SetAsString(u"Y"_qs);
    FData->Post();
    FData->CancelUpdates();
    QCOMPARE(FData->ChangeCount(), 0);
    QCOMPARE(FData->RecordCount(), 3);
    FData->First();
    QCOMPARE(FData->FieldByName(u"banco"_qs).AsString(), u"BANCO DO BRASIL"_qs);
    FData->Last();
    QCOMPARE(FData->FieldByName(u"banco"_qs).AsString(), u"ITAÚ"_qs);
}

void TestDataSet::memTable()
{
    auto mem = TModelConnectionMemTableFD::New();
    TDataSet &d = mem->DataSet();
    QVERIFY(!d.Active());
    QVERIFY_THROWS_EXCEPTION(ExceptionQuenlora, d.Append());
    d.AddFieldDef(u"Nome"_qs, TFieldType::String, 30).AddFieldDef(u"Valor"_qs, TFieldType::Decimal).CreateDataSet();
    QVERIFY(d.Active());
    QVERIFY(d.IsEmpty());
    d.Edit();   // on an empty table Edit begins a new row
    QCOMPARE(d.State(), TDataSetState::dsInsert);
    d.FieldByName(u"nome"_qs).SetAsString(u"a"_qs);
    d.FieldByName(u"valor"_qs).SetAsMoney(TMoney::FromRaw(12345));
    d.Post();
    QCOMPARE(d.RecordCount(), 1);
    QCOMPARE(d.FieldByName(u"valor"_qs).AsString(), u"1.2345"_qs);
    d.Refresh();   // nothing to re-read; rows stay
    QCOMPARE(d.RecordCount(), 1);
}

void TestDataSet::modelFollowsDataSet()
{
    TDataSetModel model(FData);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 6);
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), u"banco"_qs);
    FData->FieldByName(u"banco"_qs).SetDisplayLabel(u"Banco"_qs);
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), u"Banco"_qs);
    FData->FieldByName(u"LIMITE"_qs).SetDisplayFormat(u"###,###,##0.00"_qs);
    QCOMPARE(model.index(0, 3).data().toString(), u"1.500,00"_qs);
    QCOMPARE(model.index(0, 3).data(Qt::EditRole).toDouble(), 1500.0);
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    FData->Edit();
    FData->FieldByName(u"banco"_qs).SetAsString(u"AO VIVO"_qs);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.index(0, 2).data().toString(), u"AO VIVO"_qs);
    FData->Cancel();
    QCOMPARE(model.index(0, 2).data().toString(), u"BANCO DO BRASIL"_qs);

    FData->Insert();
    QCOMPARE(model.rowCount(), 4);
    FData->Cancel();
    QCOMPARE(model.rowCount(), 3);
    FData->Delete();
    QCOMPARE(model.rowCount(), 2);

    QVERIFY(model.setData(model.index(1, 2), u"PELO MODELO"_qs));
    QCOMPARE(FData->RecNo(), 2);
    QCOMPARE(FData->State(), TDataSetState::dsEdit);
    FData->Post();

    model.SetColumns({u"BANCO"_qs, u"codigo"_qs, u"nada"_qs});
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.FieldIndexOfColumn(1), 0);

    FData->DisableControls();
    for (int i = 0; i < 50; ++i) {
        FData->Append();
        FData->FieldByName(u"banco"_qs).SetAsString(QString::number(i));
        FData->Post();
    }
    FData->EnableControls();
    QCOMPARE(model.rowCount(), 52);

    FData->Close();
    QCOMPARE(model.rowCount(), 0);
    FData->Load(BankFields(), BankRows());
    QCOMPARE(model.rowCount(), 3);
}

QUENLORA_CORE_TEST_MAIN(TestDataSet, QCoreApplication)
#include "tst_dataset.moc"
