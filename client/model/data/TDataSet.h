#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/data/TField.h"

#include <QBitArray>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QVariant>

#include <exception>
#include <memory>
#include <vector>

enum class TDataSetState { dsInactive, dsBrowse, dsInsert, dsEdit };

enum class TLocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

// What the service answered to a change batch.
struct TApplyAnswer {
    QList<QVariant> Keys;          // generated key of each change (null for updates, deletes)
    // The update table's columns and, per change, the row as written
    // (server-side defaults included); an empty list where none came back.
    QList<TFieldDef> Fields;
    QList<QVariantList> Rows;
};

// A change refused because its row no longer holds the values read: another
// user changed or deleted it meanwhile. Nothing of the batch was written.
class ExceptionQuenloraConflito final : public ExceptionQuenlora {
public:
    ExceptionQuenloraConflito(const QString &AMessage, int AChange, QList<TFieldDef> AFields, QVariantList ARow)
        : ExceptionQuenlora(AMessage), Change(AChange), Fields(std::move(AFields)), Row(std::move(ARow)) {}
    int Change;                // index of the refused change in the batch
    QList<TFieldDef> Fields;   // the update table's columns
    QVariantList Row;          // the row as it stands now; empty when it was deleted
};

// Where a data set's rows come from and where its changes go. The query
// object that owns a data set is its provider; an in-memory table has none.
class iDataSetProvider {
public:
    virtual ~iDataSetProvider() = default;
    // Writes a change batch (the protocol's "changes" array) to ATable keyed by
    // AKeyField in one transaction. Returns the generated key of each change
    // (null for updates and deletes), in order, and with AReturnRows the rows
    // as written. Raises ExceptionQuenloraConflito for a change whose row was
    // changed meanwhile, ExceptionQuenlora with the service's message for any
    // other failure; nothing is written then.
    virtual TApplyAnswer ApplyChanges(const QString &ATable, const QString &AKeyField, const QJsonArray &AChanges,
                                      bool AReturnRows) = 0;
    // Runs the last select again and loads it into the data set (raises on
    // failure; the data set keeps its rows then).
    virtual void RefreshDataSet() = 0;
};

// One ApplyUpdates taken apart, so that its request can run on another
// thread while the data set's own thread keeps going:
//
//   TEnvioAlteracoes envio;
//   if (dados.PrepararEnvio(envio)) {            // the data set's thread
//       envio.Enviar(*provider);                  // any thread: the request only
//       ok = dados.ConcluirEnvio(envio);          // the data set's thread again
//   }
//
// Between the first and the last step nothing may change the data set.
struct TEnvioAlteracoes {
    // Sends the batch through AProvider; the answer or the failure is kept
    // for ConcluirEnvio (nothing raises here). Touches no data set.
    void Enviar(iDataSetProvider &AProvider);

    bool Pendente = false;     // the log held changes when it was prepared
    bool Enviado = false;
    QString Table;
    QString KeyField;
    QJsonArray Changes;
    bool ReturnRows = false;
    QList<quint64> Ids;        // the logged row of each change
    TApplyAnswer Answer;
    std::exception_ptr Erro;
};

// An in-memory table: typed columns with flags, rows, a current row, the
// browse/insert/edit cycle and a change log that survives posts until
// ApplyUpdates writes it to the service through the provider.
//
// Change log rules: an inserted row later edited stays one insert; an inserted
// row later deleted disappears from the log; an edited row is one update
// however often it is edited; a deleted row is one delete (by its original
// key). Cancel drops only the unposted insert or edit.
//
// Not thread-safe: a data set belongs to the thread that uses its query.
class TDataSet final : public QObject {
    Q_OBJECT
public:
    explicit TDataSet(QObject *AParent = nullptr);
    ~TDataSet() override;

    // ---- structure -------------------------------------------------------
    // Replaces columns and rows, clears the change log and goes to browse on
    // the first row. Each row must have one value per column, of the column's
    // storage type (see TFieldType) or null.
    void Load(const QList<TFieldDef> &AFields, QList<QVariantList> ARows);
    // As Load, but the same statement again: when the columns are the same,
    // field flags, masks, labels and update settings are kept (refresh).
    void Reload(const QList<TFieldDef> &AFields, QList<QVariantList> ARows);
    // Adds rows read later by the same statement (the next page of a
    // listing) after the last row, as loaded: unchanged, the current row and
    // the change log untouched. Only while browsing; each row as for Load.
    void AppendLoaded(QList<QVariantList> ARows);
    // For in-memory tables: declare columns, then CreateDataSet opens the
    // table empty.
    TDataSet &AddFieldDef(const TFieldDef &ADef);
    TDataSet &AddFieldDef(const QString &AName, TFieldType AType, int ASize = 0);
    TDataSet &CreateDataSet();
    // Closes (state dsInactive): rows, columns and change log are dropped.
    void Close();
    [[nodiscard]] bool Active() const { return FState != TDataSetState::dsInactive; }
    [[nodiscard]] TDataSetState State() const { return FState; }

    [[nodiscard]] int FieldCount() const { return int(FFields.size()); }
    [[nodiscard]] TField &Field(int AIndex) const;
    // Case-insensitive; raises ExceptionQuenlora "Campo 'X' não encontrado."
    [[nodiscard]] TField &FieldByName(const QString &AName) const;
    // Case-insensitive; nullptr when there is no such column.
    [[nodiscard]] TField *FindField(const QString &AName) const;
    [[nodiscard]] int FieldIndex(const QString &AName) const;   // -1 when absent
    [[nodiscard]] QList<TFieldDef> FieldDefs() const;

    // ---- rows and navigation ----------------------------------------------
    [[nodiscard]] int RecordCount() const { return int(FRows.size()); }
    [[nodiscard]] bool IsEmpty() const { return FRows.empty(); }
    // 1-based position of the current row; 0 when empty.
    [[nodiscard]] int RecNo() const { return FCurrent + 1; }
    void SetRecNo(int ARecNo);
    // 0-based current row; -1 when empty.
    [[nodiscard]] int CurrentRow() const { return FCurrent; }
    // Moving posts a pending insert or edit first (as data-aware controls do).
    void SetCurrentRow(int ARow);
    void First();
    void Next();    // at the last row sets Eof and stays
    void Prior();   // at the first row sets Bof and stays
    void Last();
    [[nodiscard]] bool Eof() const { return FEof; }
    [[nodiscard]] bool Bof() const { return FBof; }
    // Moves to the first row whose field equals AValue (compared as text for
    // the options); returns false and stays when none does.
    bool Locate(const QString &AFieldName, const QVariant &AValue, TLocateOptions AOptions = {});

    // Raw cell access for views: the edit buffer for the row being edited.
    [[nodiscard]] QVariant Value(int ARow, int AField) const;
    [[nodiscard]] QString DisplayText(int ARow, int AField) const;

    // ---- editing --------------------------------------------------------
    // A new row of nulls before the current row / at the end; state dsInsert.
    void Insert();
    void Append();
    // The current row into dsEdit; on an empty data set it appends a row.
    void Edit();
    // Ends the insert or edit: checks Required columns (raises "O campo 'X' é
    // obrigatório." and stays in the edit state), stores the row and logs it.
    void Post();
    // Drops an unposted insert or edit; nothing otherwise.
    void Cancel();
    // Removes the current row (an insert or edit in progress is cancelled
    // first) and logs the delete.
    void Delete();
    // True while the row in insert/edit has been written to.
    [[nodiscard]] bool Modified() const { return FModified; }

    // ---- change log and apply ------------------------------------------
    [[nodiscard]] int ChangeCount() const { return int(FChangeOrder.size()); }
    [[nodiscard]] const QString &UpdateTableName() const { return FUpdateTable; }
    void SetUpdateTableName(const QString &ATable) { FUpdateTable = ATable; }
    // The auto-incremented key: set AutoInc|InKey|InUpdate|InWhere|ReadOnly on
    // that column (when it exists) and use it as the key of updates/deletes.
    [[nodiscard]] const QString &AutoIncFieldName() const { return FAutoIncField; }
    void SetAutoIncFieldName(const QString &AName);
    // The column that identifies rows in updates and deletes: the AutoInc
    // field when set, else the first InKey column, else empty.
    [[nodiscard]] QString KeyFieldName() const;
    // The change batch that ApplyUpdates would send (protocol "changes").
    // Updates carry the values read of the columns they change, deletes those
    // of the whole row ("where"), so that the service writes nothing over a
    // row another user changed meanwhile.
    [[nodiscard]] QJsonArray ChangesAsJson() const;
    // The current row's update-table columns as they were read (before any
    // pending edit), for a statement that must find the row unchanged.
    // Floating-point, binary and auto-increment columns are left out: they
    // do not compare reliably as text.
    [[nodiscard]] QList<QPair<QString, QJsonValue>> ValuesAsRead() const;
    // Values written into a row just before it is deleted, in the same
    // transaction (who deleted it, for the row's history).
    void SetDeleteStamp(const QString &AField, const QVariant &AValue);
    // Posts a pending edit, then sends the change log to the provider. On
    // success: generated keys and the rows as written (defaults filled in by
    // the database) come back into their rows, the log is empty, returns
    // true. On failure: the log and the rows stay as they were, the error
    // text is kept in LastError(), returns false. On a conflict (another user
    // changed or deleted the row since it was read) the refused row is
    // reloaded with its current values (or removed), its change is dropped,
    // Conflict() is true and LastError() explains it. Nothing pending:
    // returns true without a request. Without provider or update table it
    // fails with an explanatory text.
    bool ApplyUpdates();
    // ApplyUpdates in steps (see TEnvioAlteracoes). PrepararEnvio posts and
    // builds the batch: false, with LastError, for what ApplyUpdates refuses
    // before sending. ConcluirEnvio takes the answer in (or the failure, as
    // ApplyUpdates does) and returns what ApplyUpdates would.
    bool PrepararEnvio(TEnvioAlteracoes &AEnvio);
    bool ConcluirEnvio(const TEnvioAlteracoes &AEnvio);
    [[nodiscard]] const QString &LastError() const { return FLastError; }
    [[nodiscard]] bool Conflict() const { return FConflict; }
    // True (once) when the last ApplyUpdates brought every written row back:
    // a refresh right after it would fetch nothing new for them.
    bool TakeFreshFromApply() { return std::exchange(FFreshFromApply, false); }
    // Forgets the log, keeping the rows as they are now.
    void MergeChangeLog();
    // Undoes every logged change: rows come back as loaded.
    void CancelUpdates();

    // Runs the last select again through the provider, keeping the current row
    // (by key when there is one, else by position). Raises on failure.
    void Refresh();

    void SetProvider(iDataSetProvider *AProvider) { FProvider = AProvider; }
    [[nodiscard]] iDataSetProvider *Provider() const { return FProvider; }

    // While disabled, the data set sends only one reset when re-enabled
    // instead of a signal per change (for bulk loops). Nesting counts.
    void DisableControls();
    void EnableControls();
    [[nodiscard]] bool ControlsDisabled() const { return FDisabled > 0; }

signals:
    void aboutToBeReset();
    void wasReset();                      // columns and/or rows replaced
    void rowAboutToBeInserted(int ARow);
    void rowInserted(int ARow);
    void rowsAboutToBeAppended(int AFirst, int ALast);
    void rowsAppended();
    void rowAboutToBeRemoved(int ARow);
    void rowRemoved(int ARow);
    void rowChanged(int ARow);            // whole row may differ (post, cancel, key written back)
    void fieldChanged(int ARow, int AField);
    void currentRowChanged(int ARow);
    void stateChanged(TDataSetState AState);

private:
    friend class TField;
    enum class TRowStatus : quint8 { Unchanged, Inserted, Modified };
    struct TRow {
        QVariantList Values;
        QVariantList Original;   // values as loaded/applied; empty while Unchanged
        quint64 Id = 0;          // stable identity for the change log
        TRowStatus Status = TRowStatus::Unchanged;
    };
    struct TDeleted {
        QVariantList Original;
        int Position = 0;        // where the row stood, for CancelUpdates
    };

    QVariant CurrentValue(int AField) const;
    QVariant CurrentOldValue(int AField) const;
    void SetCurrentValue(int AField, const QVariant &AValue);
    void CheckBrowseMove();
    void SetState(TDataSetState AState);
    void SetCurrentInternal(int ARow);
    void BeginInsertRow(int APosition);
    void RebuildFieldIndex();
    void LogChange(quint64 AId);
    int RowIndexById(quint64 AId) const;
    QVariant KeyValueOf(const QVariantList &AValues) const;
    bool IncludedInUpdate(const TField &AField) const;
    void ClearAll();
    void LoadInternal(const QList<TFieldDef> &AFields, QList<QVariantList> &ARows, bool AKeepConfig);
    void ApplyAutoIncFlags();
    void ResetChangeLog();
    QJsonArray BuildChanges(QList<quint64> *AIds) const;
    bool Comparable(const TField &AField) const;
    void MergeRow(int ARow, const QList<TFieldDef> &AFields, const QVariantList &AValues);
    void ReloadConflicting(quint64 AId, const ExceptionQuenloraConflito &AConflict);
    bool Quiet() const { return FDisabled > 0; }
    void RaiseIfInactive() const;

    std::vector<std::unique_ptr<TField>> FFields;
    QHash<QString, int> FFieldIndex;      // lower-case name -> index
    QList<TFieldDef> FPendingDefs;        // AddFieldDef before CreateDataSet
    std::vector<TRow> FRows;
    int FCurrent = -1;
    bool FEof = true;
    bool FBof = true;
    TDataSetState FState = TDataSetState::dsInactive;
    QVariantList FBuffer;                 // edit buffer of the current row
    bool FModified = false;
    int FInsertedAt = -1;                 // row added by Insert/Append, pending post
    quint64 FNextId = 1;
    QList<quint64> FChangeOrder;          // ids of logged rows in first-change order
    QHash<quint64, TDeleted> FDeleted;
    QString FUpdateTable;
    QString FAutoIncField;
    QString FLastError;
    bool FConflict = false;
    bool FFreshFromApply = false;
    QString FDeleteStampField;
    QVariant FDeleteStampValue;
    iDataSetProvider *FProvider = nullptr; // not owned
    int FDisabled = 0;
};
