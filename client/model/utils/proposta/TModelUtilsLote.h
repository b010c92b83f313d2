#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/connection/iModelConnection.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

// The key of a row that an operation writes: a code that exists already, or
// the key that an earlier insert of the batch being built will generate.
// Known codes convert implicitly, so `IDNewProposta(12)` and
// `IDNewProposta(lote->Insert(...))` read the same.
class TChave {
public:
    TChave(qint64 ACodigo = 0) : FCodigo(ACodigo) {}   // NOLINT: implicit on purpose
    [[nodiscard]] static TChave GeradaPor(int AInstrucao)
    {
        TChave chave;
        chave.FInstrucao = AInstrucao;
        return chave;
    }
    // True when the key comes from an insert of the batch.
    [[nodiscard]] bool Gerada() const { return FInstrucao >= 0; }
    [[nodiscard]] qint64 Codigo() const { return FCodigo; }
    [[nodiscard]] int Instrucao() const { return FInstrucao; }
    // As a statement parameter: the decimal text of a known code, or a
    // reference to the generating statement.
    [[nodiscard]] TBatchParam Param() const
    {
        return Gerada() ? TBatchParam::KeyOf(FInstrucao) : TBatchParam::FromText(QString::number(FCodigo));
    }

private:
    qint64 FCodigo = 0;
    int FInstrucao = -1;
};

// The statements of one multi-row write, collected while the source rows are
// read and then sent to the service as one atomic batch: either every row is
// written or none is. An operation made of several objects shares one batch
// among them; the object that started it sends it.
//
// Each statement may carry the words that name its step ("Erro ao adicionar
// as considerações: "...); when the service refuses a statement, the failure
// reads as if that step had been sent by itself.
class TModelUtilsLote final {
public:
    [[nodiscard]] static std::shared_ptr<TModelUtilsLote> New();

    // Appends a statement; returns its index in the batch. APrefixo goes
    // before the query layer's message when this statement is refused.
    int Add(const TBatchStatement &AStatement, const QString &APrefixo = {});
    // Appends an insert; returns the key it will generate.
    TChave Insert(const TBatchStatement &AStatement, const QString &APrefixo = {});
    [[nodiscard]] int Count() const { return int(FStatements.size()); }
    // The statement at AInstrucao must change exactly ALinhas rows, or the
    // whole batch stops as a conflict (a guarded state change).
    void Esperar(int AInstrucao, int ALinhas) { FStatements[AInstrucao].ExpectRows = ALinhas; }
    // A guard: the statement at AInstrucao must match exactly one row (the
    // state the operation was decided on still holds); otherwise the batch
    // writes nothing and Executar raises AMensagem alone, as a refusal the
    // user can act on rather than a server failure.
    void Garantir(int AInstrucao, const QString &AMensagem);
    // The message of the guard at AInstrucao; empty when it is no guard.
    [[nodiscard]] QString Guarda(int AInstrucao) const { return FGuardas.value(AInstrucao); }
    // Appends a guard (see Garantir) whose other failures read with
    // APrefixo, as Add's; returns its index.
    int AddGuarda(const TBatchStatement &AStatement, const QString &AMensagem, const QString &APrefixo = {});
    [[nodiscard]] const QList<TBatchStatement> &Statements() const { return FStatements; }
    [[nodiscard]] QString Prefixo(int AInstrucao) const { return FPrefixos.value(AInstrucao); }
    // Puts APrefixo before the prefix of every statement from AInicio on: the
    // statements of a step that wraps the failures of the steps inside it.
    void Prefixar(int AInicio, const QString &APrefixo);

    // Sends every statement in one transaction through AQuery; nothing is
    // written on failure. A guard that finds its state gone raises
    // ExceptionQuenloraRecusa with the guard's message. Raises an ExceptionQuenlora (message only; the
    // caller adds its class and unit) made of the refused statement's prefix
    // -- or APrefixoPadrao when that statement has none or the failure names
    // no statement -- and the query layer's message. An empty batch sends
    // nothing.
    void Executar(iModelConnectionQuery &AQuery, const QString &APrefixoPadrao = {});
    // After Executar: the code a key stands for.
    [[nodiscard]] qint64 Codigo(const TChave &AChave) const;

private:
    TModelUtilsLote() = default;
    QList<TBatchStatement> FStatements;
    QStringList FPrefixos;
    QList<TBatchResult> FResults;
    QMap<int, QString> FGuardas;
};

// A step refused because another user got there first: nothing was written
// and the message says what happened. Callers that wrap failures with their
// own prefix pass this one on unchanged.
class ExceptionQuenloraRecusa final : public ExceptionQuenlora {
public:
    using ExceptionQuenlora::ExceptionQuenlora;
};

// Sets a parameter of a batch statement to a key.
inline TBatchStatement &ParamChave(TBatchStatement &AStatement, const QString &AName, const TChave &AChave)
{
    AStatement.ParamList.insert(AName, AChave.Param());
    return AStatement;
}
