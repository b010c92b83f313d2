#pragma once

#include "model/connection/iModelConnection.h"
#include "model/utils/proposta/TModelUtilsLote.h"

#include <QMap>
#include <QStringList>
#include <QString>
#include <memory>

class iModelConnectionQuery;
class ExceptionQuenlora;

// The numbers and dates among a statement's parameters: an empty text there
// is an absent value and goes as NULL, never as '' for the database to turn
// into 0 or a zero date (or, strict, to refuse).
[[nodiscard]] TBatchStatement NulosSeVazios(TBatchStatement AStatement, const QStringList &AParams);

// A finance batch: the statements of TModelUtilsLote plus guards. A guard
// is a statement that fails unless the statement just before it touched
// exactly one row, so a conditional update that found nothing to do (a
// request already invoiced, an installment already paid, an inactive
// account) rolls the whole batch back. A refused guard reads as its own
// message, not as the database's.
class TLoteFinanceiro final {
public:
    TLoteFinanceiro() : FLote(TModelUtilsLote::New()) {}

    [[nodiscard]] TModelUtilsLote &Lote() { return *FLote; }
    int Add(const TBatchStatement &AStatement, const QString &APrefixo = {})
    {
        return FLote->Add(AStatement, APrefixo);
    }
    // The previous statement must have touched exactly one row; else the
    // batch fails with AMensagem.
    void Garantir(const QString &AMensagem);
    [[nodiscard]] int Count() const { return FLote->Count(); }

    // Sends everything in one transaction. A refused statement raises
    // ExceptionQuenlora (message only) with its prefix, or APrefixoPadrao,
    // before the server's text; a refused guard raises its own message.
    QList<TBatchResult> Executar(iModelConnectionQuery &AQuery, const QString &APrefixoPadrao = {});

    // The text of a failure, whichever constructor made it.
    [[nodiscard]] static QString Texto(const ExceptionQuenlora &AError);
    // The text of a failure without the words the query layer puts before
    // the server's own ("Erro ao executar o SQL. Retorno do servidor: ").
    [[nodiscard]] static QString Retorno(const ExceptionQuenlora &AError);

private:
    std::shared_ptr<TModelUtilsLote> FLote;
    QMap<int, QString> FGuardas;
};
