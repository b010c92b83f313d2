/*
 * Keeps a table in memory: field objects for the columns, a vector of rows, a cursor with Bof/Eof
 * flags, an edit buffer and a log of changed row ids. Load or Reload fills fields and rows. Edit,
 * Insert and Append copy values into FBuffer, and Post writes the buffer back, marks the row
 * Inserted or Modified and logs its id; Delete records the row in FDeleted. ApplyUpdates runs
 * PrepararEnvio to build a JSON batch from the log, TEnvioAlteracoes::Enviar to send it through
 * the provider, and ConcluirEnvio to merge the answer or reload a conflicting row. Signals are
 * emitted only when Quiet() is false.
 */
#include "model/data/TDataSet.h"

#include "core/ExceptionQuenlora.h"
#include "model/data/FieldValue.h"

#include <QJsonObject>

namespace {
// Every error raised in this file is an ExceptionQuenlora. The [[noreturn]] mark lets callers such
// as Field() go on as if the value were valid after the check.
[[noreturn]] void Raise(const QString &AText)
{
    throw ExceptionQuenlora(AText);
}

// Starting flags for a freshly loaded column. Every column takes part in updates and where
// clauses, a primary key adds InKey, and an auto-increment column is also read-only. This function
// never sets Required.
TFieldFlags DefaultFlags(const TFieldDef &ADef)
{
    TFieldFlags flags = TFieldFlag::InUpdate | TFieldFlag::InWhere;
    if (ADef.PrimaryKey)
        flags |= TFieldFlag::InKey;
    if (ADef.AutoIncrement)
        flags |= TFieldFlag::AutoInc | TFieldFlag::ReadOnly;
    return flags;
}
}

TDataSet::TDataSet(QObject *AParent)
    : QObject(AParent)
{
}

TDataSet::~TDataSet() = default;

// ---- structure -----------------------------------------------------------

void TDataSet::Load(const QList<TFieldDef> &AFields, QList<QVariantList> ARows)
{
    // Load resets each field's flags, display format and label to the defaults. Reload passes
    // AKeepConfig true, so whatever callers configured on the fields is kept.
    LoadInternal(AFields, ARows, false);
}

void TDataSet::Reload(const QList<TFieldDef> &AFields, QList<QVariantList> ARows)
{
    LoadInternal(AFields, ARows, true);
}

// Rows are moved out of ARows into FRows, which leaves ARows empty. After loading, the cursor is
// on row 0, or -1 when there are no rows. Bof is true, the state is dsBrowse, and the buffer and
// change log are cleared.
void TDataSet::LoadInternal(const QList<TFieldDef> &AFields, QList<QVariantList> &ARows, bool AKeepConfig)
{
    if (!Quiet())
        emit aboutToBeReset();
    const TDataSetState oldState = FState;

    // Columns count as the same when the count matches and each name matches its position,
    // ignoring case. For example 'ID','Nome' matches 'id','NOME'. Types may still differ, because
    // FDef is replaced in either case.
    bool sameColumns = qsizetype(FFields.size()) == AFields.size();
    for (qsizetype i = 0; sameColumns && i < AFields.size(); ++i)
        sameColumns = FFields[size_t(i)]->FDef.Name.compare(AFields[i].Name, Qt::CaseInsensitive) == 0;
    if (sameColumns) {
        // Same columns: keep the field objects so that references held by
        // callers stay valid across opens of the same statement.
        for (qsizetype i = 0; i < AFields.size(); ++i) {
            TField &f = *FFields[size_t(i)];
            f.FDef = AFields[i];
            if (!AKeepConfig) {
                f.FFlags = DefaultFlags(AFields[i]);
                f.FDisplayFormat.clear();
                f.FDisplayLabel.clear();
            }
        }
    } else {
        // A different shape destroys every field object. A TField reference taken before this load
        // no longer refers to a live object.
        FFields.clear();
        for (qsizetype i = 0; i < AFields.size(); ++i) {
            auto f = std::make_unique<TField>(this, int(i), AFields[i]);
            f->FFlags = DefaultFlags(AFields[i]);
            FFields.push_back(std::move(f));
        }
    }
    // The index is rebuilt after both branches so that FIndex and the name map follow the new
    // definitions. Auto-increment flags are then applied again, so a name set through
    // SetAutoIncFieldName survives a Load that reset the flags.
    RebuildFieldIndex();
    ApplyAutoIncFlags();

    const int columns = int(FFields.size());
    FRows.clear();
    FRows.reserve(size_t(ARows.size()));
    for (auto &values : ARows) {
        // resize pads short rows with null values and drops extra ones. Every row then holds
        // exactly one value per field, which Value() and BuildChanges index into.
        values.resize(columns);
        TRow row;
        row.Values = std::move(values);
        // FNextId is only ever incremented in these methods. Ids therefore do not repeat across
        // loads, and an id in the change log keeps naming one row.
        row.Id = FNextId++;
        FRows.push_back(std::move(row));
    }
    ARows.clear();
    ResetChangeLog();
    FBuffer.clear();
    FModified = false;
    FInsertedAt = -1;
    FState = TDataSetState::dsBrowse;
    FCurrent = FRows.empty() ? -1 : 0;
    FBof = true;
    FEof = FRows.empty();
    if (!Quiet()) {
        emit wasReset();
        // For example, reloading a set that is already browsing emits wasReset and
        // currentRowChanged but not stateChanged.
        if (oldState != FState)
            emit stateChanged(FState);
        emit currentRowChanged(FCurrent);
    }
}

void TDataSet::AppendLoaded(QList<QVariantList> ARows)
{
    // Empty input returns before any check or signal. Any other input requires browse state and
    // throws otherwise.
    if (ARows.isEmpty())
        return;
    if (FState != TDataSetState::dsBrowse)
        throw ExceptionQuenlora(QStringLiteral("Conjunto de dados não está em modo de navegação."));
    // These are the indexes of the new rows. For example, 10 rows plus 5 new ones announce 10..14
    // before the vector grows.
    const int first = int(FRows.size());
    const int last = first + int(ARows.size()) - 1;
    if (!Quiet())
        emit rowsAboutToBeAppended(first, last);
    const int columns = int(FFields.size());
    FRows.reserve(FRows.size() + size_t(ARows.size()));
    for (auto &values : ARows) {
        values.resize(columns);
        TRow row;
        row.Values = std::move(values);
        row.Id = FNextId++;
        FRows.push_back(std::move(row));
    }
    // Rows after the last one: the current row stays, but it is no longer
    // the last.
    FEof = FRows.empty();
    if (!Quiet())
        emit rowsAppended();
}

TDataSet &TDataSet::AddFieldDef(const TFieldDef &ADef)
{
    // Definitions only queue here; the fields do not change until CreateDataSet. Returning *this
    // lets calls chain.
    FPendingDefs.append(ADef);
    return *this;
}

TDataSet &TDataSet::AddFieldDef(const QString &AName, TFieldType AType, int ASize)
{
    // Only name, type and size are set; the other TFieldDef members keep their defaults.
    TFieldDef def;
    def.Name = AName;
    def.Type = AType;
    def.Size = ASize;
    return AddFieldDef(def);
}

TDataSet &TDataSet::CreateDataSet()
{
    // With nothing queued, the current definitions are reused. CreateDataSet on an open set
    // therefore empties its rows but keeps its columns. With no fields at all it opens with none.
    const QList<TFieldDef> defs = FPendingDefs.isEmpty() ? FieldDefs() : FPendingDefs;
    FPendingDefs.clear();
    // This uses Load rather than Reload, so flags, display formats and labels return to their
    // defaults even when the field objects are kept.
    Load(defs, {});
    return *this;
}

void TDataSet::Close()
{
    // A set that is already closed and has no fields returns without signals, so a repeated Close
    // is silent.
    if (FState == TDataSetState::dsInactive && FFields.empty())
        return;
    if (!Quiet())
        emit aboutToBeReset();
    ClearAll();
    if (!Quiet()) {
        emit wasReset();
        // stateChanged is emitted unconditionally here, even when the set was already dsInactive
        // but still had fields.
        emit stateChanged(FState);
        emit currentRowChanged(FCurrent);
    }
}

// Drops every field object and row, so earlier TField references do not survive. FNextId,
// FAutoIncField, FUpdateTable and the delete stamp are left as they are.
void TDataSet::ClearAll()
{
    FFields.clear();
    FFieldIndex.clear();
    FRows.clear();
    ResetChangeLog();
    FBuffer.clear();
    FModified = false;
    FInsertedAt = -1;
    FCurrent = -1;
    FBof = FEof = true;
    FState = TDataSetState::dsInactive;
}

// Lookup keys are lower-cased names. When two columns share a name, the first keeps the key: a
// result with 'ID' twice makes FieldByName("id") return column 0. FIndex is rewritten so each
// field knows its position.
void TDataSet::RebuildFieldIndex()
{
    FFieldIndex.clear();
    for (size_t i = 0; i < FFields.size(); ++i) {
        FFields[i]->FIndex = int(i);
        const QString key = FFields[i]->FDef.Name.toLower();
        if (!FFieldIndex.contains(key))
            FFieldIndex.insert(key, int(i));
    }
}

TField &TDataSet::Field(int AIndex) const
{
    if (AIndex < 0 || AIndex >= FieldCount())
        Raise(QStringLiteral("Índice de campo fora do intervalo: ") + QString::number(AIndex) + u'.');
    return *FFields[size_t(AIndex)];
}

TField &TDataSet::FieldByName(const QString &AName) const
{
    TField *f = FindField(AName);
    if (!f)
        Raise(QStringLiteral("Campo '") + AName + QStringLiteral("' não encontrado."));
    return *f;
}

TField *TDataSet::FindField(const QString &AName) const
{
    // The lookup ignores case through FieldIndex. It returns nullptr instead of throwing;
    // FieldByName turns that into an exception.
    const int i = FieldIndex(AName);
    return i < 0 ? nullptr : FFields[size_t(i)].get();
}

int TDataSet::FieldIndex(const QString &AName) const
{
    return FFieldIndex.value(AName.toLower(), -1);
}

QList<TFieldDef> TDataSet::FieldDefs() const
{
    // Copies of the current definitions in column order, which CreateDataSet uses to rebuild the
    // same columns.
    QList<TFieldDef> defs;
    defs.reserve(qsizetype(FFields.size()));
    for (const auto &f : FFields)
        defs.append(f->FDef);
    return defs;
}

void TDataSet::RaiseIfInactive() const
{
    if (FState == TDataSetState::dsInactive)
        Raise(QStringLiteral("O conjunto de dados não está aberto."));
}

// ---- navigation ------------------------------------------------------------

void TDataSet::SetState(TDataSetState AState)
{
    // Emits only when the state really changes.
    if (FState == AState)
        return;
    FState = AState;
    if (!Quiet())
        emit stateChanged(FState);
}

void TDataSet::SetCurrentInternal(int ARow)
{
    if (FCurrent == ARow)
        return;
    FCurrent = ARow;
    if (!Quiet())
        emit currentRowChanged(FCurrent);
}

void TDataSet::CheckBrowseMove()
{
    // Every move first ends an open edit or insert. A modified buffer is posted, which throws on
    // an empty required field and so aborts the move. An untouched buffer is cancelled, which for
    // an insert removes the blank row.
    if (FState == TDataSetState::dsInsert || FState == TDataSetState::dsEdit) {
        if (FModified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::SetRecNo(int ARecNo)
{
    // RecNo is 1-based, so SetRecNo(1) selects row 0.
    SetCurrentRow(ARecNo - 1);
}

void TDataSet::SetCurrentRow(int ARow)
{
    RaiseIfInactive();
    CheckBrowseMove();
    // On an empty set the call returns after ending any edit. FCurrent stays -1 and Bof/Eof keep
    // their values.
    if (FRows.empty())
        return;
    // Out-of-range targets are clamped: 12 on a 5-row set selects row 4, and -3 selects row 0. Bof
    // and Eof both become false, even at the ends.
    const int row = std::clamp(ARow, 0, RecordCount() - 1);
    FBof = FEof = false;
    SetCurrentInternal(row);
}

void TDataSet::First()
{
    RaiseIfInactive();
    CheckBrowseMove();
    // Bof becomes true even though row 0 is current. Eof is true only when there are no rows.
    FBof = true;
    FEof = FRows.empty();
    SetCurrentInternal(FRows.empty() ? -1 : 0);
}

void TDataSet::Last()
{
    RaiseIfInactive();
    CheckBrowseMove();
    FEof = true;
    FBof = FRows.empty();
    // On an empty set RecordCount() - 1 is -1, which matches the no-row cursor.
    SetCurrentInternal(RecordCount() - 1);
}

void TDataSet::Next()
{
    RaiseIfInactive();
    CheckBrowseMove();
    // At the last row the cursor stays and only Eof is set. A loop of the form while (!Eof) { ...;
    // Next(); } therefore visits the last row and then stops.
    if (FCurrent + 1 < RecordCount()) {
        FBof = FEof = false;
        SetCurrentInternal(FCurrent + 1);
    } else {
        FEof = true;
    }
}

void TDataSet::Prior()
{
    RaiseIfInactive();
    CheckBrowseMove();
    // At row 0, or with no row, only Bof is set and the cursor stays.
    if (FCurrent > 0) {
        FBof = FEof = false;
        SetCurrentInternal(FCurrent - 1);
    } else {
        FBof = true;
    }
}

bool TDataSet::Locate(const QString &AFieldName, const QVariant &AValue, TLocateOptions AOptions)
{
    RaiseIfInactive();
    // The field is looked up before the edit is ended, so an unknown name throws while the edit is
    // still open.
    const TField &field = FieldByName(AFieldName);
    CheckBrowseMove();
    const int col = field.Index();
    // Any option at all switches to comparing text. With no options, the value is converted to the
    // column's type and compared as a variant.
    const bool asText = AOptions != TLocateOptions();
    bool ok = false;
    const QVariant wanted = asText ? QVariant() : FieldValue::Convert(field.DataType(), AValue, &ok);
    const QString wantedText = AValue.toString();
    const Qt::CaseSensitivity cs = AOptions.testFlag(TLocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int r = 0; r < RecordCount(); ++r) {
        // CheckBrowseMove has already closed any edit, so the stored values are the ones compared,
        // not a buffer.
        const QVariant &v = FRows[size_t(r)].Values[col];
        bool match = false;
        // When the conversion fails, the text path is used even with no options. It then compares
        // whole texts case-sensitively, against ToText of each stored value.
        if (!asText && ok) {
            // Null matches only null, so searching for a null value finds the first row whose
            // value is null.
            match = v.isNull() ? wanted.isNull() : (v == wanted);
        } else {
            const QString text = FieldValue::ToText(field.DataType(), field.Decimals(), v);
            match = AOptions.testFlag(TLocateOption::PartialKey) ? text.startsWith(wantedText, cs)
                                                                 : text.compare(wantedText, cs) == 0;
        }
        // The first match in row order wins. When nothing matches, the cursor, Bof and Eof are
        // unchanged and false is returned.
        if (match) {
            FBof = FEof = false;
            SetCurrentInternal(r);
            return true;
        }
    }
    return false;
}

QVariant TDataSet::Value(int ARow, int AField) const
{
    // A row or field out of range gives a null QVariant.
    if (ARow < 0 || ARow >= RecordCount() || AField < 0 || AField >= FieldCount())
        return {};
    // During an edit or insert, the current row shows the buffer instead of the stored values, so
    // views see values that are not yet posted.
    if (ARow == FCurrent && (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert))
        return FBuffer.value(AField);
    return FRows[size_t(ARow)].Values[AField];
}

QString TDataSet::DisplayText(int ARow, int AField) const
{
    if (AField < 0 || AField >= FieldCount())
        return {};
    const TField &f = *FFields[size_t(AField)];
    // The row bound is checked inside Value(). Display therefore also follows the edit buffer for
    // the current row.
    return FieldValue::ToDisplay(f.FDef.Type, f.FDef.Decimals, f.FDisplayFormat, Value(ARow, AField));
}

QVariant TDataSet::CurrentValue(int AField) const
{
    return Value(FCurrent, AField);
}

QVariant TDataSet::CurrentOldValue(int AField) const
{
    // Returns the value from before this session's edits: null for an Inserted row, Original for a
    // Modified row, otherwise the stored value. It reads FRows and never the open buffer.
    if (FCurrent < 0 || AField < 0 || AField >= FieldCount())
        return {};
    const TRow &row = FRows[size_t(FCurrent)];
    if (row.Status == TRowStatus::Inserted)
        return {};
    if (row.Status == TRowStatus::Modified)
        return row.Original.value(AField);
    return row.Values[AField];
}

void TDataSet::SetCurrentValue(int AField, const QVariant &AValue)
{
    // No conversion happens here; the caller's value is stored as given, and Post stores it in the
    // row as it is.
    if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert)
        Raise(QStringLiteral("O conjunto de dados não está em modo de edição ou inserção."));
    // Setting an equal value with the same nullness does nothing: FModified stays false and no
    // fieldChanged is emitted. The nullness check keeps a change between null and a non-null value
    // that compares equal from being ignored.
    if (FBuffer[AField] == AValue && FBuffer[AField].isNull() == AValue.isNull())
        return;
    FBuffer[AField] = AValue;
    FModified = true;
    if (!Quiet())
        emit fieldChanged(FCurrent, AField);
}

// ---- editing -------------------------------------------------------------

void TDataSet::BeginInsertRow(int APosition)
{
    // A blank Inserted row goes into FRows at once, so views show it and Cancel can erase it at
    // FInsertedAt. Its values stay null until Post copies the buffer in. APosition must lie in
    // 0..RecordCount(), as Insert and Append pass.
    RaiseIfInactive();
    CheckBrowseMove();
    if (!Quiet())
        emit rowAboutToBeInserted(APosition);
    TRow row;
    row.Values = QVariantList(FieldCount());
    row.Id = FNextId++;
    row.Status = TRowStatus::Inserted;
    FRows.insert(FRows.begin() + APosition, std::move(row));
    FInsertedAt = APosition;
    FBuffer = QVariantList(FieldCount());
    FModified = false;
    FBof = FEof = false;
    // State and cursor are assigned directly rather than through SetState. The signals then go out
    // in the order rowInserted, currentRowChanged, stateChanged.
    FState = TDataSetState::dsInsert;
    FCurrent = APosition;
    if (!Quiet()) {
        emit rowInserted(APosition);
        emit currentRowChanged(FCurrent);
        emit stateChanged(FState);
    }
}

void TDataSet::Insert()
{
    RaiseIfInactive();
    CheckBrowseMove();
    // Inserts before the current row, or at 0 when there is no current row.
    BeginInsertRow(FCurrent < 0 ? 0 : FCurrent);
}

void TDataSet::Append()
{
    RaiseIfInactive();
    CheckBrowseMove();
    BeginInsertRow(RecordCount());
}

void TDataSet::Edit()
{
    RaiseIfInactive();
    // When an edit or insert is already open, the buffer is kept as it is.
    if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
        return;
    // On an empty set, Edit starts an append instead.
    if (FRows.empty()) {
        Append();
        return;
    }
    // The buffer starts as a copy of the stored row. Rows are non-empty here, and every method in
    // this file keeps FCurrent on a row whenever rows exist.
    FBuffer = FRows[size_t(FCurrent)].Values;
    FModified = false;
    SetState(TDataSetState::dsEdit);
}

void TDataSet::Post()
{
    if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert)
        return;
    // The required check runs before anything changes, so a failure throws with state, buffer and
    // row untouched. Auto-increment fields are skipped, and a string of only spaces such as '  '
    // counts as empty.
    for (const auto &f : FFields) {
        if (!f->Required() || f->AutoInc())
            continue;
        const QVariant &v = FBuffer[f->FIndex];
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
            Raise(QStringLiteral("O campo '") + f->DisplayLabel() + QStringLiteral("' é obrigatório."));
    }
    TRow &row = FRows[size_t(FCurrent)];
    // An insert is logged even when nothing was typed (FModified false). Posting a blank appended
    // row therefore still yields an insert change.
    if (FState == TDataSetState::dsInsert) {
        row.Values = FBuffer;
        row.Status = TRowStatus::Inserted;
        LogChange(row.Id);
    } else if (FModified) {
        // Only the first edit of a loaded row saves Original. Later edits of a Modified row keep
        // that first snapshot. An Inserted row just takes the new values and is not logged again.
        if (row.Status == TRowStatus::Unchanged) {
            row.Original = row.Values;
            row.Status = TRowStatus::Modified;
            LogChange(row.Id);
        }
        row.Values = FBuffer;
        // Edited back to what was loaded: nothing left to send.
        if (row.Status == TRowStatus::Modified && row.Values == row.Original) {
            row.Status = TRowStatus::Unchanged;
            row.Original.clear();
            FChangeOrder.removeOne(row.Id);
        }
    }
    FBuffer.clear();
    FModified = false;
    FInsertedAt = -1;
    FState = TDataSetState::dsBrowse;
    if (!Quiet()) {
        // rowChanged lets views replace the buffer values Value() was showing with the stored
        // ones.
        emit rowChanged(FCurrent);
        emit stateChanged(FState);
    }
}

void TDataSet::Cancel()
{
    // Outside insert and edit, Cancel does nothing.
    if (FState == TDataSetState::dsInsert) {
        // FInsertedAt, not FCurrent, locates the blank row to erase.
        const int pos = FInsertedAt;
        if (!Quiet())
            emit rowAboutToBeRemoved(pos);
        FRows.erase(FRows.begin() + pos);
        FBuffer.clear();
        FModified = false;
        FInsertedAt = -1;
        FState = TDataSetState::dsBrowse;
        // The cursor keeps its index, which now holds the following row, or moves to the new last
        // row. For example, cancelling an append at index 5 of 6 rows selects row 4.
        FCurrent = FRows.empty() ? -1 : std::min(pos, RecordCount() - 1);
        FBof = FCurrent <= 0;
        FEof = FRows.empty();
        if (!Quiet()) {
            emit rowRemoved(pos);
            emit currentRowChanged(FCurrent);
            emit stateChanged(FState);
        }
    } else if (FState == TDataSetState::dsEdit) {
        // Post never ran, so the stored row is untouched; dropping the buffer is enough.
        FBuffer.clear();
        FModified = false;
        FState = TDataSetState::dsBrowse;
        if (!Quiet()) {
            emit rowChanged(FCurrent);
            emit stateChanged(FState);
        }
    }
}

void TDataSet::Delete()
{
    RaiseIfInactive();
    // During an insert, Delete only cancels the blank row and nothing is logged. During an edit,
    // the edit is discarded first.
    if (FState == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (FState == TDataSetState::dsEdit)
        Cancel();
    if (FRows.empty())
        Raise(QStringLiteral("Não há registro para excluir."));
    const int pos = FCurrent;
    TRow &row = FRows[size_t(pos)];
    switch (row.Status) {
    // An inserted row was never sent, so deleting it only removes it from the log.
    case TRowStatus::Inserted:
        FChangeOrder.removeOne(row.Id);
        break;
    case TRowStatus::Modified:
        // A Modified row is already in the log. FDeleted stores its Original, the values as read,
        // which BuildChanges uses for key and where. The position is kept for CancelUpdates and
        // ReloadConflicting.
        FDeleted.insert(row.Id, TDeleted{row.Original, pos});
        break;
    case TRowStatus::Unchanged:
        FDeleted.insert(row.Id, TDeleted{row.Values, pos});
        LogChange(row.Id);
        break;
    }
    if (!Quiet())
        emit rowAboutToBeRemoved(pos);
    FRows.erase(FRows.begin() + pos);
    // Deleting index 2 of 3 rows selects row 1 with Eof true. Deleting index 0 of 3 keeps index 0
    // with Bof true. No stateChanged is emitted, since the state stays browse.
    FCurrent = FRows.empty() ? -1 : std::min(pos, RecordCount() - 1);
    FEof = FRows.empty() || pos >= RecordCount();
    FBof = FCurrent <= 0;
    if (!Quiet()) {
        emit rowRemoved(pos);
        emit currentRowChanged(FCurrent);
    }
}

// ---- change log ------------------------------------------------------------

void TDataSet::LogChange(quint64 AId)
{
    // Each id appears once, in the order its row first changed. BuildChanges walks ids in this
    // order, so it is also the order of the batch.
    if (!FChangeOrder.contains(AId))
        FChangeOrder.append(AId);
}

void TDataSet::ResetChangeLog()
{
    // Row statuses and Original are not touched here; MergeChangeLog and CancelUpdates reset those
    // themselves.
    FChangeOrder.clear();
    FDeleted.clear();
}

int TDataSet::RowIndexById(quint64 AId) const
{
    // A linear search by Id. It returns -1 when the row is no longer in FRows.
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Id == AId)
            return int(i);
    return -1;
}

void TDataSet::SetAutoIncFieldName(const QString &AName)
{
    // The name is kept even when no such field exists yet. ApplyAutoIncFlags runs again on every
    // load, so the flags reach the field once it appears.
    FAutoIncField = AName;
    ApplyAutoIncFlags();
}

void TDataSet::ApplyAutoIncFlags()
{
    // Flags are only ever added. Clearing the name later does not remove them from the field.
    // Required is cleared so Post never asks for a value the server generates.
    if (FAutoIncField.isEmpty())
        return;
    if (TField *f = FindField(FAutoIncField)) {
        f->FFlags |= TFieldFlag::AutoInc | TFieldFlag::InKey | TFieldFlag::InUpdate
                   | TFieldFlag::InWhere | TFieldFlag::ReadOnly;
        f->FFlags &= ~TFieldFlags(TFieldFlag::Required);
    }
}

QString TDataSet::KeyFieldName() const
{
    // The auto-increment field wins when it exists. Otherwise the first field flagged InKey is
    // used. When neither exists the name is empty, which PrepararEnvio rejects for updates and
    // deletes.
    if (!FAutoIncField.isEmpty() && FindField(FAutoIncField))
        return FindField(FAutoIncField)->FieldName();
    for (const auto &f : FFields)
        if (f->InKey())
            return f->FieldName();
    return {};
}

QVariant TDataSet::KeyValueOf(const QVariantList &AValues) const
{
    const int key = FieldIndex(KeyFieldName());
    // An AValues list shorter than the key index also gives null.
    return key < 0 ? QVariant() : AValues.value(key);
}

bool TDataSet::IncludedInUpdate(const TField &AField) const
{
    // Fields without InUpdate never take part, whatever their origin.
    if (!AField.InUpdate())
        return false;
    // Columns of other tables (joins) and expressions never go to the update
    // table. Hand-built tables carry no origin at all and keep every column.
    const QString &origin = AField.Origin();
    if (origin.isEmpty()) {
        for (const auto &f : FFields)
            if (!f->Origin().isEmpty())
                return false;
        return true;
    }
    if (FUpdateTable.isEmpty())
        return true;
    // Only the last dot-separated part of the update table is compared, ignoring case. For
    // example, update table 'vendas.pedido' accepts origin 'PEDIDO'. An empty FUpdateTable accepts
    // any origin.
    const QString table = FUpdateTable.section(u'.', -1);
    return origin.compare(table, Qt::CaseInsensitive) == 0;
}

QJsonArray TDataSet::BuildChanges(QList<quint64> *AIds) const
{
    // Each logged id yields at most one object with op, key, where and values. AIds gets the id of
    // every object appended, in the same order. ConcluirEnvio relies on that order to map answer
    // index i and a conflict's Change back to a row.
    QJsonArray changes;
    if (FChangeOrder.isEmpty())
        return changes;
    // rowOf is built once rather than searching per id. Only rows with a status are indexed, so a
    // logged id whose row is Unchanged or gone is skipped below.
    QHash<quint64, int> rowOf;
    rowOf.reserve(FChangeOrder.size());
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Status != TRowStatus::Unchanged)
            rowOf.insert(FRows[i].Id, int(i));
    const int keyIndex = FieldIndex(KeyFieldName());
    auto keyJson = [&](const QVariantList &AValues) {
        return keyIndex < 0 ? QJsonValue() : FieldValue::ToJson(FFields[size_t(keyIndex)]->DataType(), AValues.value(keyIndex));
    };
    auto comparable = [this](const TField &AField) { return Comparable(AField); };
    for (quint64 id : FChangeOrder) {
        QJsonObject change;
        if (const auto d = FDeleted.constFind(id); d != FDeleted.cend()) {
            change.insert(u"op", QStringLiteral("delete"));
            // The key comes from the values as read. where carries every other comparable column's
            // value as read.
            change.insert(u"key", keyJson(d->Original));
            QJsonObject where;
            for (const auto &f : FFields)
                if (IncludedInUpdate(*f) && comparable(*f) && f->FIndex != keyIndex)
                    where.insert(f->FieldName(), FieldValue::ToJson(f->DataType(), d->Original.value(f->FIndex)));
            if (!where.isEmpty())
                change.insert(u"where", where);
            // When a delete stamp field is set and belongs to the update table, the delete also
            // carries values with that field set to FDeleteStampValue.
            if (const TField *stamp = FindField(FDeleteStampField); stamp && IncludedInUpdate(*stamp))
                change.insert(u"values", QJsonObject{{stamp->FieldName(),
                                                      FieldValue::ToJson(stamp->DataType(), FDeleteStampValue)}});
        } else {
            const int r = rowOf.value(id, -1);
            if (r < 0)
                continue;
            const TRow &row = FRows[size_t(r)];
            QJsonObject values;
            QJsonObject where;
            for (const auto &f : FFields) {
                if (!IncludedInUpdate(*f))
                    continue;
                const int c = f->FIndex;
                const QVariant &v = row.Values[c];
                if (row.Status == TRowStatus::Inserted) {
                    // Inserts leave out auto-increment and null columns.
                    if (f->AutoInc() || v.isNull())
                        continue;
                } else {
                    const QVariant &old = row.Original[c];
                    // Unchanged columns are left out of an update, so values holds only what
                    // changed.
                    if (v == old && v.isNull() == old.isNull())
                        continue;
                    // Only the columns this user changed must be as read:
                    // another user's change to other columns is kept.
                    if (comparable(*f))
                        where.insert(f->FieldName(), FieldValue::ToJson(f->DataType(), old));
                }
                values.insert(f->FieldName(), FieldValue::ToJson(f->DataType(), v));
            }
            if (row.Status == TRowStatus::Inserted) {
                change.insert(u"op", QStringLiteral("insert"));
            } else {
                // An update with nothing left to send produces no object. Its id is not appended
                // to AIds either, so indexes stay aligned with the batch.
                if (values.isEmpty())
                    continue;
                change.insert(u"op", QStringLiteral("update"));
                // The key is taken from Original, so a row whose key column was edited is still
                // addressed by the key as read.
                change.insert(u"key", keyJson(row.Original));
                if (!where.isEmpty())
                    change.insert(u"where", where);
            }
            change.insert(u"values", values);
        }
        changes.append(change);
        if (AIds)
            AIds->append(id);
    }
    return changes;
}

QJsonArray TDataSet::ChangesAsJson() const
{
    return BuildChanges(nullptr);
}

// This requires IncludedInUpdate, so columns of other tables are never compared. It is used for
// update and delete where clauses and by ValuesAsRead.
bool TDataSet::Comparable(const TField &AField) const
{
    // Floating-point and binary columns do not compare reliably as text;
    // the others tell whether a row still holds what was read.
    return IncludedInUpdate(AField) && AField.DataType() != TFieldType::Float
        && AField.DataType() != TFieldType::Blob && !AField.AutoInc();
}

QList<QPair<QString, QJsonValue>> TDataSet::ValuesAsRead() const
{
    QList<QPair<QString, QJsonValue>> out;
    // Returns the current row's comparable non-key columns as read: Original for a Modified row,
    // otherwise the stored values. The result is empty when there is no current row or the row is
    // Inserted. The open buffer is never read.
    if (FCurrent < 0)
        return out;
    const TRow &row = FRows[size_t(FCurrent)];
    const QVariantList &values = row.Status == TRowStatus::Modified ? row.Original : row.Values;
    if (row.Status == TRowStatus::Inserted)
        return out;
    for (const auto &f : FFields)
        if (Comparable(*f) && !f->InKey())
            out.append({f->FieldName(), FieldValue::ToJson(f->DataType(), values.value(f->FIndex))});
    return out;
}

void TDataSet::SetDeleteStamp(const QString &AField, const QVariant &AValue)
{
    // Both are only stored here; BuildChanges reads them when it builds a delete.
    FDeleteStampField = AField;
    FDeleteStampValue = AValue;
}

void TDataSet::MergeRow(int ARow, const QList<TFieldDef> &AFields, const QVariantList &AValues)
{
    // Server values are copied into row ARow by column name, ignoring case. Unknown columns,
    // columns outside the update table and values that fail to convert are left as they were,
    // while a null always overwrites. Status and Original are not changed, and ARow must be a
    // valid index.
    TRow &row = FRows[size_t(ARow)];
    for (qsizetype i = 0; i < AFields.size() && i < AValues.size(); ++i) {
        TField *f = FindField(AFields[i].Name);
        if (!f || !IncludedInUpdate(*f))
            continue;
        bool ok = false;
        const QVariant v = AValues[i].isNull() ? QVariant() : FieldValue::Convert(f->DataType(), AValues[i], &ok);
        if (AValues[i].isNull() || ok)
            row.Values[f->FIndex] = v;
    }
}

void TDataSet::ReloadConflicting(quint64 AId, const ExceptionQuenloraConflito &AConflict)
{
    // The conflicting id leaves the log first, so it is not sent again. Other ids stay logged for
    // a later ApplyUpdates.
    FChangeOrder.removeOne(AId);
    if (const auto d = FDeleted.find(AId); d != FDeleted.end()) {
        // A refused delete: the row comes back where it stood, as it is now.
        if (AConflict.Row.isEmpty()) {
            FDeleted.erase(d);
            return;
        }
        TRow row;
        row.Values = d->Original;
        row.Id = AId;
        // Position was recorded against the list at delete time, so it is clamped to the current
        // length. For example, 7 on a 5-row list becomes 5, the end.
        const int at = std::clamp(d->Position, 0, RecordCount());
        FDeleted.erase(d);
        if (!Quiet())
            emit rowAboutToBeInserted(at);
        FRows.insert(FRows.begin() + at, std::move(row));
        MergeRow(at, AConflict.Fields, AConflict.Row);
        // The cursor moves only when there was no current row.
        if (FCurrent < 0)
            FCurrent = at;
        FEof = FBof = false;
        if (!Quiet()) {
            emit rowInserted(at);
            emit currentRowChanged(FCurrent);
        }
        return;
    }
    const int r = RowIndexById(AId);
    if (r < 0)
        return;
    if (AConflict.Row.isEmpty()) {
        // Deleted by the other user: nothing left to show.
        if (!Quiet())
            emit rowAboutToBeRemoved(r);
        FRows.erase(FRows.begin() + r);
        // FCurrent keeps its index unless that is now past the end.
        FCurrent = FRows.empty() ? -1 : std::min(FCurrent, RecordCount() - 1);
        FEof = FRows.empty();
        FBof = FCurrent <= 0;
        if (!Quiet()) {
            emit rowRemoved(r);
            emit currentRowChanged(FCurrent);
        }
        return;
    }
    // A refused update: the row goes back to Original, the server's current values are merged over
    // it, and it becomes Unchanged. This user's edits to it are dropped.
    TRow &row = FRows[size_t(r)];
    row.Values = row.Original;
    row.Original.clear();
    row.Status = TRowStatus::Unchanged;
    MergeRow(r, AConflict.Fields, AConflict.Row);
    if (!Quiet()) {
        emit rowChanged(r);
        emit currentRowChanged(FCurrent);
    }
}

bool TDataSet::ApplyUpdates()
{
    TEnvioAlteracoes envio;
    // The same TEnvioAlteracoes goes from PrepararEnvio to ConcluirEnvio, which finds rows by the
    // ids it recorded.
    if (!PrepararEnvio(envio))
        return false;
    // Without a provider, PrepararEnvio has already returned false if anything was logged. This
    // branch only skips sending when nothing is pending.
    if (FProvider)
        envio.Enviar(*FProvider);
    return ConcluirEnvio(envio);
}

bool TDataSet::PrepararEnvio(TEnvioAlteracoes &AEnvio)
{
    // The previous result and the error and conflict flags are cleared first. An open edit is
    // posted, which throws on an empty required field.
    AEnvio = TEnvioAlteracoes();
    FLastError.clear();
    FConflict = false;
    FFreshFromApply = false;
    if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
        Post();
    // With nothing logged, the call succeeds with Pendente false, and ConcluirEnvio then returns
    // true at once.
    if (FChangeOrder.isEmpty())
        return true;
    AEnvio.Pendente = true;
    if (!FProvider) {
        FLastError = QStringLiteral("O conjunto de dados não está ligado a uma conexão com o servidor.");
        return false;
    }
    if (FUpdateTable.trimmed().isEmpty()) {
        FLastError = QStringLiteral("A tabela de atualização não foi informada.");
        return false;
    }
    bool anyColumn = false;
    for (const auto &f : FFields)
        anyColumn = anyColumn || IncludedInUpdate(*f);
    // Every deleted id is also in FChangeOrder. A log larger than FDeleted therefore holds at
    // least one insert or update.
    if (!anyColumn && FChangeOrder.size() > FDeleted.size()) {
        // Inserts and updates would lose every value: the update table does
        // not match the columns' table.
        FLastError = QStringLiteral("Nenhum campo pertence à tabela de atualização '") + FUpdateTable
            + QStringLiteral("'.");
        return false;
    }
    AEnvio.Changes = BuildChanges(&AEnvio.Ids);
    bool needsKey = false;
    // Only inserts can go without a key; any update or delete needs KeyField.
    for (const auto &c : std::as_const(AEnvio.Changes))
        needsKey = needsKey || c.toObject().value(u"op").toString() != u"insert";
    AEnvio.KeyField = KeyFieldName();
    if (needsKey && AEnvio.KeyField.isEmpty()) {
        FLastError = QStringLiteral("O campo chave da tabela de atualização não foi informado.");
        return false;
    }
    AEnvio.Table = FUpdateTable;
    // A form saves a row or a few: they come back with the answer, so the
    // refresh after a save costs no second request. Bulk batches skip it.
    constexpr qsizetype RowsBackUpTo = 100;
    // A batch of 100 changes asks for its rows back; one of 101 does not.
    AEnvio.ReturnRows = AEnvio.Changes.size() <= RowsBackUpTo;
    return true;
}

void TEnvioAlteracoes::Enviar(iDataSetProvider &AProvider)
{
    // Enviado is set even for an empty batch, so ConcluirEnvio accepts it. Any exception from the
    // provider is kept in Erro instead of propagating, and ConcluirEnvio rethrows it.
    Enviado = true;
    if (Changes.isEmpty())
        return;
    Erro = nullptr;
    try {
        Answer = AProvider.ApplyChanges(Table, KeyField, Changes, ReturnRows);
    } catch (...) {
        Erro = std::current_exception();
    }
}

bool TDataSet::ConcluirEnvio(const TEnvioAlteracoes &AEnvio)
{
    if (!AEnvio.Pendente)
        return true;
    // A pending batch that was never sent fails and leaves the log untouched.
    if (!AEnvio.Enviado && !AEnvio.Changes.isEmpty()) {
        FLastError = QStringLiteral("As alterações não foram enviadas ao servidor.");
        return false;
    }
    const QList<quint64> &ids = AEnvio.Ids;
    if (AEnvio.Erro) {
        try {
            // The stored exception is rethrown to sort it by type. Other exception types propagate
            // to the caller. On any failure the log is kept, except for a conflicting id.
            std::rethrow_exception(AEnvio.Erro);
        } catch (const ExceptionQuenloraConflito &e) {
            FConflict = true;
            FLastError = e.Row.isEmpty()
                ? QStringLiteral("Este registro foi excluído por outro usuário desde que foi aberto. "
                                 "Nada foi gravado; o registro foi retirado da lista.")
                : QStringLiteral("Este registro foi alterado por outro usuário desde que foi aberto. "
                                 "Nada foi gravado; o registro foi recarregado com os valores atuais. "
                                 "Confira-os e faça suas alterações novamente.");
            // e.Change is the index of the change within the batch. ids maps it back to a row id,
            // so Change 2 names the third id. An index out of range only sets the message.
            if (e.Change >= 0 && e.Change < ids.size())
                ReloadConflicting(ids[e.Change], e);
            return false;
        } catch (const ExceptionQuenlora &e) {
            // Mensagem is preferred, with Message as the fallback when Mensagem is empty.
            FLastError = e.Mensagem().isEmpty() ? e.Message() : e.Mensagem();
            return false;
        }
    }
    const TApplyAnswer &answer = AEnvio.Answer;
    // Generated keys and the rows as written go into their rows before the
    // log is forgotten.
    const int keyIndex = FieldIndex(AEnvio.KeyField);
    QList<int> touched;
    bool allBack = AEnvio.ReturnRows;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (FDeleted.contains(ids[i]))
            continue;
        const int r = RowIndexById(ids[i]);
        if (r < 0)
            continue;
        // A returned key is written only into rows inserted in this batch whose key field is
        // auto-increment. It is first converted to the key field's type and skipped when that
        // fails.
        if (keyIndex >= 0 && FFields[size_t(keyIndex)]->AutoInc() && i < answer.Keys.size()
            && !answer.Keys[i].isNull() && FRows[size_t(r)].Status == TRowStatus::Inserted) {
            bool ok = false;
            const QVariant key = FieldValue::Convert(FFields[size_t(keyIndex)]->DataType(), answer.Keys[i], &ok);
            if (ok) {
                FRows[size_t(r)].Values[keyIndex] = key;
                touched.append(r);
            }
        }
        if (i < answer.Rows.size() && !answer.Rows[i].isEmpty()) {
            MergeRow(r, answer.Fields, answer.Rows[i]);
            touched.append(r);
        } else {
            // allBack becomes false when any sent row came back without data, and it is already
            // false when ReturnRows was off.
            allBack = false;
        }
    }
    // After success every row is Unchanged and the log is empty, so deleted rows cannot be brought
    // back by CancelUpdates.
    MergeChangeLog();
    // FFreshFromApply is true only when rows were requested and no sent row lacked a returned row.
    FFreshFromApply = allBack;
    if (!Quiet())
        for (int r : touched)
            emit rowChanged(r);
    return true;
}

void TDataSet::MergeChangeLog()
{
    for (auto &row : FRows) {
        row.Status = TRowStatus::Unchanged;
        row.Original.clear();
    }
    ResetChangeLog();
}

void TDataSet::CancelUpdates()
{
    // Any open edit or insert is cancelled first. With no logged change the call then returns
    // without signals.
    if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
        Cancel();
    if (FChangeOrder.isEmpty())
        return;
    if (!Quiet())
        emit aboutToBeReset();
    std::vector<TRow> rows;
    rows.reserve(FRows.size() + size_t(FDeleted.size()));
    for (auto &row : FRows) {
        // Inserted rows are dropped and Modified rows get their Original back. Rows are moved out
        // of FRows, which is replaced as a whole below.
        if (row.Status == TRowStatus::Inserted)
            continue;
        if (row.Status == TRowStatus::Modified) {
            row.Values = row.Original;
            row.Original.clear();
            row.Status = TRowStatus::Unchanged;
        }
        rows.push_back(std::move(row));
    }
    // Deleted rows come back near where they stood, earliest deletes last so
    // that positions recorded against the shorter list stay meaningful.
    for (qsizetype i = FChangeOrder.size() - 1; i >= 0; --i) {
        const auto d = FDeleted.constFind(FChangeOrder[i]);
        if (d == FDeleted.cend())
            continue;
        TRow row;
        row.Values = d->Original;
        row.Id = d.key();
        const size_t at = std::min(size_t(std::max(d->Position, 0)), rows.size());
        rows.insert(rows.begin() + qsizetype(at), std::move(row));
    }
    FRows = std::move(rows);
    ResetChangeLog();
    // The cursor keeps its index where it can and is clamped into the restored list.
    FCurrent = FRows.empty() ? -1 : std::clamp(FCurrent, 0, RecordCount() - 1);
    FBof = FCurrent <= 0;
    FEof = FRows.empty();
    if (!Quiet()) {
        emit wasReset();
        emit currentRowChanged(FCurrent);
    }
}

void TDataSet::Refresh()
{
    RaiseIfInactive();
    CheckBrowseMove();
    // Without a provider the call returns silently after ending the edit.
    if (!FProvider)
        return;
    // Refuses to refresh while changes are logged, instead of dropping them.
    if (!FChangeOrder.isEmpty())
        Raise(QStringLiteral("Há alterações não salvas neste conjunto de dados; salve ou cancele antes de atualizar."));
    const int keyIndex = FieldIndex(KeyFieldName());
    // The current key is read before RefreshDataSet and searched for afterwards. When it is null
    // or not found, the old index is clamped: position 8 with 5 rows selects row 4.
    const QVariant key = (keyIndex >= 0 && FCurrent >= 0) ? FRows[size_t(FCurrent)].Values[keyIndex] : QVariant();
    const int position = FCurrent;
    FProvider->RefreshDataSet();
    if (FRows.empty())
        return;
    // The key index is looked up again rather than reusing keyIndex, so the search uses the fields
    // present after RefreshDataSet.
    const int newKeyIndex = FieldIndex(KeyFieldName());
    if (!key.isNull() && newKeyIndex >= 0) {
        for (int r = 0; r < RecordCount(); ++r) {
            // The first row whose key compares equal as a QVariant becomes current.
            if (FRows[size_t(r)].Values[newKeyIndex] == key) {
                FBof = FEof = false;
                SetCurrentInternal(r);
                return;
            }
        }
    }
    FBof = FEof = false;
    SetCurrentInternal(std::clamp(position, 0, RecordCount() - 1));
}

// ---- signals ---------------------------------------------------------------

void TDataSet::DisableControls()
{
    // Calls nest, and only the outermost one emits aboutToBeReset. It emits directly, without the
    // Quiet() check.
    if (FDisabled++ == 0)
        emit aboutToBeReset();
}

void TDataSet::EnableControls()
{
    // An EnableControls without a matching DisableControls is ignored.
    if (FDisabled == 0)
        return;
    // The last matching call emits wasReset, stateChanged and currentRowChanged unconditionally,
    // so views rebuild from whatever changed in between.
    if (--FDisabled == 0) {
        emit wasReset();
        emit stateChanged(FState);
        emit currentRowChanged(FCurrent);
    }
}
