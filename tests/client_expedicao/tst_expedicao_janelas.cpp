/*
 * Drives the dispatch list window, its assets page and the finalization dialog through clicks and
 * keys, then checks both what the widgets show and what the private database holds. Each test
 * starts from the demo rows that init restores, and collects the messages raised meanwhile in
 * FGravador. cleanup closes the windows the test opened. Dialogs are handled by QuandoAbrir
 * callbacks, which must be registered before the click that shows them. Each finalization callback
 * rejects its dialog on exit through a scope guard, so a failing QCOMPARE, which returns early
 * from the lambda, still closes it. Foto calls store screenshots of the states reached.
 */
#include "controller/forms/TControllerForms.h"
#include "controller/forms/TControllerFormsByEvents.h"
#include "model/data/TDataSet.h"
#include "model/data/TDataSetModel.h"
#include "model/reports/TModelRelatorio.h"
#include "report/TQuenloraExport.h"
#include "report/TReportPreview.h"
#include "view/expedicao/TViewExpedicaoSaida.h"
#include "view/expedicao/TViewFinalizarExpedicao.h"
#include "view/expedicao/TViewSaidaPatrimonio.h"
#include "view/pesquisa/TViewPesquisa.h"

#include "ClientWidgetTestSupport.h"
#include "ExpedicaoTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Types ATexto into the serial edit and presses Enter.
void Serie(TViewFinalizarExpedicao *AJanela, const QString &ATexto)
{
    // The edit gets focus before typing, as it would when a user types into it.
    AJanela->edtSerie->setFocus();
    QTest::keyClicks(AJanela->edtSerie, ATexto);
    QTest::keyClick(AJanela->edtSerie, Qt::Key_Return);
}

// Returns the text of the QLabel child named ANome, or a marker naming the label that was not
// found, so a wrong name fails the comparison with a readable value instead of dereferencing null.
QString Texto(const QWidget *AArea, const QString &ANome)
{
    const auto *rotulo = AArea->findChild<QLabel *>(ANome);
    return rotulo ? rotulo->text() : u"<sem "_s + ANome + u">"_s;
}

} // namespace

// The three dispatch windows driven as a user drives them, against the
// private database.
class TestExpedicaoJanelas : public TTesteJanelas {
    Q_OBJECT
public:
    // These are the tables that GuardarTabelas saves once and RestaurarTabelas brings back before
    // each test.
    TestExpedicaoJanelas() : TTesteJanelas(TabelasExpedicao()) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuAbreAJanela();
    void fluxoCompleto();
    void camposObrigatorios();
    void trocarSolicitacaoMoveAMarca();
    void finalizacaoSemPatrimoniosECancelar();
    void retornoEmDuasJanelas();
    void imprimirExpedicao();

private:
    TViewExpedicaoSaida *Abrir();

    // Holds the messages shown during one test; created fresh in init and dropped in cleanup, so
    // every test's message checks start from an empty list.
    std::unique_ptr<TGravadorMensagens> FGravador;
};

void TestExpedicaoJanelas::initTestCase()
{
    // The tables are saved once the stack is up, and reports are set up before any test prints.
    QVERIFY(IniciarPilha());
    GuardarTabelas();
    IniciarRelatorios();
}

void TestExpedicaoJanelas::init()
{
    // The saved rows come back before each test, so every test sees the demo data whatever the
    // previous one wrote.
    RestaurarTabelas();
    FGravador = std::make_unique<TGravadorMensagens>();
}

void TestExpedicaoJanelas::cleanup()
{
    // Windows the test opened are closed here, so a failed test does not leave them behind for the
    // next one.
    FecharJanelas();
    FGravador.reset();
}

TViewExpedicaoSaida *TestExpedicaoJanelas::Abrir()
{
    return AbrirJanela<TViewExpedicaoSaida>(1100, 720);
}

void TestExpedicaoJanelas::menuAbreAJanela()
{
    // "Expedição" opens the window under key "ExpedicaoSaida"; its assets
    // page is the child window "ExpedicaoPatrimonio".
    const TFormFactory janela = TControllerForms::Classe(u"ExpedicaoSaida"_s);
    // The factory is checked before it is called below; an empty one could not be called.
    QVERIFY(janela);
    // unique_ptr owns the created window, so it is deleted when the test returns, pass or fail.
    std::unique_ptr<QWidget> criada(janela());
    auto *expedicao = qobject_cast<TViewExpedicaoSaida *>(criada.get());
    QVERIFY(expedicao);
    QCOMPARE(expedicao->windowTitle(), u"Expedição Saída"_s);
    QCOMPARE(expedicao->lblTitulo->text(), u"Expedição - Saída"_s);
    // The assets page comes from TControllerFormsByEvents, a different registry from the one that
    // holds the list window.
    const TFormFactory filha = TControllerFormsByEvents::Classe(u"ExpedicaoPatrimonio"_s);
    QVERIFY(filha);
    std::unique_ptr<QWidget> pagina(filha());
    QVERIFY(qobject_cast<TViewSaidaPatrimonio *>(pagina.get()));
    QCOMPARE(pagina->windowTitle(), u"Saída de Patrimônio"_s);
}

void TestExpedicaoJanelas::fluxoCompleto()
{
    TViewExpedicaoSaida *janela = Abrir();
    // Only the open demo dispatch is listed; Excluir and the filters are not offered.
    QCOMPARE(Coluna(janela, u"CODIGO"_s), QStringList{u"1"_s});
    // With a dispatch selected, finalizing is offered; it turns off while a record is being
    // edited, as checked after btnNovo.
    QVERIFY(janela->btnFinalizarExpedicao->isEnabled());
    QVERIFY(!janela->btnExcluir->isVisibleTo(janela));
    QVERIFY(!janela->LayoutFiltro->isVisibleTo(janela));
    QVERIFY(!janela->lyFiltroData->isVisibleTo(janela));

    // A new dispatch: request 2 (the search offers open requests not in
    // collection), an employee and remarks.
    Clicar(janela->LayoutBotoesLista, u"btnNovo"_s);
    QCOMPARE(janela->TabControl->currentWidget(), janela->TabCadastro);
    // A new record's exit date defaults to today.
    QCOMPARE(qobject_cast<QDateEdit *>(janela->Campo(u"DATASAIDA"_s))->date(), QDate::currentDate());
    QVERIFY(!janela->btnFinalizarExpedicao->isEnabled());
    // Client names are read from the database, so the checks follow whatever the demo rows hold.
    const QString cliente2 = Um(u"select RAZAO_SOCIAL from cad_clientes where codigo = 2"_s);
    // Receives the entries offered by the search that Escolher answers, so the test can check what
    // was listed.
    auto vistos = std::make_shared<QStringList>();
    Escolher(cliente2, vistos);
    Clicar(janela->LayoutCadastroEdit, u"btnPesquisarSolicitacao"_s);
    QCOMPARE(vistos->size(), 2);   // requests 2 and 3; request 1 is in collection
    QVERIFY(!vistos->contains(Um(u"select RAZAO_SOCIAL from cad_clientes where codigo = 1"_s)));
    // Picking the request fills the read-only summary: number, client, collection deadline, sample
    // count and request date. The demo request's date is yesterday.
    QCOMPARE(Texto(janela, u"lblNUMERO_SOLICITACAO"_s), u"SE-0102/2025"_s);
    QCOMPARE(janela->lblCliente->text(), cliente2);
    QCOMPARE(janela->lblPrazoColeta->text(), u"15 dias"_s);
    QCOMPARE(janela->lblQtdAmostra->text(), u"1"_s);
    QCOMPARE(janela->lblDataSolicitacao->text(), QDate::currentDate().addDays(-1).toString(u"dd/MM/yyyy"_s));
    Escolher(u"Luciana"_s, vistos);
    Clicar(janela->LayoutCadastroEdit, u"btnPesquisarFuncionario"_s);
    QVERIFY(!vistos->contains(u"Carlos Eduardo Nogueira"_s));   // inactive employee
    QCOMPARE(Texto(janela, u"lblNOME_FUNCIONARIO"_s), u"Luciana Ferreira Santos"_s);
    auto *obs = qobject_cast<QPlainTextEdit *>(janela->Campo(u"OBS"_s));
    obs->setFocus();
    QTest::keyClicks(obs, u"Levar sonda reserva."_s);
    Foto(janela, u"expedicao-edicao"_s);
    Clicar(janela->LayoutBotoesCadastro, u"btnSalvar"_s);
    // If the save raised any message, QVERIFY2 prints them all.
    QVERIFY2(FGravador->Mensagens.isEmpty(), qPrintable(FGravador->Textos().join(u" | "_s)));

    // The new dispatch is the only row added, so it has the highest code.
    const QString codigo = Um(u"select max(CODIGO) from expedicao_saida"_s);
    // Expected: request 2 with its number and client, employee 3, STATUS 1 as for open dispatches,
    // user 1 and the note typed. The last column is 1 when the exit date is today.
    QCOMPARE(Sql(u"select COD_SOLICITACAO, NUMERO_SOLICITACAO, COD_CLIENTE, FUNCIONARIO, STATUS, USUARIO, OBS, "
                 "date(DATASAIDA) = curdate() from expedicao_saida where CODIGO = %1"_s.arg(codigo)),
             u"2\tSE-0102/2025\t2\t3\t1\t1\tLevar sonda reserva.\t1"_s);
    // Saving also marks request 2 as in collection, the state that keeps a request out of the
    // request search.
    QCOMPARE(Um(u"select EM_COLETA from solicitacao_ensaio where CODIGO = 2"_s), u"1"_s);
    // The list now holds the demo dispatch and the new one. The cursor moves to the new one, so
    // the assets button acts on it.
    QCOMPARE(Coluna(janela, u"CODIGO"_s).size(), 2);
    QVERIFY(janela->DataSource->DataSet()->Locate(u"CODIGO"_s, codigo));
    Foto(janela, u"expedicao-lista"_s);

    // Two assets out: each is in use and leaves the asset search.
    Clicar(janela->LayoutBotoesLista, u"btnInserirPatrimonio"_s);
    auto *patrimonios = janela->findChild<TViewSaidaPatrimonio *>();
    QVERIFY(patrimonios);
    // The page takes the code of the dispatch selected in the list.
    QCOMPARE(patrimonios->IDExpedicao(), codigo);
    // The page opens inside the main tab control and takes the list page's place until
    // btnVoltarForm.
    QCOMPARE(janela->TabControlMain->currentWidget()->findChild<TViewSaidaPatrimonio *>(), patrimonios);
    // A new dispatch starts with no asset rows.
    QCOMPARE(patrimonios->DataSource->rowCount(), 0);
    Clicar(patrimonios->LayoutBotoesLista, u"btnNovo"_s);
    Escolher(u"Amostrador"_s, vistos);
    Clicar(patrimonios->LayoutCadastroEdit, u"btnPesquisarPatrimonio"_s);
    QCOMPARE(*vistos, (QStringList{u"Amostrador tipo Van Dorn"_s, u"GPS portátil"_s}));
    Clicar(patrimonios->LayoutBotoesCadastro, u"btnSalvar"_s);
    // Saving the row marks asset 3 as in use at once, long before the dispatch is finalized.
    QCOMPARE(Um(u"select EMUSO from cad_patrimonio where CODIGO = 3"_s), u"1"_s);
    Clicar(patrimonios->LayoutBotoesLista, u"btnNovo"_s);
    Escolher(u"GPS"_s, vistos);
    Clicar(patrimonios->LayoutCadastroEdit, u"btnPesquisarPatrimonio"_s);
    QCOMPARE(*vistos, QStringList{u"GPS portátil"_s});
    Foto(janela, u"saida-patrimonio-edicao"_s);
    Clicar(patrimonios->LayoutBotoesCadastro, u"btnSalvar"_s);
    QVERIFY2(FGravador->Mensagens.isEmpty(), qPrintable(FGravador->Textos().join(u" | "_s)));
    // Both assets chosen are now in use.
    QCOMPARE(Sql(u"select group_concat(EMUSO order by CODIGO) from cad_patrimonio where CODIGO in (3, 4)"_s), u"1,1"_s);
    // Each row records asset, user who took it out, and VOLTOU 0 for not yet back.
    QCOMPARE(Sql(u"select group_concat(concat(PATRIMONIO, ':', USUARIO_SAIDA, ':', VOLTOU) order by CODIGO) "
                 "from expedicao_patrimonio where EXPEDICAO_SAIDA = %1"_s.arg(codigo)),
             u"3:1:0,4:1:0"_s);
    // The page's list shows the asset descriptions in code order.
    QCOMPARE(Coluna(patrimonios, u"objeto"_s), (QStringList{u"Amostrador tipo Van Dorn"_s, u"GPS portátil"_s}));
    Foto(janela, u"saida-patrimonio-lista"_s);
    Clicar(patrimonios, u"btnVoltarForm"_s);
    // Leaving the assets page brings back the dispatch list.
    QCOMPARE(janela->TabControlMain->currentWidget(), janela->TabItemMain);

    // Return by serial and finalization.
    bool percorreu = false;
    QuandoAbrir<TViewFinalizarExpedicao>([&](TViewFinalizarExpedicao *AJanela) {
        const auto fechar = qScopeGuard([AJanela] {
            if (AJanela->isVisible())
                AJanela->reject();
        });
        QCOMPARE(AJanela->windowTitle(), u"Finalização de Expedição"_s);
        // The dialog carries the selected dispatch's code as a number.
        QCOMPARE(AJanela->CodExpedicao(), codigo.toInt());
        QCOMPARE(AJanela->lblFuncionario->text(), u"Luciana Ferreira Santos"_s);
        QCOMPARE(AJanela->lblNumeroSolicitacao->text(), u"SE-0102/2025"_s);
        QCOMPARE(AJanela->lstPatrimonios->count(), 2);
        QCOMPARE(AJanela->lblQtdRetornar->text(), u"QTD patrimônios a retornar: 2"_s);
        // The finalize button stays hidden while any asset is still out.
        QVERIFY(!AJanela->btnFinalizarExpedicao->isVisible());
        // Each asset shows the serial the user is to type.
        QVERIFY2(AJanela->lstPatrimonios->item(0)->text().contains(u"Série: AMST-VD-15"_s),
                 qPrintable(AJanela->lstPatrimonios->item(0)->text()));
        QVERIFY2(AJanela->lstPatrimonios->item(1)->text().contains(u"Série: GPS-ETX-330"_s),
                 qPrintable(AJanela->lstPatrimonios->item(1)->text()));
        Foto(AJanela, u"finalizar-inicio"_s);

        // A listed serial checks its item, lowers the count and empties the edit for the next
        // serial.
        Serie(AJanela, u"AMST-VD-15"_s);
        QCOMPARE(AJanela->lblQtdRetornar->text(), u"QTD patrimônios a retornar: 1"_s);
        QVERIFY(!AJanela->btnFinalizarExpedicao->isVisible());
        QVERIFY(AJanela->edtSerie->text().isEmpty());
        QCOMPARE(AJanela->lstPatrimonios->item(0)->checkState(), Qt::Checked);
        QCOMPARE(AJanela->lstPatrimonios->item(1)->checkState(), Qt::Unchecked);
        Foto(AJanela, u"finalizar-um-retornado"_s);

        // An unknown serial, and one of another dispatch's asset.
        for (const QString &serie : {u"NAO-EXISTE"_s, u"HI98194-2201"_s}) {
            FGravador->Mensagens.clear();
            Serie(AJanela, serie);
            QCOMPARE(FGravador->Mensagens.size(), 1);
            const TQuenloraMessage &m = FGravador->Mensagens.first();
            QCOMPARE(m.Title, u"Banco de Dados"_s);
            QCOMPARE(m.Question, u"Patrimônio não encontrado!"_s);
            QCOMPARE(m.Body, u"Verifique e tente novamente."_s);
            QCOMPARE(m.Icon, TiError);
            QCOMPARE(m.Type, TyOK);
            QCOMPARE(AJanela->lstPatrimonios->count(), 2);
            QCOMPARE(AJanela->lblQtdRetornar->text(), u"QTD patrimônios a retornar: 1"_s);
            QVERIFY(AJanela->edtSerie->text().isEmpty());
        }
        // The serial of an asset already back changes nothing (its return
        // time is moved first, so that a second stamp would show).
        const QString retorno = u"select DATA_ENTRADA from expedicao_patrimonio where PATRIMONIO = 3 and EXPEDICAO_SAIDA = %1"_s.arg(codigo);
        Sql(u"update expedicao_patrimonio set DATA_ENTRADA = DATA_ENTRADA - interval 1 minute where PATRIMONIO = 3 "
            "and EXPEDICAO_SAIDA = %1"_s.arg(codigo));
        const QString marcado = Um(retorno);
        FGravador->Mensagens.clear();
        Serie(AJanela, u"AMST-VD-15"_s);
        // Typing an asset's serial again raises no message.
        QVERIFY(FGravador->Mensagens.isEmpty());
        QCOMPARE(AJanela->lblQtdRetornar->text(), u"QTD patrimônios a retornar: 1"_s);
        QCOMPARE(Um(retorno), marcado);

        Serie(AJanela, u"GPS-ETX-330"_s);
        QCOMPARE(AJanela->lblQtdRetornar->text(), u"QTD patrimônios a retornar: 0"_s);
        // With nothing left to return, the finalize button appears.
        QVERIFY(AJanela->btnFinalizarExpedicao->isVisible());
        Foto(AJanela, u"finalizar-pronto"_s);

        FGravador->Mensagens.clear();
        Clicar(AJanela, u"btnFinalizarExpedicao"_s);
        // The question, then what was done.
        QCOMPARE(FGravador->Mensagens.size(), 2);
        const TQuenloraMessage &pergunta = FGravador->Mensagens.first();
        QCOMPARE(pergunta.Title, u"Banco de dados"_s);
        QCOMPARE(pergunta.Question, u"Deseja realmente Finalizar essa Expedição?"_s);
        QCOMPARE(pergunta.Body, u"Caso confirme, você não poderá mais fazer alterações!"_s);
        QCOMPARE(pergunta.Icon, TiAttention);
        QCOMPARE(pergunta.Type, TyQuestion);
        const TQuenloraMessage &feito = FGravador->Mensagens.at(1);
        QCOMPARE(feito.Question, u"Finalização de Expedição"_s);
        QCOMPARE(feito.Body, u"Expedição finalizada com sucesso!"_s);
        QCOMPARE(feito.Icon, TiLike);
        QCOMPARE(feito.Type, TyOK);
        // Finalizing closes the dialog itself, so the scope guard has nothing to reject.
        QVERIFY(!AJanela->isVisible());
        percorreu = true;
    });
    // The list's finalize button opens the dialog for the selected dispatch, the one created
    // above.
    Clicar(janela->LayoutBotoesLista, u"btnFinalizarExpedicao"_s);
    QVERIFY(percorreu);

    // STATUS 0 marks the dispatch finalized; the returning user 1 and a return time are stored.
    QCOMPARE(Sql(u"select STATUS, USUARIO_RETORNO, DATAHORARETORNO is not null from expedicao_saida where CODIGO = %1"_s
                     .arg(codigo)),
             u"0\t1\t1"_s);
    // Every asset row is back, with the user and the time of its check-in.
    QCOMPARE(Sql(u"select group_concat(concat(VOLTOU, ':', USUARIO_ENTRADA, ':', DATA_ENTRADA is not null) order by CODIGO) "
                 "from expedicao_patrimonio where EXPEDICAO_SAIDA = %1"_s.arg(codigo)),
             u"1:1:1,1:1:1"_s);
    // Both assets are free again.
    QCOMPARE(Sql(u"select group_concat(EMUSO order by CODIGO) from cad_patrimonio where CODIGO in (3, 4)"_s), u"0,0"_s);
    // The request is back from collection and may go out again; the
    // finalized dispatch leaves the list.
    QCOMPARE(Um(u"select EM_COLETA from solicitacao_ensaio where CODIGO = 2"_s), u"0"_s);
    QCOMPARE(Coluna(janela, u"CODIGO"_s), QStringList{u"1"_s});
}

void TestExpedicaoJanelas::camposObrigatorios()
{
    TViewExpedicaoSaida *janela = Abrir();
    Clicar(janela->LayoutBotoesLista, u"btnNovo"_s);
    // Saving an empty record reports the first missing field, the request.
    Clicar(janela->LayoutBotoesCadastro, u"btnSalvar"_s);
    QCOMPARE(FGravador->Mensagens.size(), 1);
    QCOMPARE(FGravador->Mensagens.last().Body, u"O campo, Solicitação, precisa ser preenchido!"_s);
    Escolher(Um(u"select RAZAO_SOCIAL from cad_clientes where codigo = 3"_s));
    Clicar(janela->LayoutCadastroEdit, u"btnPesquisarSolicitacao"_s);
    // With a request chosen, the next save stops at the employee.
    Clicar(janela->LayoutBotoesCadastro, u"btnSalvar"_s);
    QCOMPARE(FGravador->Mensagens.size(), 2);
    QCOMPARE(FGravador->Mensagens.last().Body, u"O campo, Funcionário, precisa ser preenchido!"_s);
    // Nothing was written, the edit page is still open, and "Cancelar" leaves it.
    QCOMPARE(Um(u"select count(*) from expedicao_saida"_s), u"1"_s);
    // The request picked before the refused save is not marked: the flag moves only when a save
    // succeeds.
    QCOMPARE(Um(u"select EM_COLETA from solicitacao_ensaio where CODIGO = 3"_s), u"0"_s);
    QCOMPARE(janela->TabControl->currentWidget(), janela->TabCadastro);
    Clicar(janela->LayoutBotoesCadastro, u"btnCancelar"_s);
    QCOMPARE(janela->TabControl->currentWidget(), janela->TabLista);
    QCOMPARE(Coluna(janela, u"CODIGO"_s), QStringList{u"1"_s});
    // Cancel brings back the list with its single row and finalizing offered again.
    QVERIFY(janela->btnFinalizarExpedicao->isEnabled());
}

void TestExpedicaoJanelas::trocarSolicitacaoMoveAMarca()
{
    TViewExpedicaoSaida *janela = Abrir();
    // A double click opens the dispatch with its request's summary.
    const QRect item = janela->ListView->visualRect(janela->DataSource->index(0, 0));
    QTest::mouseClick(janela->ListView->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(janela->ListView->viewport(), Qt::LeftButton, {}, item.center());
    QCOMPARE(janela->TabControl->currentWidget(), janela->TabCadastro);
    QCOMPARE(janela->lblCliente->text(), Um(u"select RAZAO_SOCIAL from cad_clientes where codigo = 1"_s));
    // The demo dispatch's request has two samples.
    QCOMPARE(janela->lblQtdAmostra->text(), u"2"_s);

    Clicar(janela->LayoutBotoesCadastro, u"btnEditar"_s);
    // While an existing dispatch is edited, its exit date cannot be changed and finalizing is off.
    QVERIFY(!janela->Campo(u"DATASAIDA"_s)->isEnabled());
    QVERIFY(!janela->btnFinalizarExpedicao->isEnabled());
    const QString cliente3 = Um(u"select RAZAO_SOCIAL from cad_clientes where codigo = 3"_s);
    Escolher(cliente3);
    Clicar(janela->LayoutCadastroEdit, u"btnPesquisarSolicitacao"_s);
    QCOMPARE(janela->lblCliente->text(), cliente3);
    Foto(janela, u"expedicao-troca-solicitacao"_s);
    Clicar(janela->LayoutBotoesCadastro, u"btnSalvar"_s);
    QVERIFY2(FGravador->Mensagens.isEmpty(), qPrintable(FGravador->Textos().join(u" | "_s)));
    // Enabled again (its page is disabled while browsing).
    QVERIFY(janela->Campo(u"DATASAIDA"_s)->isEnabledTo(janela->LayoutCadastroEdit));

    // The row now points at request 3 with its number and client, and the save set DATA_ALTERACAO.
    QCOMPARE(Sql(u"select COD_SOLICITACAO, NUMERO_SOLICITACAO, COD_CLIENTE, DATA_ALTERACAO is not null "
                 "from expedicao_saida where CODIGO = 1"_s),
             u"3\tSE-0095/2025\t3\t1"_s);
    // The flag moved: request 1 is freed, request 3 is marked, and request 2 is untouched.
    QCOMPARE(Sql(u"select group_concat(EM_COLETA order by CODIGO) from solicitacao_ensaio"_s), u"0,0,1"_s);
    // Saving returns to the list, which shows the new client for the only open dispatch.
    QCOMPARE(janela->TabControl->currentWidget(), janela->TabLista);
    QCOMPARE(Coluna(janela, u"RAZAO_SOCIAL"_s), QStringList{cliente3});
}

void TestExpedicaoJanelas::finalizacaoSemPatrimoniosECancelar()
{
    // A second open dispatch with the fixed code 7 and no asset rows, inserted before the window
    // reads the list.
    Sql(u"insert into expedicao_saida (CODIGO, COD_SOLICITACAO, NUMERO_SOLICITACAO, COD_CLIENTE, FUNCIONARIO, "
        "DATASAIDA, STATUS, USUARIO) values (7, 2, 'SE-0102/2025', 2, 1, now(), 1, 1)"_s);
    // The snapshot is taken before the window opens, so the final comparison covers anything
    // either dialog could have written.
    const QString antes = Fotografia();
    TViewExpedicaoSaida *janela = Abrir();

    // A dispatch without assets: the empty list once, nothing to return,
    // the finalize button there, no message; Escape closes it.
    QVERIFY(janela->DataSource->DataSet()->Locate(u"CODIGO"_s, 7));
    bool vazia = false;
    QuandoAbrir<TViewFinalizarExpedicao>([&](TViewFinalizarExpedicao *AJanela) {
        const auto fechar = qScopeGuard([AJanela] {
            if (AJanela->isVisible())
                AJanela->reject();
        });
        QCOMPARE(AJanela->lstPatrimonios->count(), 0);
        QCOMPARE(AJanela->lblQtdRetornar->text(), u"QTD patrimônios a retornar: 0"_s);
        QVERIFY(AJanela->btnFinalizarExpedicao->isVisible());
        QVERIFY(FGravador->Mensagens.isEmpty());
        Foto(AJanela, u"finalizar-sem-patrimonios"_s);
        // Escape on the serial edit closes the dialog without finalizing.
        QTest::keyClick(AJanela->edtSerie, Qt::Key_Escape);
        QVERIFY(!AJanela->isVisible());
        vazia = true;
    });
    Clicar(janela->LayoutBotoesLista, u"btnFinalizarExpedicao"_s);
    QVERIFY(vazia);

    // "Cancelar Finalização" on the demo dispatch: nothing changes either.
    QVERIFY(janela->DataSource->DataSet()->Locate(u"CODIGO"_s, 1));
    bool cancelou = false;
    QuandoAbrir<TViewFinalizarExpedicao>([&](TViewFinalizarExpedicao *AJanela) {
        const auto fechar = qScopeGuard([AJanela] {
            if (AJanela->isVisible())
                AJanela->reject();
        });
        QCOMPARE(AJanela->lblQtdRetornar->text(), u"QTD patrimônios a retornar: 2"_s);
        QVERIFY(!AJanela->btnFinalizarExpedicao->isVisible());
        // With two assets still out, finalizing is not offered; the cancel button only closes the
        // dialog.
        Clicar(AJanela, u"btnCancelarFinalizacao"_s);
        QVERIFY(!AJanela->isVisible());
        cancelou = true;
    });
    Clicar(janela->LayoutBotoesLista, u"btnFinalizarExpedicao"_s);
    QVERIFY(cancelou);
    QVERIFY(FGravador->Mensagens.isEmpty());
    // Neither dialog wrote anything.
    QCOMPARE(Fotografia(), antes);
    // Both open dispatches are still listed.
    QCOMPARE(Coluna(janela, u"CODIGO"_s).size(), 2);
}

void TestExpedicaoJanelas::retornoEmDuasJanelas()
{
    // Two users have the same dispatch open and both type the same serial:
    // the asset is returned once and both windows end in the same state.
    TViewFinalizarExpedicao primeira;
    TViewFinalizarExpedicao segunda;
    // Both dialogs are set to the demo dispatch before either check-in, so the second one shows an
    // outdated list.
    primeira.SetCodExpedicao(1);
    segunda.SetCodExpedicao(1);
    primeira.show();
    segunda.show();
    Serie(&primeira, u"CX-TERM-07"_s);
    // Return time and user after the first check-in, kept to prove that they differ from the
    // shifted value below.
    const QString retorno = Sql(u"select DATA_ENTRADA, USUARIO_ENTRADA from expedicao_patrimonio where PATRIMONIO = 2"_s);
    QCOMPARE(primeira.lblQtdRetornar->text(), u"QTD patrimônios a retornar: 1"_s);
    // The second window still shows the asset out; its check-in finds it back.
    QCOMPARE(segunda.lblQtdRetornar->text(), u"QTD patrimônios a retornar: 2"_s);
    // Shifting the stored time makes a second stamp detectable.
    Sql(u"update expedicao_patrimonio set DATA_ENTRADA = DATA_ENTRADA - interval 1 minute where PATRIMONIO = 2"_s);
    const QString marcado = Sql(u"select DATA_ENTRADA, USUARIO_ENTRADA from expedicao_patrimonio where PATRIMONIO = 2"_s);
    // The second window's check-in finds the asset already back. It raises no message and leaves
    // no new stamp, and its list ends in the first window's state.
    Serie(&segunda, u"CX-TERM-07"_s);
    QVERIFY(FGravador->Mensagens.isEmpty());
    QCOMPARE(Sql(u"select DATA_ENTRADA, USUARIO_ENTRADA from expedicao_patrimonio where PATRIMONIO = 2"_s), marcado);
    QVERIFY(retorno != marcado);
    QCOMPARE(segunda.lblQtdRetornar->text(), primeira.lblQtdRetornar->text());
    for (int i = 0; i < 2; ++i)
        QCOMPARE(segunda.lstPatrimonios->item(i)->checkState(), primeira.lstPatrimonios->item(i)->checkState());
    // Asset 2 was freed by the first check-in and stays free.
    QCOMPARE(Um(u"select EMUSO from cad_patrimonio where CODIGO = 2"_s), u"0"_s);
}

void TestExpedicaoJanelas::imprimirExpedicao()
{
    TViewExpedicaoSaida *janela = Abrir();
    bool mostrou = false;
    // The preview is shown as a dialog: the callback sizes it for the screenshot and rejects it,
    // so the click can return.
    QuandoAbrir<TReportPreview>([&mostrou](TReportPreview *APrevia) {
        mostrou = true;
        APrevia->resize(900, 760);
        Foto(APrevia, u"expedicao-relatorio-previa"_s);
        APrevia->reject();
    });
    Clicar(janela->LayoutBotoesLista, u"btnImprimir"_s);
    QVERIFY(mostrou);
    QVERIFY2(FGravador->Mensagens.isEmpty(), qPrintable(FGravador->Textos().join(u" | "_s)));

    // The same report exported as a PDF.
    const QString pasta = qEnvironmentVariable("QUENLORA_SCREENSHOTS");
    const QString arquivo = (pasta.isEmpty() ? FDir.path() : pasta) + u"/Expedicao.pdf"_s;
    // Exports the report of dispatch 1 straight from the report model, without the preview.
    TModelRelatoriosFactory::New()->RelatorioExpedicao()->Params(u"Codigo"_s, u"1"_s).ExportPDF(arquivo);
    // A file larger than 1000 bytes is taken as a report with content rather than an empty one.
    QVERIFY(QFileInfo(arquivo).size() > 1000);
}

// Runs under QApplication, which the widgets need.
QUENLORA_CLIENT_TEST_MAIN(TestExpedicaoJanelas, QApplication)
#include "tst_expedicao_janelas.moc"
