/*
 * Builds and runs account money movements as batches of SQL statements. It covers changing an
 * account's balance, recording a journal entry, settling a receivable or payable, checking a
 * balance before a debit, and moving money between two accounts. Each movement puts its statements
 * into a TLoteFinanceiro through AddAoLote, so larger operations can join smaller ones in one
 * batch: Baixar and Transferir add journal entries, and each journal entry adds the balance
 * update. Every run rethrows ExceptionQuenloraAviso unchanged and turns any other
 * ExceptionQuenlora into a raised text through TLoteFinanceiro::Texto; queries are created on
 * first use and kept for reuse.
 */
#include "model/utils/financeiro/TModelUtilsFinanceiroTransacoes.h"

#include "core/ExceptionQuenloraAviso.h"
#include "core/MoneyInput.h"
#include "core/QuenloraFormat.h"
#include "core/TQuenloraMessage.h"
#include "model/data/TDataSet.h"
#include "model/utils/financeiro/TLoteFinanceiro.h"
#include "model/utils/proposta/TModelUtilsComum.h"

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;

namespace {

// Error prefix for journal statements, given both to Prefixar and to Executar.
const QString kErroTransacao = u"Erro ao gerar a transação. Retorno do servidor: "_s;

// Blank or whitespace-only codes become "0", others are trimmed: "  12 " gives "12", "   " gives
// "0".
QString CodigoOuZero(const QString &AValue)
{
    return AValue.trimmed().isEmpty() ? u"0"_s : AValue.trimmed();
}

} // namespace

// ------------------------------------------------------------------ balance

std::shared_ptr<iModelUtilsFinanceiroUpdateValorConta> TModelUtilsFinanceiroUpdateValorConta::New()
{
    return std::shared_ptr<iModelUtilsFinanceiroUpdateValorConta>(new TModelUtilsFinanceiroUpdateValorConta());
}

// Text handed to Garantir right after the balance update, whose status filter matches only an
// active account.
QString TModelUtilsFinanceiroUpdateValorConta::MensagemContaInativa()
{
    return u"A conta escolhida está inativa ou não existe: o saldo não foi alterado e nada foi gravado. "
           "Escolha uma conta ativa."_s;
}

iModelUtilsFinanceiroUpdateValorConta &TModelUtilsFinanceiroUpdateValorConta::IDConta(const QString &AValue)
{
    FIDConta = AValue.trimmed();
    return *this;
}

iModelUtilsFinanceiroUpdateValorConta &TModelUtilsFinanceiroUpdateValorConta::Valor(TMoney AValue)
{
    FValor = AValue;
    return *this;
}

// Adds two statements: a row lock, then the update. The sign comes from ACredito, so a debit of
// 30,00 on a balance of 100,00 leaves 70,00. The amount is sent as two-decimal text from
// ToConvert, and only a row with status 1 is updated.
void TModelUtilsFinanceiroUpdateValorConta::AddAoLote(TLoteFinanceiro &ALote, bool ACredito)
{
    // The account row is locked before it is changed: an update of a table
    // that keeps its history, made after waiting for another writer, would
    // look at the version that writer just retired and match nothing.
    ALote.Add(TBatchStatement(u"select c.codigo from cad_contas c where c.codigo = :CODIGO for update"_s)
                  .Param(u"CODIGO"_s, CodigoOuZero(FIDConta)),
              ACredito ? u"Erro ao Creditar valor da conta. Retorno do servidor: "_s
                       : u"Erro ao Debitar valor da conta. Retorno do servidor: "_s);
    // Only the + or - is placed into the SQL text; the amount itself stays a bound parameter.
    ALote.Add(TBatchStatement(u"update cad_contas c set c.saldo_atual = c.saldo_atual %1 :valor,"
                              "c.DATA_ALTERACAO = :DataAlteracao where c.codigo = :CODIGO and c.status = :Status"_s
                                  .arg(ACredito ? u"+"_s : u"-"_s))
                  .Param(u"valor"_s, TQuenloraFormat::ToConvert(2, FValor))
                  .Param(u"DataAlteracao"_s, Agora())
                  .Param(u"CODIGO"_s, CodigoOuZero(FIDConta))
                  .Param(u"Status"_s, u"1"_s),
              ACredito ? u"Erro ao Creditar valor da conta. Retorno do servidor: "_s
                       : u"Erro ao Debitar valor da conta. Retorno do servidor: "_s);
    // Garantir follows the update directly, so its message belongs to that update and not to the
    // lock.
    ALote.Garantir(MensagemContaInativa());
}

// Runs this balance change alone and returns the balance read back in the same batch, after the
// update. The index returned by Add is what locates that select's result.
TMoney TModelUtilsFinanceiroUpdateValorConta::Movimentar(bool ACredito)
{
    if (!FQueryValorConta)
        FQueryValorConta = NovaQuery();
    TLoteFinanceiro lote;
    AddAoLote(lote, ACredito);
    TBatchStatement saldo(u"select cc.saldo_atual from cad_contas cc where cc.codigo = :CODIGO"_s, true);
    saldo.Param(u"CODIGO"_s, CodigoOuZero(FIDConta));
    const int indice = lote.Add(saldo, u"Erro ao selecionar saldo atual da conta. Retorno do servidor: "_s);
    QList<TBatchResult> resultados;
    // Warnings pass through with their own text; any other failure is raised as the text Texto
    // builds from it.
    try {
        resultados = lote.Executar(*FQueryValorConta);
    } catch (const ExceptionQuenloraAviso &) {
        throw;
    } catch (const ExceptionQuenlora &e) {
        QUENLORA_RAISE(TLoteFinanceiro::Texto(e));
    }
    const TBatchResult &r = resultados.at(indice);
    // With no row, or a row without columns, the result is a zero TMoney.
    if (r.Rows.isEmpty() || r.Rows.first().isEmpty())
        return {};
    return TMoney::FromString(r.Rows.first().first().toString());
}

// Credit adds FValor to the balance.
TMoney TModelUtilsFinanceiroUpdateValorConta::Credito()
{
    return Movimentar(true);
}

// Debit subtracts FValor from the balance.
TMoney TModelUtilsFinanceiroUpdateValorConta::Debito()
{
    return Movimentar(false);
}

// ------------------------------------------------------------------ journal

std::shared_ptr<iModelUtilsFinanceiroTransacoes> TModelUtilsFinanceiroTransacoes::New()
{
    return std::shared_ptr<iModelUtilsFinanceiroTransacoes>(new TModelUtilsFinanceiroTransacoes());
}

iModelUtilsFinanceiroTransacoes &TModelUtilsFinanceiroTransacoes::IDCliente(const QString &aID)
{
    // A blank client becomes "0", so the journal's ID_CLIENTE is never empty.
    FIDCliente = CodigoOuZero(aID);
    return *this;
}

iModelUtilsFinanceiroTransacoes &TModelUtilsFinanceiroTransacoes::IDFornecedor(const QString &aID)
{
    FIDFornecedor = CodigoOuZero(aID);
    return *this;
}

iModelUtilsFinanceiroTransacoes &TModelUtilsFinanceiroTransacoes::IDConta(const QString &aID)
{
    // Unlike the balance update, the journal refuses both a blank account and "0".
    if (aID.trimmed().isEmpty() || aID.trimmed() == u"0"_s)
        QUENLORA_RAISE(u"O campo Id da conta não pode ser vazio."_s);
    FIDConta = aID.trimmed();
    return *this;
}

iModelUtilsFinanceiroTransacoes &TModelUtilsFinanceiroTransacoes::Tipo(const QString &aTipo)
{
    if (aTipo.trimmed().isEmpty())
        QUENLORA_RAISE(u"O campo Tipo da transação não pode ser vazio."_s);
    // Upper-cased, so "c" is kept as "C"; AddAoLote accepts only "C" or "D".
    FTipo = aTipo.trimmed().toUpper();
    return *this;
}

iModelUtilsFinanceiroTransacoes &TModelUtilsFinanceiroTransacoes::Descricao(const QString &aDescricao)
{
    FDescricao = aDescricao;
    return *this;
}

iModelUtilsFinanceiroTransacoes &TModelUtilsFinanceiroTransacoes::Valor(TMoney aValor)
{
    // The journal's amount is always positive: the direction is TIPO's.
    if (aValor.IsZero())
        QUENLORA_AVISO(u"O campo valor da transação não pode ser vazio."_s);
    // Zero and negative amounts are refused as warnings, while a bad account or type raises an
    // error.
    if (aValor < TMoney())
        QUENLORA_AVISO(TMoneyInput::MensagemPositivo(u"valor da transação"_s));
    FValor = aValor;
    return *this;
}

// Checks again what the setters check, then adds the lock and balance update followed by an INSERT
// ... SELECT. That insert reads the already-changed row.
void TModelUtilsFinanceiroTransacoes::AddAoLote(TLoteFinanceiro &ALote)
{
    // A movement is never recorded with its parts unset: the setters refuse
    // empty values, and these catch a setter that was never called.
    if (FIDConta.isEmpty())
        QUENLORA_RAISE(u"O campo Id da conta não pode ser vazio."_s);
    if (FTipo != u"C"_s && FTipo != u"D"_s)
        QUENLORA_RAISE(u"O campo Tipo da transação não pode ser vazio."_s);
    if (FValor.IsZero())
        QUENLORA_AVISO(u"O campo valor da transação não pode ser vazio."_s);
    if (FValor < TMoney())
        QUENLORA_AVISO(TMoneyInput::MensagemPositivo(u"valor da transação"_s));

    const bool credito = FTipo == u"C"_s;
    // The count before adding lets Prefixar reach only this movement's statements and not those
    // already in the batch.
    const int inicio = ALote.Count();
    auto saldo = TModelUtilsFinanceiroUpdateValorConta::New();
    saldo->IDConta(FIDConta).Valor(FValor);
    // The balance statements go first so the insert reads the new balance. For a debit of 40,00 on
    // 100,00, the update leaves 60,00 and the insert records SALDO_ANTERIOR 60,00 + 40,00 = 100,00
    // and SALDO_ATUAL 60,00.
    saldo->AddAoLote(ALote, credito);
    // The row is read back after the change, still locked by it: the
    // balance before is the balance after minus (or plus) this movement,
    // whatever other movements came before or come after.
    ALote.Add(TBatchStatement(u"INSERT INTO finan_transacoes (ID_CLIENTE, ID_FORNECEDOR, TIPO, DESCRICAO, ID_CONTA, "
                              "ID_USUARIO, SALDO_ANTERIOR, VALOR_TRANSACAO, SALDO_ATUAL) "
                              "SELECT :IdCliente, :IdFornecedor, :Tipo, :Descricao, c.codigo, :IdUsuario, "
                              "c.saldo_atual %1 :ValorAnterior, :ValorTransacao, c.saldo_atual "
                              "FROM cad_contas c WHERE c.codigo = :IdConta"_s.arg(credito ? u"-"_s : u"+"_s))
                  .Param(u"IdCliente"_s, FIDCliente)
                  .Param(u"IdFornecedor"_s, FIDFornecedor)
                  .Param(u"Tipo"_s, FTipo)
                  .Param(u"Descricao"_s, FDescricao)
                  .Param(u"IdUsuario"_s, Usuario())
                  .Param(u"ValorAnterior"_s, TQuenloraFormat::ToConvert(2, FValor))
                  .Param(u"ValorTransacao"_s, TQuenloraFormat::ToConvert(2, FValor))
                  .Param(u"IdConta"_s, FIDConta));
    // kErroTransacao is given to every statement added here, the balance ones included.
    ALote.Lote().Prefixar(inicio, kErroTransacao);
}

// Runs a batch holding only this movement, on a query created on first call.
void TModelUtilsFinanceiroTransacoes::GerarTrasacao()
{
    if (!FQueryTransacoes)
        FQueryTransacoes = NovaQuery();
    TLoteFinanceiro lote;
    AddAoLote(lote);
    try {
        lote.Executar(*FQueryTransacoes, kErroTransacao);
    } catch (const ExceptionQuenloraAviso &) {
        throw;
    } catch (const ExceptionQuenlora &e) {
        QUENLORA_RAISE(TLoteFinanceiro::Texto(e));
    }
}

// ------------------------------------------------------------------ settlement

std::shared_ptr<TModelUtilsFinanceiroBaixar> TModelUtilsFinanceiroBaixar::New(TTipo ATipo)
{
    // Settles a receivable or a payable depending on ATipo.
    return std::shared_ptr<TModelUtilsFinanceiroBaixar>(new TModelUtilsFinanceiroBaixar(ATipo));
}

TModelUtilsFinanceiroBaixar &TModelUtilsFinanceiroBaixar::Codigo(const QString &AValue)
{
    FCodigo = AValue.trimmed();
    return *this;
}

TModelUtilsFinanceiroBaixar &TModelUtilsFinanceiroBaixar::DataPagamento(const QDate &AValue)
{
    FDataPagamento = AValue;
    return *this;
}

TModelUtilsFinanceiroBaixar &TModelUtilsFinanceiroBaixar::Valor(TMoney AValue)
{
    FValor = AValue;
    return *this;
}

TModelUtilsFinanceiroBaixar &TModelUtilsFinanceiroBaixar::JurosMulta(TMoney AValue)
{
    FJurosMulta = AValue;
    return *this;
}

TModelUtilsFinanceiroBaixar &TModelUtilsFinanceiroBaixar::ValorTotal(TMoney AValue)
{
    FValorTotal = AValue;
    return *this;
}

// An explicit ValorTotal wins even when zero; otherwise the total is Valor + JurosMulta, so 100,00
// + 2,50 gives 102,50.
TMoney TModelUtilsFinanceiroBaixar::Total() const
{
    return FValorTotal.value_or(FValor + FJurosMulta);
}

void TModelUtilsFinanceiroBaixar::Validar() const
{
    // A zero total is reported with the journal's message before the positivity checks run.
    if (Total().IsZero())
        QUENLORA_AVISO(u"O campo valor da transação não pode ser vazio."_s);
    TMoneyInput::ExigirPositivo(Total(), u"Valor Total"_s);
    TMoneyInput::ExigirPositivo(FValor, u"Valor da Parcela"_s);
    TMoneyInput::ExigirNaoNegativo(FJurosMulta, u"Juros/Multa"_s);
}

TModelUtilsFinanceiroBaixar &TModelUtilsFinanceiroBaixar::IDConta(const QString &AValue)
{
    // Not trimmed here; the journal's IDConta setter, called in Baixar, trims it and refuses blank
    // or "0".
    FIDConta = AValue;
    return *this;
}

TModelUtilsFinanceiroBaixar &TModelUtilsFinanceiroBaixar::IDPessoa(const QString &AValue)
{
    // A blank person becomes "0", like the column of the side not used.
    FIDPessoa = CodigoOuZero(AValue);
    return *this;
}

TModelUtilsFinanceiroBaixar &TModelUtilsFinanceiroBaixar::Descricao(const QString &AValue)
{
    FDescricao = AValue;
    return *this;
}

// Validates, prepares the journal entry and builds one batch. The batch marks the installment
// paid, checks that update, then adds the journal's balance change and journal insert. A
// receivable credits the account under the client; a payable debits it under the supplier.
void TModelUtilsFinanceiroBaixar::Baixar()
{
    Validar();
    const bool receber = FTipo == TTipo::Receber;
    const TMoney total = Total();
    auto transacao = TModelUtilsFinanceiroTransacoes::New();
    // The setter chain raises for a bad account or amount before any statement is built; the
    // journal amount is the total, interest included.
    transacao->IDCliente(receber ? FIDPessoa : u"0"_s)
        .IDFornecedor(receber ? u"0"_s : FIDPessoa)
        .IDConta(FIDConta)
        .Tipo(receber ? u"C"_s : u"D"_s)
        .Descricao(FDescricao)
        .Valor(total);

    TLoteFinanceiro lote;
    // The table comes from the type. An invalid payment date becomes today. "SITUACAO <> 'P'"
    // makes a second settlement of the same row match nothing.
    lote.Add(NulosSeVazios(TBatchStatement(u"update %1 set SITUACAO = 'P', DATA_PAGAMENTO = :DataPagamento, VALOR = :Valor, "
                             "JUROSMULTA = :JurosMulta, VALORTOTAL = :ValorTotal, ID_CONTA = :IdConta, "
                             "ID_USUARIO = :IdUsuario, DATA_ALTERACAO = :DataAlteracao "
                             "where CODIGO = :Codigo and SITUACAO <> 'P'"_s
                                 .arg(receber ? u"finan_contas_receber"_s : u"finan_contas_pagar"_s))
                 .Param(u"DataPagamento"_s, TQuenloraFormat::ToDate(FDataPagamento.isValid() ? FDataPagamento
                                                                                           : QDate::currentDate()))
                 .Param(u"Valor"_s, TQuenloraFormat::ToConvert(2, FValor))
                 .Param(u"JurosMulta"_s, TQuenloraFormat::ToConvert(2, FJurosMulta))
                 .Param(u"ValorTotal"_s, TQuenloraFormat::ToConvert(2, total))
                 .Param(u"IdConta"_s, FIDConta)
                 .Param(u"IdUsuario"_s, Usuario())
                 .Param(u"DataAlteracao"_s, Agora())
                 .Param(u"Codigo"_s, CodigoOuZero(FCodigo)), {u"IdConta"_s}),
             u"Erro ao salvar o registro:\r"_s);
    // Placed between the settlement update and the journal, so it speaks for the update alone.
    lote.Garantir(u"Esta parcela já foi baixada (ou excluída) por outro usuário: nada foi alterado. "
                  "Atualize a lista."_s);
    transacao->AddAoLote(lote);
    if (!FQuery)
        FQuery = NovaQuery();
    try {
        lote.Executar(*FQuery, kErroTransacao);
    } catch (const ExceptionQuenloraAviso &) {
        throw;
    } catch (const ExceptionQuenlora &e) {
        QUENLORA_RAISE(TLoteFinanceiro::Texto(e));
    }
}

// ------------------------------------------------------------------ balance check

TMoney TModelUtilsFinanceiroSaldo::Atual(const QString &ACodigo)
{
    // Opens its own query on each call and adds the server's text to the error prefix.
    auto query = NovaQuery();
    try {
        query->Params(u"CODIGO"_s, CodigoOuZero(ACodigo))
            .OpenSQL(u"select cc.saldo_atual from cad_contas cc where cc.codigo = :CODIGO"_s);
    } catch (const ExceptionQuenlora &e) {
        QUENLORA_RAISE(u"Erro ao pesquisar saldo do banco. Retorno do servidor: "_s + TLoteFinanceiro::Retorno(e));
    }
    TDataSet &dados = query->DataSet();
    // An unknown account reads as a zero balance.
    if (dados.IsEmpty())
        return {};
    dados.First();
    return dados.Field(0).AsMoney();
}

// The last amount is ASaldo - AValor: a balance of 100,00 and a value of 150,00 show -50,00, each
// formatted with the same mask.
QString TModelUtilsFinanceiroSaldo::MensagemSaldoNegativo(const QString &ANome, TMoney ASaldo, TMoney AValor)
{
    const QString mascara = u"R$ ###,###,##0.00"_s;
    return u"A conta %1 tem saldo de %2; com este valor de %3 ela ficará negativa em %4. Deseja continuar?"_s.arg(
        ANome, TQuenloraFormat::FormatMask(mascara, ASaldo), TQuenloraFormat::FormatMask(mascara, AValor),
        TQuenloraFormat::FormatMask(mascara, ASaldo - AValor));
}

// Returns true without asking when the balance covers the value exactly or more, so 100,00 -
// 100,00 = 0 passes. Otherwise it returns the user's answer to the question.
bool TModelUtilsFinanceiroSaldo::ConfirmarDebito(const QString &ACodigo, const QString &ANome, TMoney AValor)
{
    const TMoney saldo = Atual(ACodigo);
    if (saldo - AValor >= TMoney())
        return true;
    return TQuenloraMessenger::Show(
        {u"Saldo negativo"_s, u"A conta ficará com saldo negativo."_s, MensagemSaldoNegativo(ANome, saldo, AValor),
         TiQuestion, TyQuestion});
}

// ------------------------------------------------------------------ transfer

std::shared_ptr<TModelUtilsFinanceiroTransferir> TModelUtilsFinanceiroTransferir::New()
{
    return std::shared_ptr<TModelUtilsFinanceiroTransferir>(new TModelUtilsFinanceiroTransferir());
}

QString TModelUtilsFinanceiroTransferir::MensagemMesmaConta()
{
    return u"Você não pode selecionar a mesma conta. Verifique e tente novamente!"_s;
}

TModelUtilsFinanceiroTransferir &TModelUtilsFinanceiroTransferir::ContaSai(const QString &ACodigo, const QString &ANome)
{
    FContaSai = ACodigo.trimmed();
    FNomeSai = ANome;
    return *this;
}

TModelUtilsFinanceiroTransferir &TModelUtilsFinanceiroTransferir::ContaEntra(const QString &ACodigo, const QString &ANome)
{
    FContaEntra = ACodigo.trimmed();
    FNomeEntra = ANome;
    return *this;
}

TModelUtilsFinanceiroTransferir &TModelUtilsFinanceiroTransferir::Descricao(const QString &AValue)
{
    FDescricao = AValue;
    return *this;
}

TModelUtilsFinanceiroTransferir &TModelUtilsFinanceiroTransferir::Valor(TMoney AValue)
{
    FValor = AValue;
    return *this;
}

void TModelUtilsFinanceiroTransferir::Validar() const
{
    // Only equal, non-empty codes are refused here; empty codes are refused later by the journal's
    // IDConta.
    if (!FContaSai.isEmpty() && FContaSai == FContaEntra)
        throw ExceptionQuenloraAviso(MensagemMesmaConta(), u"Transferência entre contas"_s);
    TMoneyInput::ExigirPositivo(FValor, u"Valor da transferência"_s);
}

// Debits the outgoing account, credits the incoming one and records the transfer, all in one
// batch. It returns the generated id of the transfer record.
qint64 TModelUtilsFinanceiroTransferir::Transferir()
{
    Validar();
    // The masked amount appears only in the two journal descriptions; the batch statements send it
    // through ToConvert.
    const QString valor = TQuenloraFormat::FormatMask(u"R$ ###,###,##0.00"_s, FValor);

    auto debito = TModelUtilsFinanceiroTransacoes::New();
    // Building each entry refuses a blank or "0" account before anything is added to the batch.
    debito->IDCliente(u"0"_s)
        .IDFornecedor(u"0"_s)
        .IDConta(FContaSai)
        .Tipo(u"D"_s)
        .Descricao(u"Transferência entre contas. Transferido o valor %1 da conta %2, para a conta %3."_s.arg(
            valor, FNomeSai, FNomeEntra))
        .Valor(FValor);
    auto credito = TModelUtilsFinanceiroTransacoes::New();
    credito->IDCliente(u"0"_s)
        .IDFornecedor(u"0"_s)
        .IDConta(FContaEntra)
        .Tipo(u"C"_s)
        .Descricao(u"Transferência entre contas. Recebido o valor %1 da conta %2."_s.arg(valor, FNomeSai))
        .Valor(FValor);

    TLoteFinanceiro lote;
    // The debit goes before the credit, and the transfer record goes last; the index of that
    // record is kept.
    debito->AddAoLote(lote);
    credito->AddAoLote(lote);
    const int indice = lote.Add(
        TBatchStatement(u"INSERT INTO finan_trans_contas SET ID_CONTA_SAI = :ContaSai, ID_CONTA_ENTRA = :ContaEntra, "
                        "DESCRICAO = :Descricao, VALOR_TRANS = :Valor, DATA_TRANS = :DataTrans, ID_USUARIO = :IdUsuario"_s)
            .Param(u"ContaSai"_s, FContaSai)
            .Param(u"ContaEntra"_s, FContaEntra)
            .Param(u"Descricao"_s, FDescricao)
            .Param(u"Valor"_s, TQuenloraFormat::ToConvert(2, FValor))
            .Param(u"DataTrans"_s, Agora())
            .Param(u"IdUsuario"_s, Usuario()),
        u"Erro ao salvar o registro:\r"_s);
    if (!FQuery)
        FQuery = NovaQuery();
    QList<TBatchResult> resultados;
    try {
        resultados = lote.Executar(*FQuery, kErroTransacao);
    } catch (const ExceptionQuenloraAviso &) {
        throw;
    } catch (const ExceptionQuenlora &e) {
        QUENLORA_RAISE(TLoteFinanceiro::Texto(e));
    }
    // value() gives a default TBatchResult for an index out of range, so the id is read without
    // bounds risk.
    return resultados.value(indice).LastInsertId;
}
