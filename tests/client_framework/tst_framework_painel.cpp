// The office summary of the home page against the demo laboratory (dated
// relative to today) and the private service: one request, read off the
// user-interface thread, figures chosen by the user's permissions.

#include "ClientTestSupport.h"
#include "ClientWidgetTestSupport.h"
#include "TRequestRelay.h"
#include "view/main/TViewMain.h"
#include "view/main/TViewPainelInicio.h"
#include "model/data/TDataSet.h"
#include "model/data/TDataSetModel.h"
#include "view/template/TViewTemplate.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

TPainelAcessos Todos()
{
    return {.ContasReceber = true, .ContasPagar = true, .Solicitacao = true, .Expedicao = true, .Proposta = true,
            .Financeiro = true};
}

const QStringList kTodosOsCartoes = {u"cardReceberSemana"_s,      u"cardReceberVencidas"_s,   u"cardPagarSemana"_s,
                                     u"cardPagarVencidas"_s,      u"cardSolicitacoesColeta"_s, u"cardPatrimoniosExpedidos"_s,
                                     u"cardPropostasMes"_s,       u"cardRecebidoMes"_s};

bool Ler(TViewPainelInicio &APainel)
{
    QSignalSpy fim(&APainel, &TViewPainelInicio::Atualizado);
    return APainel.Atualizar() && fim.wait(30000);
}

} // namespace

class TestPainel : public TTesteCliente {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(IniciarPilha()); }
    void init() { QVERIFY(ConfigurarCliente()); }
    void cleanup() { Executar(u"delete from finan_contas_receber where OBSERVACAO = 'painel'"_s); }

    void numerosDoDemoNumaRequisicao();
    void cartaoAbreAJanelaFiltrada();
    void limitesDaSemanaEDoMes();
    void permissoesEscolhemOsNumeros_data();
    void permissoesEscolhemOsNumeros();
    void leituraNaoPrendeAJanela();
    void falhaDitaNoPainel();

private:
    void Executar(const QString &ASql) { ClienteTeste::Executar(ASql); }
};

void TestPainel::numerosDoDemoNumaRequisicao()
{
    TRequestRelay relay(FStack->port());
    QVERIFY(ConfigurarCliente({{u"PoolerPort"_s, QString::number(relay.Port())}}));
    TViewPainelInicio painel;
    painel.SetAcessos(Todos);
    painel.show();
    QVERIFY(Ler(painel));
    QCOMPARE(relay.Requests(), 1);

    // What the demo laboratory holds, whatever the day it was loaded.
    struct TEsperado {
        QString Cartao, Valor, Detalhe;
    };
    const QList<TEsperado> esperados = {
        {u"cardReceberSemana"_s, u"R$ 210,00"_s, u"1 parcela"_s},
        {u"cardReceberVencidas"_s, u"R$ 180,00"_s, u"1 parcela"_s},
        {u"cardPagarSemana"_s, u"R$ 865,50"_s, u"1 parcela"_s},
        {u"cardPagarVencidas"_s, u"R$ 1.280,00"_s, u"1 parcela"_s},
        {u"cardSolicitacoesColeta"_s, u"1"_s, QString()},
        {u"cardPatrimoniosExpedidos"_s, u"2"_s, QString()},
        {u"cardPropostasMes"_s, u"2"_s, u"R$ 1.520,00"_s},
        {u"cardRecebidoMes"_s, u"R$ 210,00"_s, painel.Cartao(u"cardRecebidoMes"_s)->Detalhe()},
    };
    for (const auto &e : esperados) {
        TCartaoPainel *cartao = painel.Cartao(e.Cartao);
        QVERIFY2(cartao && cartao->isVisible(), qPrintable(e.Cartao));
        QCOMPARE(cartao->Valor(), e.Valor);
        QCOMPARE(cartao->Detalhe(), e.Detalhe);
    }
    QCOMPARE(painel.CartoesVisiveis(), kTodosOsCartoes);
    // Overdue money is drawn as needing attention; what is merely due is not.
    QVERIFY(painel.Cartao(u"cardReceberVencidas"_s)->Alerta());
    QVERIFY(painel.Cartao(u"cardPagarVencidas"_s)->Alerta());
    QVERIFY(!painel.Cartao(u"cardReceberSemana"_s)->Alerta());
    QCOMPARE(painel.Numeros().Hoje, QDate::fromString(ClienteTeste::Escalar(u"select curdate()"_s), Qt::ISODate));
    QCOMPARE(painel.Numeros().RecebidoPorMes.size(), 12);
    QCOMPARE(painel.Numeros().RecebidoPorMes.last().second, TMoney::FromString(u"210.00"_s));
    QVERIFY(painel.Situacao().startsWith(u"Atualizado às"_s));

    // Each figure opens its window.
    QString aberta;
    painel.SetAbrir([&aberta](const QString &AChave, const std::optional<TFiltroLista> &) { aberta = AChave; });
    QTest::mouseClick(painel.Cartao(u"cardPagarVencidas"_s), Qt::LeftButton);
    QCOMPARE(aberta, u"ContasPagar"_s);
    painel.Cartao(u"cardSolicitacoesColeta"_s)->setFocus();
    QTest::keyClick(painel.Cartao(u"cardSolicitacoesColeta"_s), Qt::Key_Return);
    QCOMPARE(aberta, u"Solicitação"_s);
}

// The codes the window's list holds, in order, one a line.
QString CodigosDaLista(TViewTemplate &AJanela)
{
    TDataSet *dados = AJanela.DataSource->DataSet();
    const int campo = dados->FieldIndex(u"CODIGO"_s);
    QStringList codigos;
    for (int linha = 0; linha < dados->RecordCount(); ++linha)
        codigos.append(dados->Value(linha, campo).toString());
    std::sort(codigos.begin(), codigos.end(), [](const QString &A, const QString &B) { return A.toInt() < B.toInt(); });
    return codigos.join(u'\n');
}

// A click on a figure of the real main window opens its window with the
// filter fields set so that its list holds exactly the rows the figure
// counts. Beside the demo rows: one still owed but overdue for longer than
// the overdue refresh looks back (still 'A'), one due today already marked
// 'V', and one due in three days but paid today (not owed; received this
// month).
void TestPainel::cartaoAbreAJanelaFiltrada()
{
    Executar(u"insert into finan_contas_receber (CLIENTE, DATA_VENCIMENTO, VALOR, VALORTOTAL, SITUACAO, DATA_PAGAMENTO, "
             "OBSERVACAO) values "
             "(1, curdate() - interval 40 day, 8, 8, 'A', null, 'painel'),"
             "(2, curdate(), 4, 4, 'V', null, 'painel'),"
             "(3, curdate() + interval 3 day, 2, 2, 'P', curdate(), 'painel')"_s);
    TViewMain principal;
    TViewPainelInicio *painel = principal.Painel();
    QSignalSpy lido(painel, &TViewPainelInicio::Atualizado);
    principal.setWindowState(Qt::WindowNoState);
    principal.resize(1280, 800);
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    QVERIFY(lido.wait(30000));
    Foto(&principal, u"painel-inicio"_s);

    const QString mes = u"DATA_PAGAMENTO >= cast(date_format(curdate(), '%Y-%m-01') as date) "
                        "and DATA_PAGAMENTO < cast(date_format(curdate(), '%Y-%m-01') as date) + interval 1 month"_s;
    struct TCaso {
        QString Cartao, Janela, Sql, Filtro;
    };
    // Two cards of one window in a row: the open window is filtered again.
    const QList<TCaso> casos = {
        {u"cardReceberSemana"_s, u"TViewContasReceber"_s,
         u"select CODIGO from finan_contas_receber where SITUACAO <> 'P' "
         "and DATA_VENCIMENTO between curdate() and curdate() + interval 7 day order by CODIGO"_s,
         u"ABERTO E VENCIDO"_s},
        {u"cardReceberVencidas"_s, u"TViewContasReceber"_s,
         u"select CODIGO from finan_contas_receber where SITUACAO <> 'P' and DATA_VENCIMENTO < curdate() "
         "order by CODIGO"_s,
         u"ABERTO E VENCIDO"_s},
        {u"cardRecebidoMes"_s, u"TViewContasReceber"_s,
         u"select CODIGO from finan_contas_receber where SITUACAO = 'P' and "_s + mes + u" order by CODIGO"_s,
         u"PAGO"_s},
        {u"cardPagarSemana"_s, u"TViewContasPagar"_s,
         u"select CODIGO from finan_contas_pagar where SITUACAO <> 'P' "
         "and DATA_VENCIMENTO between curdate() and curdate() + interval 7 day order by CODIGO"_s,
         u"ABERTO E VENCIDO"_s},
        {u"cardPagarVencidas"_s, u"TViewContasPagar"_s,
         u"select CODIGO from finan_contas_pagar where SITUACAO <> 'P' and DATA_VENCIMENTO < curdate() "
         "order by CODIGO"_s,
         u"ABERTO E VENCIDO"_s},
        {u"cardSolicitacoesColeta"_s, u"TViewSolicitacao"_s,
         u"select CODIGO from solicitacao_ensaio where EM_COLETA = 1 order by CODIGO"_s, u"EM COLETA"_s},
        // The dispatches that hold the assets out.
        {u"cardPatrimoniosExpedidos"_s, u"TViewExpedicaoSaida"_s,
         u"select distinct ep.EXPEDICAO_SAIDA from expedicao_patrimonio ep "
         "join cad_patrimonio p on p.CODIGO = ep.PATRIMONIO where p.EMUSO = 1 and ep.VOLTOU = 0 order by 1"_s,
         QString()},
        {u"cardPropostasMes"_s, u"TViewPropostaComercial"_s,
         u"select CODIGO from proposta_comercial where DATA >= cast(date_format(curdate(), '%Y-%m-01') as date) "
         "and DATA < cast(date_format(curdate(), '%Y-%m-01') as date) + interval 1 month order by CODIGO"_s,
         QString()},
    };
    for (const TCaso &caso : casos) {
        TCartaoPainel *cartao = painel->Cartao(caso.Cartao);
        QVERIFY2(cartao && cartao->isVisible(), qPrintable(caso.Cartao));
        QTest::mouseClick(cartao, Qt::LeftButton);
        auto *janela = principal.findChild<TViewTemplate *>(caso.Janela);
        QVERIFY2(janela, qPrintable(caso.Cartao));
        QVERIFY2(janela->isVisible(), qPrintable(caso.Cartao));
        const QString esperado = ClienteTeste::Linhas(caso.Sql).trimmed();
        QVERIFY2(!esperado.isEmpty(), qPrintable(caso.Cartao));   // the demo gives each figure rows
        QCOMPARE(CodigosDaLista(*janela), esperado);
        // The filter says so where the user can read and widen it.
        if (!caso.Filtro.isEmpty())
            QCOMPARE(janela->cbFiltro->currentText(), caso.Filtro);
        QVERIFY(janela->edtPesquisa->text().isEmpty());
        Foto(&principal, u"painel-"_s + caso.Cartao);
        principal.TabControlForms()->setCurrentWidget(principal.TabHome());
    }
    for (const QSize &tamanho : {QSize(1024, 700), QSize(1600, 900)}) {
        principal.resize(tamanho);
        QTest::mouseClick(painel->Cartao(u"cardReceberSemana"_s), Qt::LeftButton);
        Foto(&principal, u"painel-filtrado-%1x%2"_s.arg(tamanho.width()).arg(tamanho.height()));
        principal.TabControlForms()->setCurrentWidget(principal.TabHome());
        Foto(&principal, u"painel-inicio-%1x%2"_s.arg(tamanho.width()).arg(tamanho.height()));
    }
    principal.resize(1280, 800);

    // The week is today and the next seven days, as the card says.
    auto *receber = principal.findChild<TViewTemplate *>(u"TViewContasReceber"_s);
    QTest::mouseClick(painel->Cartao(u"cardReceberSemana"_s), Qt::LeftButton);
    QCOMPARE(receber->DataInicial->date(), painel->Numeros().Hoje);
    QCOMPARE(receber->DataFinal->date(), painel->Numeros().Hoje.addDays(7));

    // A window holding a typed record keeps it: it only comes forward.
    receber->acNovo->trigger();
    QCOMPARE(receber->State(), TSInsert);
    principal.TabControlForms()->setCurrentWidget(principal.TabHome());
    QTest::mouseClick(painel->Cartao(u"cardReceberVencidas"_s), Qt::LeftButton);
    QCOMPARE(receber->State(), TSInsert);
    QCOMPARE(receber->TabControl->currentWidget(), receber->TabCadastro);
    QCOMPARE(receber->DataFinal->date(), painel->Numeros().Hoje.addDays(7));
    receber->acCancelar->trigger();
}

// Rows on each side of "today", "in 7 days" and "this month": amounts of
// powers of two tell exactly which rows a figure counted.
void TestPainel::limitesDaSemanaEDoMes()
{
    Executar(u"insert into finan_contas_receber (CLIENTE, DATA_VENCIMENTO, VALOR, VALORTOTAL, SITUACAO, DATA_PAGAMENTO, "
             "OBSERVACAO) values "
             "(1, curdate(), 1, 1, 'A', null, 'painel'),"
             "(1, curdate() + interval 7 day, 2, 2, 'A', null, 'painel'),"
             "(1, curdate() + interval 8 day, 4, 4, 'A', null, 'painel'),"
             "(1, curdate() - interval 1 day, 8, 8, 'A', null, 'painel'),"
             "(1, curdate() - interval 1 day, 16, 16, 'P', curdate(), 'painel'),"
             "(1, curdate() - interval 60 day, 32, 32, 'P', cast(date_format(curdate(), '%Y-%m-01') as date) "
             "- interval 1 day, 'painel')"_s);
    TViewPainelInicio painel;
    painel.SetAcessos(Todos);
    QVERIFY(Ler(painel));
    const TPainelNumeros &n = painel.Numeros();
    // Due today and in 7 days count; in 8 days does not.
    QCOMPARE(n.ReceberSemana.Quantidade, 3);
    QCOMPARE(n.ReceberSemana.Valor, TMoney::FromString(u"213"_s));
    // Unpaid and due before today is overdue even before the overdue
    // refresh has marked it; a paid one is not.
    QCOMPARE(n.ReceberVencidas.Quantidade, 2);
    QCOMPARE(n.ReceberVencidas.Valor, TMoney::FromString(u"188"_s));
    // Received this month goes by the payment date; last month's is the
    // bar before.
    QCOMPARE(n.RecebidoMes, TMoney::FromString(u"226"_s));
    QCOMPARE(n.RecebidoPorMes.at(10).first, n.RecebidoPorMes.at(11).first.addMonths(-1));
    QCOMPARE(n.RecebidoPorMes.at(10).second, TMoney::FromString(u"32"_s));
}

void TestPainel::permissoesEscolhemOsNumeros_data()
{
    QTest::addColumn<QStringList>("escondidas");
    QTest::addColumn<QStringList>("cartoes");
    const QStringList financeiro = {u"acContasReceber"_s, u"acContasPagar"_s, u"acFaturamento"_s, u"Financeiro"_s};
    QTest::newRow("todas") << QStringList() << kTodosOsCartoes;
    QTest::newRow("sem financeiro") << financeiro
                                    << QStringList{u"cardSolicitacoesColeta"_s, u"cardPatrimoniosExpedidos"_s,
                                                   u"cardPropostasMes"_s};
    QTest::newRow("só contas a receber")
        << QStringList{u"acContasPagar"_s, u"acSolicitacao"_s, u"acExpedicaoSaida"_s, u"acPropostaComercial"_s}
        << QStringList{u"cardReceberSemana"_s, u"cardReceberVencidas"_s, u"cardRecebidoMes"_s};
    QTest::newRow("nenhuma") << QStringList{u"acContasReceber"_s, u"acContasPagar"_s, u"acSolicitacao"_s,
                                            u"acExpedicaoSaida"_s, u"acPropostaComercial"_s}
                             << QStringList();
}

// As the login applies permissions: actions hidden before the window shows.
void TestPainel::permissoesEscolhemOsNumeros()
{
    QFETCH(QStringList, escondidas);
    QFETCH(QStringList, cartoes);
    TViewMain principal;
    for (const QString &nome : escondidas) {
        auto *acao = principal.findChild<QAction *>(nome);
        QVERIFY2(acao, qPrintable(nome));
        acao->setVisible(false);
    }
    TViewPainelInicio *painel = principal.Painel();
    QSignalSpy fim(painel, &TViewPainelInicio::Atualizado);
    principal.setWindowState(Qt::WindowNoState);
    principal.resize(1280, 800);
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    if (cartoes.isEmpty()) {
        // Nothing to show: no panel and no request.
        QVERIFY(!painel->isVisible());
        QVERIFY(!painel->Ocupado());
    } else {
        QVERIFY(fim.wait(30000));
        QCOMPARE(painel->CartoesVisiveis(), cartoes);
        const bool semFinanceiro = escondidas.contains(u"Financeiro"_s);
        for (const QString &nome : kTodosOsCartoes) {
            TCartaoPainel *cartao = painel->Cartao(nome);
            QCOMPARE(cartao->isVisible(), cartoes.contains(nome));
            if (semFinanceiro && cartao->isVisible())
                QVERIFY2(!QString(cartao->Valor() + cartao->Detalhe()).contains(u"R$"_s), qPrintable(nome));
        }
        QCOMPARE(painel->findChild<QWidget *>(u"graficoRecebido"_s)->isVisible(),
                 cartoes.contains(u"cardRecebidoMes"_s));
    }
    // The shortcut cards of the hidden actions leave no hole in their grid.
    QList<QToolButton *> atalhos;
    for (QAction *acao : principal.ActionListMenu())
        if (auto *cartao = principal.TabHome()->findChild<QToolButton *>(u"card"_s + acao->objectName().mid(2));
            cartao && acao->isVisible())
            atalhos.append(cartao);
    for (qsizetype i = 0; i < atalhos.size(); ++i) {
        QWidget *cartao = atalhos.at(i);
        QVERIFY(cartao->isVisible());
        // Four to a row, in order.
        QCOMPARE(cartao->y() == atalhos.first()->y(), i < 4);
        if (i > 0 && i % 4 != 0)
            QVERIFY(cartao->x() > atalhos.at(i - 1)->x());
        if (i % 4 == 0)
            QCOMPARE(cartao->x(), atalhos.first()->x());
    }
}

// The figures come over a slow link while the window keeps answering.
void TestPainel::leituraNaoPrendeAJanela()
{
    TRequestRelay relay(FStack->port(), 1500);
    QVERIFY(ConfigurarCliente({{u"PoolerPort"_s, QString::number(relay.Port())}}));
    TViewPainelInicio painel;
    painel.SetAcessos(Todos);
    painel.show();
    int voltas = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, &painel, [&voltas] { ++voltas; });
    relogio.start(20);
    QSignalSpy fim(&painel, &TViewPainelInicio::Atualizado);
    QVERIFY(painel.Atualizar());
    // Returned at once: the reading is under way, nothing shown yet.
    QVERIFY(painel.Ocupado());
    QCOMPARE(voltas, 0);
    QCOMPARE(painel.Situacao(), u"Atualizando…"_s);
    // A second request while one is under way is not doubled.
    QVERIFY(!painel.Atualizar());
    QVERIFY(fim.wait(30000));
    QCOMPARE(fim.count(), 1);
    // About 75 turns in 1.5 s; a loop held during the request would give one or two.
    QVERIFY2(voltas >= 20, qPrintable(QString::number(voltas)));
    QCOMPARE(painel.Cartao(u"cardPatrimoniosExpedidos"_s)->Valor(), u"2"_s);
}

void TestPainel::falhaDitaNoPainel()
{
    QTcpServer livre;
    QVERIFY(livre.listen(QHostAddress::LocalHost, 0));
    const quint16 porta = livre.serverPort();
    livre.close();
    QVERIFY(ConfigurarCliente({{u"PoolerPort"_s, QString::number(porta)}}));
    ClienteTeste::Gravador().Mensagens.clear();
    TViewPainelInicio painel;
    painel.SetAcessos(Todos);
    QVERIFY(Ler(painel));
    QVERIFY2(painel.Situacao().startsWith(u"Não foi possível atualizar o resumo: "_s), qPrintable(painel.Situacao()));
    // No dialog stands in the way of the home page.
    QVERIFY(ClienteTeste::Gravador().Mensagens.isEmpty());
    QCOMPARE(painel.Cartao(u"cardReceberSemana"_s)->Valor(), u"–"_s);
}

QUENLORA_CLIENT_TEST_MAIN(TestPainel, QApplication)
#include "tst_framework_painel.moc"
