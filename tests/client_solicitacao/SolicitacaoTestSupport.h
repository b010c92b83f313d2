#pragma once

// The request tests share the proposal tests' strict messages, progress
// recorder, message recorder and client configuration.
#include "PropostaTestSupport.h"

// The tables the request operations write or read, and a copy of their demo
// rows so that every test starts from them without reloading the database.
inline const QStringList &TabelasSolicitacao()
{
    static const QStringList tabelas{QStringLiteral("solicitacao_ensaio"), QStringLiteral("solicitacao_ponto_coleta"),
                                     QStringLiteral("solicitacao_parametro"), QStringLiteral("solicitacao_analise"),
                                     QStringLiteral("proposta_comercial"), QStringLiteral("proposta_ponto_coleta"),
                                     QStringLiteral("proposta_parametro"), QStringLiteral("cad_portaria"),
                                     QStringLiteral("cad_portaria_param")};
    return tabelas;
}

inline void GuardarTabelasSolicitacao(QuenloraTestStack &AStack)
{
    for (const QString &tabela : TabelasSolicitacao())
        AStack.execSql(QStringLiteral("drop table if exists tst_sol_%1; create table tst_sol_%1 as select * from %1").arg(tabela));
}

inline void RestaurarTabelasSolicitacao(QuenloraTestStack &AStack)
{
    for (const QString &tabela : TabelasSolicitacao())
        AStack.execSql(QStringLiteral("delete from %1; insert into %1 select * from tst_sol_%1").arg(tabela));
}

// Every row of those tables as text: equal snapshots mean nothing was
// written in between.
inline QString FotografiaSolicitacao(QuenloraTestStack &AStack)
{
    QString texto;
    for (const QString &tabela : TabelasSolicitacao())
        texto += AStack.execSql(QStringLiteral("select * from %1 order by codigo").arg(tabela));
    return texto;
}

// Records every message the program shows instead of opening a dialog and
// answers every question with Resposta (yes unless a test says otherwise).
class TGravadorRespostas {
public:
    TGravadorRespostas()
    {
        FAnterior = TQuenloraMessenger::SetShowProc([this](const TQuenloraMessage &AMensagem) {
            Mensagens.append(AMensagem);
            return Resposta;
        });
    }
    ~TGravadorRespostas() { TQuenloraMessenger::SetShowProc(FAnterior); }
    TGravadorRespostas(const TGravadorRespostas &) = delete;
    TGravadorRespostas &operator=(const TGravadorRespostas &) = delete;

    [[nodiscard]] QStringList Corpos() const
    {
        QStringList corpos;
        for (const TQuenloraMessage &m : Mensagens)
            corpos.append(m.Body);
        return corpos;
    }

    QList<TQuenloraMessage> Mensagens;
    bool Resposta = true;

private:
    TQuenloraMessenger::TShowProc FAnterior;
};
