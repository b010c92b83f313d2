#pragma once

#include "core/ExceptionQuenlora.h"
#include "core/TQuenloraMessage.h"
#include "model/config/ConfigPaths.h"
#include "model/config/TModelCriptografia.h"

#include "QuenloraTestStack.h"

#include <QLocale>
#include <QStringList>
#include <QTest>

#include <cstdio>

// Shared by the finance test executables: strict messages in pt_BR, the
// client pointed at the private stack, a recorder of the program's messages.

inline void FinanceiroStrictMessages(QtMsgType AType, const QMessageLogContext &, const QString &AMessage)
{
    const QByteArray text = AMessage.toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    if (AMessage.contains(QStringLiteral("propagateSizeHints")))
        return;
    if (AType == QtWarningMsg || AType == QtCriticalMsg || AType == QtFatalMsg)
        QTest::qFail(text.constData(), __FILE__, __LINE__);
}

#define QUENLORA_FINANCEIRO_TEST_MAIN(TestClass, AppClass)                                           \
    int main(int argc, char *argv[])                                                                 \
    {                                                                                                \
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));                          \
        AppClass app(argc, argv);                                                                    \
        qInstallMessageHandler(FinanceiroStrictMessages);                                            \
        TestClass tc;                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                   \
        return QTest::qExec(&tc, argc, argv);                                                        \
    }

template<class F>
ExceptionQuenlora Levantada(F &&AAction)
{
    try {
        AAction();
    } catch (const ExceptionQuenlora &e) {
        return e;
    }
    return ExceptionQuenlora(QStringLiteral("<nada foi levantado>"), QStringLiteral("-"), QStringLiteral("-"));
}

inline bool ConfigurarCliente(QuenloraTestStack &AStack, const QString &ADir)
{
    QuenloraPaths::SetConfigDir(ADir);
    const QString hex = TModelCriptografia::New()->Cryptography(AStack.password());
    return AStack.writeAppConfig(QuenloraPaths::ConfigFilePath(), hex);
}

// The finance tables and the rows they touch elsewhere, restored before
// every test from a copy of the demo rows.
inline const QStringList &TabelasFinanceiro()
{
    static const QStringList tabelas{QStringLiteral("finan_contas_receber"), QStringLiteral("finan_contas_pagar"),
                                     QStringLiteral("finan_faturamento"),    QStringLiteral("finan_transacoes"),
                                     QStringLiteral("finan_trans_contas"),   QStringLiteral("cad_contas"),
                                     QStringLiteral("solicitacao_ensaio"),   QStringLiteral("verify"),
                                     QStringLiteral("cad_condicao_pagamento")};
    return tabelas;
}

inline void GuardarTabelas(QuenloraTestStack &AStack)
{
    for (const QString &tabela : TabelasFinanceiro())
        AStack.execSql(QStringLiteral("create table tst_copia_%1 as select * from %1").arg(tabela));
}

inline void RestaurarTabelas(QuenloraTestStack &AStack)
{
    for (const QString &tabela : TabelasFinanceiro())
        AStack.execSql(QStringLiteral("delete from %1; insert into %1 select * from tst_copia_%1").arg(tabela));
}

// Every finance row as text: equal snapshots mean nothing was written.
inline QString Fotografia(QuenloraTestStack &AStack)
{
    QString texto;
    for (const QString &tabela : TabelasFinanceiro())
        texto += AStack.execSql(QStringLiteral("select * from %1 order by 1").arg(tabela));
    return texto;
}

// Records every message the program shows instead of opening a dialog, and
// answers every question yes.
class TGravadorMensagens {
public:
    TGravadorMensagens()
    {
        FAnterior = TQuenloraMessenger::SetShowProc([this](const TQuenloraMessage &AMensagem) {
            Mensagens.append(AMensagem);
            return true;
        });
    }
    ~TGravadorMensagens() { TQuenloraMessenger::SetShowProc(FAnterior); }
    TGravadorMensagens(const TGravadorMensagens &) = delete;
    TGravadorMensagens &operator=(const TGravadorMensagens &) = delete;

    [[nodiscard]] QStringList Corpos() const
    {
        QStringList corpos;
        for (const TQuenloraMessage &m : Mensagens)
            corpos.append(m.Body);
        return corpos;
    }

    QList<TQuenloraMessage> Mensagens;

private:
    TQuenloraMessenger::TShowProc FAnterior;
};
