/*
 * Declares the search kinds, a status filter flag and a value object that carries a chosen row
 * back to the calling window. The row travels as text: code, id, name, description and three
 * further fields. The value object can only be made through New(), which returns it as a shared
 * pointer to the interface. Its setters return the object itself, so it can be filled in one
 * chained expression. The filled object is then passed, by const reference to that shared pointer,
 * to the caller's TExecuteOnCloseInt callback.
 */
#pragma once

#include <QString>
#include <functional>
#include <memory>

// The kinds of search the common search dialog offers, in this order.
enum TTipoPesquisa {
    PAnalise,
    PBancos,
    PClientes,
    PClientesEngenheiro,
    PCondicaoPagamento,
    PConsideracao,
    PContas,
    PEngenheiro,
    PFormaPagamento,
    PFornecedores,
    PFuncionarios,
    PGenerica,
    PMatriz,
    PParametro,
    PPatrimonio,
    PPortaria,
    PProposta,
    PSolicitacao
};

// sAtivo: the search filters on a status value; sInativo: it does not.
enum TParamStatus { sAtivo, sInativo };

// The chosen row, handed back to the calling window.
class iExecuteInterface {
public:
    virtual ~iExecuteInterface() = default;
    virtual QString Codigo() const = 0;
    virtual QString Id() const = 0;
    virtual QString Nome() const = 0;
    virtual QString Descricao() const = 0;
    virtual QString Campo1() const = 0;
    virtual QString Campo2() const = 0;
    virtual QString Campo3() const = 0;
    virtual iExecuteInterface &Codigo(const QString &AValue) = 0;
    virtual iExecuteInterface &Id(const QString &AValue) = 0;
    virtual iExecuteInterface &Nome(const QString &AValue) = 0;
    virtual iExecuteInterface &Descricao(const QString &AValue) = 0;
    virtual iExecuteInterface &Campo1(const QString &AValue) = 0;
    virtual iExecuteInterface &Campo2(const QString &AValue) = 0;
    virtual iExecuteInterface &Campo3(const QString &AValue) = 0;
};

// A plain holder: each getter returns the string its setter last stored, and every field starts
// empty.
class TExecuteInterface final : public iExecuteInterface {
public:
    [[nodiscard]] static std::shared_ptr<iExecuteInterface> New();
    QString Codigo() const override { return FCodigo; }
    QString Id() const override { return FId; }
    QString Nome() const override { return FNome; }
    QString Descricao() const override { return FDescricao; }
    QString Campo1() const override { return FCampo1; }
    QString Campo2() const override { return FCampo2; }
    QString Campo3() const override { return FCampo3; }
    // Setters return *this, so a filler can write v->Codigo(u"12"_s).Nome(u"Banco"_s) in one
    // expression.
    iExecuteInterface &Codigo(const QString &AValue) override { FCodigo = AValue; return *this; }
    iExecuteInterface &Id(const QString &AValue) override { FId = AValue; return *this; }
    iExecuteInterface &Nome(const QString &AValue) override { FNome = AValue; return *this; }
    iExecuteInterface &Descricao(const QString &AValue) override { FDescricao = AValue; return *this; }
    iExecuteInterface &Campo1(const QString &AValue) override { FCampo1 = AValue; return *this; }
    iExecuteInterface &Campo2(const QString &AValue) override { FCampo2 = AValue; return *this; }
    iExecuteInterface &Campo3(const QString &AValue) override { FCampo3 = AValue; return *this; }

private:
    // The constructor is private, so every instance comes from New() and is owned by a shared_ptr.
    TExecuteInterface() = default;
    QString FCodigo, FId, FNome, FDescricao, FCampo1, FCampo2, FCampo3;
};

// The calling window's callback, run with the filled value object when a
// row is chosen.
using TExecuteOnCloseInt = std::function<void(const std::shared_ptr<iExecuteInterface> &AInterface)>;
