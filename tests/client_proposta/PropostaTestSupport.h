#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/config/ConfigPaths.h"
#include "model/config/TModelCriptografia.h"
#include "model/utils/proposta/iModelProgresso.h"

#include "QuenloraTestStack.h"

#include <QLocale>
#include <QMutex>
#include <QStringList>
#include <QTest>

#include <cstdio>

// Shared by the proposal test executables: strict messages in pt_BR, a
// progress recorder and helpers over the private database.

inline void PropostaStrictMessages(QtMsgType AType, const QMessageLogContext &, const QString &AMessage)
{
    const QByteArray text = AMessage.toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    // The offscreen platform's own note on every top-level window.
    if (AMessage.contains(QStringLiteral("propagateSizeHints")))
        return;
    if (AType == QtWarningMsg || AType == QtCriticalMsg || AType == QtFatalMsg)
        QTest::qFail(text.constData(), __FILE__, __LINE__);
}

#define QUENLORA_PROPOSTA_TEST_MAIN(TestClass, AppClass)                                             \
    int main(int argc, char *argv[])                                                                 \
    {                                                                                                \
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));                          \
        AppClass app(argc, argv);                                                                    \
        qInstallMessageHandler(PropostaStrictMessages);                                              \
        TestClass tc;                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                   \
        return QTest::qExec(&tc, argc, argv);                                                        \
    }

// Records what an operation does with its progress bar.
class TProgressoGravado final : public iModelProgresso {
public:
    void Iniciar(int AMaximo) override { Anotar(QStringLiteral("Iniciar %1").arg(AMaximo)); }
    void Avancar() override { Anotar(QStringLiteral("Avancar")); }
    void Ocultar() override { Anotar(QStringLiteral("Ocultar")); }
    QStringList Passos() const
    {
        QMutexLocker lock(&FMutex);
        return FPassos;
    }

private:
    void Anotar(const QString &APasso)
    {
        QMutexLocker lock(&FMutex);
        FPassos.append(APasso);
    }
    mutable QMutex FMutex;
    QStringList FPassos;
};

// The steps of a bar that counts AItens items.
inline QStringList PassosEsperados(int AItens, bool AOculta = true)
{
    QStringList passos{QStringLiteral("Iniciar %1").arg(AItens)};
    for (int i = 0; i < AItens; ++i)
        passos.append(QStringLiteral("Avancar"));
    if (AOculta)
        passos.append(QStringLiteral("Ocultar"));
    return passos;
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

// The tables the proposal operations write, and a copy of their demo rows so
// that every test starts from them without reloading the whole database.
inline const QStringList &TabelasProposta()
{
    static const QStringList tabelas{QStringLiteral("proposta_comercial"), QStringLiteral("proposta_consideracao"),
                                     QStringLiteral("proposta_ponto_coleta"), QStringLiteral("proposta_parametro"),
                                     QStringLiteral("cad_portaria"), QStringLiteral("cad_portaria_param")};
    return tabelas;
}

inline void GuardarTabelas(QuenloraTestStack &AStack)
{
    for (const QString &tabela : TabelasProposta())
        AStack.execSql(QStringLiteral("create table tst_copia_%1 as select * from %1").arg(tabela));
}

inline void RestaurarTabelas(QuenloraTestStack &AStack)
{
    for (const QString &tabela : TabelasProposta())
        AStack.execSql(QStringLiteral("delete from %1; insert into %1 select * from tst_copia_%1").arg(tabela));
}

// Every row of the proposal tables, as text: equal snapshots mean nothing
// was written in between.
inline QString Fotografia(QuenloraTestStack &AStack)
{
    QString texto;
    for (const QString &tabela : TabelasProposta())
        texto += AStack.execSql(QStringLiteral("select * from %1 order by codigo").arg(tabela));
    return texto;
}

// Points the client's configuration at the private stack.
inline bool ConfigurarCliente(QuenloraTestStack &AStack, const QString &ADir,
                              const QMap<QString, QString> &AOutros = {})
{
    QuenloraPaths::SetConfigDir(ADir);
    const QString hex = TModelCriptografia::New()->Cryptography(AStack.password());
    return AStack.writeAppConfig(QuenloraPaths::ConfigFilePath(), hex, AOutros);
}

#include "core/TQuenloraMessage.h"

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
