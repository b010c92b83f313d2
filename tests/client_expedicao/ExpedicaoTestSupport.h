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

// Shared by the dispatch test executables: strict messages in pt_BR, a
// recorder of the program's messages and helpers over the private database.

inline void ExpedicaoStrictMessages(QtMsgType AType, const QMessageLogContext &, const QString &AMessage)
{
    const QByteArray text = AMessage.toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    // The offscreen platform's own note on every top-level window.
    if (AMessage.contains(QStringLiteral("propagateSizeHints")))
        return;
    if (AType == QtWarningMsg || AType == QtCriticalMsg || AType == QtFatalMsg)
        QTest::qFail(text.constData(), __FILE__, __LINE__);
}

#define QUENLORA_EXPEDICAO_TEST_MAIN(TestClass, AppClass)                                            \
    int main(int argc, char *argv[])                                                                 \
    {                                                                                                \
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));                          \
        AppClass app(argc, argv);                                                                    \
        qInstallMessageHandler(ExpedicaoStrictMessages);                                             \
        TestClass tc;                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                   \
        return QTest::qExec(&tc, argc, argv);                                                        \
    }

// Runs AAction and returns the ExceptionQuenlora it raised.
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

// The tables a dispatch touches, and a copy of their demo rows so that every
// test starts from them without reloading the whole database.
inline const QStringList &TabelasExpedicao()
{
    static const QStringList tabelas{QStringLiteral("expedicao_saida"), QStringLiteral("expedicao_patrimonio"),
                                     QStringLiteral("cad_patrimonio"), QStringLiteral("solicitacao_ensaio")};
    return tabelas;
}

inline void GuardarTabelas(QuenloraTestStack &AStack)
{
    for (const QString &tabela : TabelasExpedicao())
        AStack.execSql(QStringLiteral("create table tst_copia_%1 as select * from %1").arg(tabela));
}

inline void RestaurarTabelas(QuenloraTestStack &AStack)
{
    for (const QString &tabela : TabelasExpedicao())
        AStack.execSql(QStringLiteral("delete from %1; insert into %1 select * from tst_copia_%1").arg(tabela));
}

// Every row of the dispatch tables, as text: equal snapshots mean nothing
// was written in between.
inline QString Fotografia(QuenloraTestStack &AStack)
{
    QString texto;
    for (const QString &tabela : TabelasExpedicao())
        texto += AStack.execSql(QStringLiteral("select * from %1 order by codigo").arg(tabela));
    return texto;
}

// A trigger that refuses the statement when ACondicao holds for the row;
// returns its name.
inline QString Gatilho(QuenloraTestStack &AStack, const QString &ATabela, const QString &AMomento,
                       const QString &ACondicao, const QString &AAcao = {})
{
    static int contador = 0;
    const QString nome = QStringLiteral("tst_gatilho_%1").arg(++contador);
    const QString acao = AAcao.isEmpty()
        ? QStringLiteral("signal sqlstate '45000' set message_text = 'falha provocada'")
        : AAcao;
    // The mariadb client splits on ";": the body goes under another delimiter.
    AStack.execSql(QStringLiteral("delimiter //\ncreate trigger %1 before %2 on %3 for each row begin if %4 then "
                                  "%5; end if; end//")
                       .arg(nome, AMomento, ATabela, ACondicao, acao));
    return nome;
}

// Points the client's configuration at the private stack.
inline bool ConfigurarCliente(QuenloraTestStack &AStack, const QString &ADir)
{
    QuenloraPaths::SetConfigDir(ADir);
    const QString hex = TModelCriptografia::New()->Cryptography(AStack.password());
    return AStack.writeAppConfig(QuenloraPaths::ConfigFilePath(), hex);
}

// Records every message the program shows instead of opening a dialog, and
// answers every question with Resposta (yes unless changed).
class TGravadorMensagens {
public:
    TGravadorMensagens()
    {
        FAnterior = TQuenloraMessenger::SetShowProc([this](const TQuenloraMessage &AMensagem) {
            Mensagens.append(AMensagem);
            return Resposta;
        });
    }
    ~TGravadorMensagens() { TQuenloraMessenger::SetShowProc(FAnterior); }
    TGravadorMensagens(const TGravadorMensagens &) = delete;
    TGravadorMensagens &operator=(const TGravadorMensagens &) = delete;

    [[nodiscard]] QStringList Textos() const
    {
        QStringList textos;
        for (const TQuenloraMessage &m : Mensagens)
            textos.append(m.Question + QStringLiteral(" / ") + m.Body);
        return textos;
    }

    QList<TQuenloraMessage> Mensagens;
    bool Resposta = true;

private:
    TQuenloraMessenger::TShowProc FAnterior;
};
