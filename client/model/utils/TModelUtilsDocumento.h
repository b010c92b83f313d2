#pragma once

// The one engine behind proposal and request copies, imports and parameter
// fills. Both documents are the same tree -- a header, its notes
// (considerations or critical analyses), its collection points, each point
// with its parameters -- so a copy of either, and the import of a
// proposal's points into a request, are one operation over two trees,
// declared as data by the operation classes of each tree.
//
// The engine reads nothing and sends nothing: it turns source rows into
// statements of the caller's batch (TModelUtilsLote), which the caller sends
// as one transaction, so a guard added to that batch protects every
// operation that uses it.

#include "model/utils/proposta/TModelUtilsComum.h"
#include "model/utils/proposta/TModelUtilsLote.h"
#include "model/utils/proposta/iModelProgresso.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class TDataSet;

namespace TModelUtilsDocumento {

// The two document trees that copies, imports and parameter fills work on:
// a proposal or a request, each a header with points, each point with its
// parameters. The names are the program's own constants, never a user's.
struct TArvoreDocumento {
    QString TabelaPonto;        // the points' table
    QString TabelaParametro;    // the parameters' table
    QString ColunaPonto;        // a parameter's point
    QString ColunaDocumento;    // a parameter's header (proposal or request)
};
[[nodiscard]] const TArvoreDocumento &ArvoreProposta();
[[nodiscard]] const TArvoreDocumento &ArvoreSolicitacao();

// Inserts into point APonto of AArvore the parameters that resolution
// APortaria lists and the point does not have yet (one added by hand is not
// added twice), in the resolution's order, each with the point's identifier
// code and the current user.
[[nodiscard]] TBatchStatement InserirParametrosPortaria(const TArvoreDocumento &AArvore, const QString &APonto,
                                                       const QString &ADocumento, const QString &APortaria,
                                                       const QString &ACodIdentificador);

// How a source column becomes a statement parameter.
enum class TValor {
    Texto,    // its text, NULL for a null
    Dinheiro, // point-decimal text with two decimals cut, NULL for a null
    Logico,   // "1" or "0"
    DataHora  // "yyyy-mm-dd hh:n:s", NULL for a null
};

// One parameter of an insert taken from a source column.
struct TColuna {
    QString Param;
    QString Origem;
    TValor Valor = TValor::Texto;
};

// The parameters of AColunas from the current row of AFonte.
void Preencher(TBatchStatement &AStatement, const TDataSet &AFonte, const QList<TColuna> &AColunas);

// A header's notes, copied row by row under a new header.
struct TNotas {
    QString SqlInsert;      // the insert, one row
    QString ParamDocumento; // its parameter naming the new header
    QList<TColuna> Colunas; // copied columns (the user is stamped as :IdUsuario)
    QString PrefixoAdd;     // failure prefix of each insert
};
void CopiarNotas(TModelUtilsLote &ALote, TDataSet &AFonte, const TNotas &ADef, const TChave &ADocumento);

// The points of a document, copied (or imported) under a new header, each
// with a fresh identifier code; the parameters of each point are added by
// AParametros (the tree's own parameter step), inside the point's step.
struct TPontos {
    QString SqlInsert;
    QString ParamDocumento;
    QList<TColuna> Colunas;
    QString PrefixoPonto;          // wraps whatever fails for a point
    QString PrefixoIdentificador;  // wraps a failure to draw a code, when set
};
using TPassoParametros = std::function<void(const TDataSet &APonto, const TChave &ANovoPonto,
                                            const QString &AIdentificador)>;
// Shows the bar with one step per point when there are points; raises as
// the class named by AClassName/AUnitName.
void CopiarPontos(TModelUtilsLote &ALote, TDataSet &AFonte, const TPontos &ADef, const TChave &ADocumento,
                  const std::shared_ptr<iModelProgresso> &AProgresso, const TPassoParametros &AParametros,
                  const QString &AClassName, const QString &AUnitName);

// One multi-row insert of a point's parameters into the tree AArvore (the
// same rows as one insert each, at a fraction of the service's work): every
// row carries the point, the document, the identifier code and the current
// user. Nothing is added for an empty list.
void InserirParametros(TModelUtilsLote &ALote, const TArvoreDocumento &AArvore,
                       const QList<TBatchParam> &AParametros, const TChave &APonto, const TChave &ADocumento,
                       const QString &ACodIdentificador, const QString &APrefixo);

// A point's parameters ready for InserirParametros: from rows read for the
// whole source document at once, or read for the point alone.
class TParametrosFonte {
public:
    // Rows of every point of the source (columns AColunaPonto, COD_PARAMETRO).
    void Carregar(TDataSet &AFonte, const QString &AColunaPonto);
    void Esquecer() { FCarregado = false; }
    // The point's parameters; ALer reads them when nothing was loaded.
    QList<TBatchParam> DoPonto(int APonto, const std::function<QList<TBatchParam>()> &ALer) const;

private:
    QHash<int, QList<TBatchParam>> FPorPonto;
    bool FCarregado = false;
};

} // namespace TModelUtilsDocumento
