/*
 * Drives the registration windows as a user would, against the private database and a local fake
 * of the data service. The tests cover opening forms through the forms controller, copying and
 * deleting clients with their engineer links, the engineers page, CEP and CNPJ look-ups in the
 * client, supplier, employee and issuer windows, document checks on save, the issuer window,
 * saving over another user's change, and the history dialog. initTestCase starts the service and
 * registers answers for two CEPs and two CNPJs. init reloads the database and clears the recorded
 * messages before each test. Windows are built per test and read back through SQL with Escalar and
 * Linhas.
 */
#include "CadastrosTestSupport.h"
#include "TestBrasilApiServer.h"
#include "controller/forms/TControllerForms.h"
#include "model/data/TDataSet.h"
#include "model/data/TDataSetModel.h"
#include "view/cadastros/TViewCliente.h"
#include "view/cadastros/TViewClientesEngenheiro.h"
#include "view/cadastros/TViewEmitente.h"
#include "view/cadastros/TViewFornecedores.h"
#include "view/cadastros/TViewFuncionario.h"
#include "view/historico/TViewHistorico.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTcpServer>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;
using namespace CadastrosTest;

namespace {

void Exibir(QWidget *AJanela)
{
    AJanela->resize(1000, 800);
    AJanela->show();
    QVERIFY(QTest::qWaitForWindowExposed(AJanela));
}

// Makes the row of the client with that code the list's current row.
void SelecionarCodigo(TViewTemplate *AJanela, int ACodigo)
{
    // Scans the loaded rows for the CODIGO value, so a code that a search has filtered out fails.
    // The row is made current and also clicked, and then the dataset's current record must hold
    // that code, showing the selection moved the dataset with it.
    TDataSet *dados = AJanela->DataSource->DataSet();
    for (int i = 0; i < AJanela->DataSource->rowCount(); ++i) {
        if (dados->Value(i, dados->FieldIndex(u"CODIGO"_s)).toInt() == ACodigo) {
            const QModelIndex indice = AJanela->DataSource->index(i, 0);
            AJanela->ListView->setCurrentIndex(indice);
            QTest::mouseClick(AJanela->ListView->viewport(), Qt::LeftButton, {},
                              AJanela->ListView->visualRect(indice).center());
            QCOMPARE(dados->FieldByName(u"CODIGO"_s).AsInteger(), ACodigo);
            return;
        }
    }
    QFAIL("code not in the list");
}

void AbrirEditando(TViewTemplate *AJanela)
{
    // Return on the list opens the record page and acEditar switches to editing, so the list needs
    // a current row first; emitenteTabelaVazia goes through the same two steps on an empty list.
    QTest::keyClick(AJanela->ListView, Qt::Key_Return);
    QCOMPARE(AJanela->TabControl->currentWidget(), AJanela->TabCadastro);
    Clicar(AJanela, u"acEditar"_s);
    QCOMPARE(AJanela->State(), TSEdit);
}

QMap<QString, QString> Linha(const TDataSet &ADados)
{
    // The current record as upper-cased field name to text. Comparing two snapshots shows exactly
    // which fields changed, and the upper case lets the keys match the TValores maps of the tests.
    QMap<QString, QString> valores;
    for (int i = 0; i < ADados.FieldCount(); ++i)
        valores.insert(ADados.Field(i).FieldName().toUpper(), ADados.Field(i).AsString());
    return valores;
}

using TValores = QMap<QString, QString>;

} // namespace

// Clients with their engineers, the look-ups in every window that offers
// them, and the issuer.
class TestCadastrosClientes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void abrirPeloMenu_data();
    void abrirPeloMenu();
    void copiarCliente();
    void excluirClienteComEngenheiros_data();
    void excluirClienteComEngenheiros();
    void excluirComPesquisaDigitada();
    void paginaDeEngenheiros();
    void consultas_data();
    void consultas();
    void consultaQueFalhaNaoEscreve_data();
    void consultaQueFalhaNaoEscreve();
    void consultaSemRedePeloBotao_data();
    void consultaSemRedePeloBotao();
    void documentoValidadoAoSalvar_data();
    void documentoValidadoAoSalvar();
    void emitenteListaEEdita();
    void emitenteTabelaVazia();
    void fotos();
    void salvarSobreAlteracaoDeOutroUsuario();
    void historicoDoCliente();

private:
    // A single server for the whole run, already listening once the test object is built, before
    // initTestCase runs.
    TestBrasilApiServer FServidor;
};

void TestCadastrosClientes::initTestCase()
{
    Iniciar();
    QVERIFY(FServidor.isListening());
    // Every look-up in this run goes to FServidor unless a test changes the variable;
    // consultaSemRedePeloBotao does, and puts it back.
    qputenv("QUENLORA_BRASILAPI_URL", FServidor.Base().toUtf8());
    // The paths hold digits only, so the client must strip "01001-000" to "01001000" before
    // asking. A path not registered here gets 404 with "{}".
    FServidor.Set(u"/api/cep/v2/01001000"_s, 200, TestBrasilApiServer::Data(u"cep-v2.json"_s));
    FServidor.Set(u"/api/cep/v2/99999999"_s, 404, TestBrasilApiServer::Data(u"cep-v2-404.json"_s));
    FServidor.Set(u"/api/cnpj/v1/11222333000181"_s, 200, TestBrasilApiServer::Data(u"cnpj-v1.json"_s));
    FServidor.Set(u"/api/cnpj/v1/11222333000100"_s, 404, TestBrasilApiServer::Data(u"cnpj-v1-404.json"_s));
}

void TestCadastrosClientes::init()
{
    // Runs before each test and each data row. With Resposta true every recorded question is
    // answered yes unless a test sets otherwise.
    RecarregarBanco();
    Gravador().Mensagens.clear();
    Gravador().Resposta = true;
}

void TestCadastrosClientes::abrirPeloMenu_data()
{
    // Each row holds the key given to Open, the expected tab caption and the expected class name.
    // The row is named after the key, accented keys such as "Parâmetro" included.
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("classe");
    const QList<QStringList> janelas{
        {u"AnaliseCritica"_s, u"Análise Crítica"_s, u"TViewAnalise"_s},
        {u"Bancos"_s, u"Cadastro de Bancos"_s, u"TViewBancos"_s},
        {u"Clientes"_s, u"Clientes"_s, u"TViewCliente"_s},
        {u"CondicaoPagamento"_s, u"Condição Pagamento"_s, u"TViewCondicaoPagamento"_s},
        {u"Consideracao"_s, u"Considerações"_s, u"TViewConsideracao"_s},
        {u"Contas"_s, u"Contas"_s, u"TViewContas"_s},
        {u"Emitente"_s, u"Emitente"_s, u"TViewEmitente"_s},
        {u"Engenheiro"_s, u"Engenheiro"_s, u"TViewEngenheiro"_s},
        {u"FormaPagamento"_s, u"Forma Pagamento"_s, u"TViewFormaPagamento"_s},
        {u"Fornecedores"_s, u"Fornecedores"_s, u"TViewFornecedores"_s},
        {u"Funcionario"_s, u"Funcionários"_s, u"TViewFuncionario"_s},
        {u"Matriz"_s, u"Matriz"_s, u"TViewMatriz"_s},
        {u"Parâmetro"_s, u"Parâmetros"_s, u"TViewParametro"_s},
        {u"Patrimônio"_s, u"Patrimônio"_s, u"TViewPatrimonio"_s},
    };
    for (const auto &j : janelas)
        QTest::newRow(qPrintable(j.at(0))) << j.at(0) << j.at(1) << j.at(2);
}

void TestCadastrosClientes::abrirPeloMenu()
{
    QFETCH(QString, chave);
    QFETCH(QString, legenda);
    QFETCH(QString, classe);
    QTabWidget abas;
    // A standalone tab widget stands in for the main window's tabs, so each Open that creates a
    // form adds exactly one tab.
    auto formularios = TControllerForms::New(&abas, {});
    formularios->Open(chave);
    QCOMPARE(abas.count(), 1);
    QCOMPARE(abas.tabText(0), legenda);
    QWidget *janela = formularios->GetForm(chave);
    QVERIFY(janela);
    // metaObject() gives the most-derived class, so a window of the wrong type with the right
    // caption still fails.
    QCOMPARE(QString::fromLatin1(janela->metaObject()->className()), classe);
    // Asked again, the open window comes forward instead of a second one.
    formularios->Open(chave);
    QCOMPARE(abas.count(), 1);
    formularios->RemoveForm(chave);
}

void TestCadastrosClientes::copiarCliente()
{
    TViewCliente janela;
    Exibir(&janela);
    const int antes = janela.DataSource->rowCount();
    SelecionarCodigo(&janela, 1);
    // acAdicional3 copies the selected client. The single recorded message must be a plain OK
    // notice with no question.
    Clicar(&janela, u"acAdicional3"_s);
    // Polls for up to 30 seconds until the one notice has been recorded.
    QTRY_COMPARE_WITH_TIMEOUT(Gravador().Mensagens.size(), 1, 30000);
    const TQuenloraMessage aviso = Gravador().Mensagens.takeFirst();
    QCOMPARE(aviso.Title, u"Salvar como"_s);
    QCOMPARE(aviso.Question, QString());
    QCOMPARE(aviso.Body, u"Cliente copiado com sucesso!"_s);
    QCOMPARE(aviso.Icon, TiLike);
    QCOMPARE(aviso.Type, TyOK);
    // The list was searched again and shows the copy.
    QCOMPARE(janela.DataSource->rowCount(), antes + 1);

    // The copy is taken to be the client with the highest code.
    const QString novo = Escalar(u"select max(CODIGO) from cad_clientes"_s);
    const QString colunas = u"COD_INTERNO, NOME_DO_CLIENTE, NOME_FANTASIA, RAZAO_SOCIAL, CNPJ, CPF, PESSOA, "
                            "INSCRICAO_ESTADUAL, INSCRICAO_MUNICIPAL, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CEP, "
                            "CIDADE, UF, TELEFONE, CELULAR, FAX, EMAIL, CONTATO"_s;
    // Every listed column must equal the original's; CODIGO and any unlisted columns are left out.
    // Linhas joins rows with a newline and columns with a tab, so the copied client 1 must be
    // linked to engineers 1 and 2 in that order.
    QCOMPARE(Linhas(u"select "_s + colunas + u" from cad_clientes where CODIGO = "_s + novo),
             Linhas(u"select "_s + colunas + u" from cad_clientes where CODIGO = 1"_s));
    QCOMPARE(Linhas(u"select ID_ENGENHEIRO from cad_clientes_engenheiro where ID_CLIENTE = "_s + novo
                    + u" order by CODIGO"_s),
             u"1\n2"_s);
}

void TestCadastrosClientes::excluirClienteComEngenheiros_data()
{
    QTest::addColumn<bool>("confirma");
    QTest::newRow("confirmed") << true;
    QTest::newRow("declined") << false;
}

void TestCadastrosClientes::excluirClienteComEngenheiros()
{
    QFETCH(bool, confirma);
    // The fixture links client 1 to two engineers; a third link makes three, so the deletion has
    // to remove more than the fixture's rows.
    Executar(u"insert into cad_clientes_engenheiro (ID_CLIENTE, ID_ENGENHEIRO, NOME_ENGENHEIRO) values (1, 3, 'Eng. Marcelo Pires')"_s);
    QCOMPARE(Escalar(u"select count(*) from cad_clientes_engenheiro where ID_CLIENTE = 1"_s), u"3"_s);
    // The links of every other client are counted before, so the last check proves only client 1's
    // links go.
    const QString outros = Escalar(u"select count(*) from cad_clientes_engenheiro where ID_CLIENTE <> 1"_s);

    TViewCliente janela;
    Exibir(&janela);
    SelecionarCodigo(&janela, 1);
    // The recorder answers the delete question with this value: declined, the client and its three
    // links stay.
    Gravador().Resposta = confirma;
    Clicar(&janela, u"acExcluir"_s);
    QCOMPARE(Gravador().Mensagens.size(), 1);
    QCOMPARE(Gravador().Mensagens.first().Question, u"Deseja realmente excluir este registro?"_s);
    QCOMPARE(Escalar(u"select count(*) from cad_clientes where CODIGO = 1"_s), confirma ? u"0"_s : u"1"_s);
    QCOMPARE(Escalar(u"select count(*) from cad_clientes_engenheiro where ID_CLIENTE = 1"_s),
             confirma ? u"0"_s : u"3"_s);
    QCOMPARE(Escalar(u"select count(*) from cad_clientes_engenheiro where ID_CLIENTE <> 1"_s), outros);
}

void TestCadastrosClientes::excluirComPesquisaDigitada()
{
    TViewCliente janela;
    Exibir(&janela);
    // The typed search "CLI00" loads four clients.
    Digitar(janela.edtPesquisa, u"CLI00"_s);
    QTest::keyClick(janela.edtPesquisa, Qt::Key_Return);
    QCOMPARE(janela.DataSource->rowCount(), 4);
    SelecionarCodigo(&janela, 3);
    Clicar(&janela, u"acExcluir"_s);
    // Code 3 is deleted and codes 1, 2 and 4 remain, and the list goes from 4 rows to 3.
    QCOMPARE(Linhas(u"select CODIGO from cad_clientes order by CODIGO"_s), u"1\n2\n4"_s);
    QCOMPARE(janela.DataSource->rowCount(), 3);
}

void TestCadastrosClientes::paginaDeEngenheiros()
{
    TViewCliente janela;
    Exibir(&janela);
    SelecionarCodigo(&janela, 1);
    Clicar(&janela, u"acAdicional1"_s);
    // acAdicional1 opens the engineers page inside a tab of TabControlMain, with its navigation
    // list and print button hidden, listing client 1's two links.
    auto *pagina = janela.findChild<TViewClientesEngenheiro *>();
    QVERIFY(pagina);
    QVERIFY(janela.TabControlMain->currentWidget() != janela.TabItemMain);
    QVERIFY(janela.TabControlMain->currentWidget()->isAncestorOf(pagina));
    QCOMPARE(pagina->windowTitle(), u"Cad Engenheiro"_s);
    QCOMPARE(pagina->lblTitulo->text(), u"Cadastrando engenheiro para o cliente: Laticínios Vale Verde"_s);
    QVERIFY(!pagina->LayoutListaNavegacao->isVisibleTo(pagina));
    QVERIFY(!pagina->btnImprimir->isVisibleTo(pagina));
    QCOMPARE(pagina->DataSource->rowCount(), 2);
    QCOMPARE(pagina->DataSource->index(0, 0).data().toString(), u"Eng. Ricardo Tavares"_s);
    QVERIFY(pagina->acExcluir->isEnabled());

    // A link needs an engineer; the picker gives code and name.
    Clicar(pagina, u"acNovo"_s);
    // Saving with the picker still empty records exactly one message and writes nothing. The
    // picker then fills the engineer's code and the name label.
    Clicar(pagina, u"acSalvar"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList{u"O campo, Engenheiro, precisa ser preenchido!"_s});
    EscolherNaPesquisa([&] { QTest::mouseClick(BotaoPorHint(pagina, u"Buscar Engenheiro"_s), Qt::LeftButton); },
                       u"Marcelo"_s);
    QCOMPARE(qobject_cast<QLabel *>(pagina->Campo(u"NOME_ENGENHEIRO"_s))->text(), u"Eng. Marcelo Pires"_s);
    Clicar(pagina, u"acSalvar"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList());
    // The new link comes after the two existing ones, in CODIGO order.
    QCOMPARE(Linhas(u"select ID_ENGENHEIRO, NOME_ENGENHEIRO from cad_clientes_engenheiro where ID_CLIENTE = 1 order by CODIGO"_s),
             u"1\tEng. Ricardo Tavares\n2\tEng.ª Patrícia Gomes\n3\tEng. Marcelo Pires"_s);
    QCOMPARE(pagina->DataSource->rowCount(), 3);

    // "Voltar" brings the client list back.
    Clicar(pagina, u"acVoltarForm"_s);
    QCOMPARE(janela.TabControlMain->currentWidget(), janela.TabItemMain);

    // Another client: the same page shows that client's engineers and saves to it.
    SelecionarCodigo(&janela, 2);
    Clicar(&janela, u"acAdicional1"_s);
    QCOMPARE(janela.findChildren<TViewClientesEngenheiro *>().size(), 1);
    QCOMPARE(pagina->lblTitulo->text(), u"Cadastrando engenheiro para o cliente: Prefeitura Municipal de Campo Largo"_s);
    QCOMPARE(pagina->DataSource->rowCount(), 1);
    QCOMPARE(pagina->DataSource->index(0, 0).data().toString(), u"Eng. Marcelo Pires"_s);
    Clicar(pagina, u"acNovo"_s);
    EscolherNaPesquisa([&] { QTest::mouseClick(BotaoPorHint(pagina, u"Buscar Engenheiro"_s), Qt::LeftButton); },
                       u"Ricardo"_s);
    Clicar(pagina, u"acSalvar"_s);
    QCOMPARE(Linhas(u"select ID_ENGENHEIRO from cad_clientes_engenheiro where ID_CLIENTE = 2 order by CODIGO"_s),
             u"3\n1"_s);
    QCOMPARE(Escalar(u"select count(*) from cad_clientes_engenheiro where ID_CLIENTE = 1"_s), u"3"_s);
}

void TestCadastrosClientes::consultas_data()
{
    // "janela" picks the window through NovaJanela (0 client, 1 supplier, 2 employee, 3 issuer),
    // "consulta" is the look-up button's name, "digitado" the formatted text typed, and "escritos"
    // the fields the look-up must write. An empty value there means that field must end up empty.
    QTest::addColumn<int>("janela");
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<TValores>("escritos");

    const TValores cep{{u"ENDERECO"_s, u"Praça da Sé"_s}, {u"BAIRRO"_s, u"Sé"_s}, {u"CEP"_s, u"01001000"_s},
                       {u"CIDADE"_s, u"São Paulo"_s}, {u"UF"_s, u"SP"_s}, {u"COMPLEMENTO"_s, QString()}};
    // The employee's CEP look-up does not write UF, so UF keeps whatever the record held.
    TValores cepSemUF = cep;
    cepSemUF.remove(u"UF"_s);
    const TValores cnpj{{u"RAZAO_SOCIAL"_s, u"AGUAS CLARAS MONITORAMENTO AMBIENTAL LTDA"_s},
                        {u"NOME_FANTASIA"_s, u"AGUAS CLARAS"_s}, {u"CELULAR"_s, u"3132101234"_s},
                        {u"EMAIL"_s, QString()}, {u"ENDERECO"_s, u"AVENIDA AFONSO PENA"_s},
                        {u"NUMERO"_s, u"1500"_s}, {u"BAIRRO"_s, u"CENTRO"_s}, {u"CEP"_s, u"30130010"_s},
                        {u"CIDADE"_s, u"BELO HORIZONTE"_s}, {u"UF"_s, u"MG"_s}, {u"COMPLEMENTO"_s, u"SALA 804"_s},
                        {u"CNPJ"_s, u"11222333000181"_s}};
    TValores cnpjEmitente = cnpj;
    cnpjEmitente.remove(u"EMAIL"_s);
    cnpjEmitente.insert(u"EMIAL"_s, QString());

    QTest::newRow("client CEP") << 0 << u"recCEP"_s << u"01001-000"_s << cep;
    QTest::newRow("client CNPJ") << 0 << u"recCNPJ"_s << u"11.222.333/0001-81"_s << cnpj;
    QTest::newRow("supplier CEP") << 1 << u"recCEP"_s << u"01001-000"_s << cep;
    QTest::newRow("supplier CNPJ") << 1 << u"recCNPJ"_s << u"11.222.333/0001-81"_s << cnpj;
    QTest::newRow("employee CEP") << 2 << u"recCEP"_s << u"01001-000"_s << cepSemUF;
    QTest::newRow("issuer CEP") << 3 << u"recCEP"_s << u"01001-000"_s << cep;
    QTest::newRow("issuer CNPJ") << 3 << u"recCNPJ"_s << u"11.222.333/0001-81"_s << cnpjEmitente;
}

namespace {
TViewTemplate *NovaJanela(int AJanela)
{
    // Any value other than 0, 1 or 2 gives the issuer window; the caller owns the window.
    switch (AJanela) {
    case 0: return new TViewCliente();
    case 1: return new TViewFornecedores();
    case 2: return new TViewFuncionario();
    default: return new TViewEmitente();
    }
}
} // namespace

void TestCadastrosClientes::consultas()
{
    QFETCH(int, janela);
    QFETCH(QString, consulta);
    QFETCH(QString, digitado);
    QFETCH(TValores, escritos);
    std::unique_ptr<TViewTemplate> view(NovaJanela(janela));
    Exibir(view.get());
    // The first row is made current so AbrirEditando has a record to open.
    view->ListView->setCurrentIndex(view->DataSource->index(0, 0));
    AbrirEditando(view.get());
    TDataSet &dados = *view->DataSource->DataSet();
    const QString campo = consulta == u"recCEP"_s ? u"edtCep"_s : u"edtCnpj"_s;
    Digitar(view->Campo(campo), digitado);
    // The snapshot is taken after typing, so the typed text counts as the state before the
    // look-up.
    const TValores antes = Linha(dados);

    auto *botao = view->findChild<QToolButton *>(consulta);
    QVERIFY(botao && botao->isEnabled());
    QTest::mouseClick(botao, Qt::LeftButton);

    // Exactly the listed columns change; everything else stays.
    TValores esperado = antes;
    for (auto it = escritos.cbegin(); it != escritos.cend(); ++it)
        esperado.insert(it.key(), it.value());
    QCOMPARE(Linha(dados), esperado);
    // The look-up only changes the record being edited; the window stays in edit.
    QCOMPARE(view->State(), TSEdit);
    // The bound controls show the written values at once.
    QCOMPARE(qobject_cast<QLineEdit *>(view->Campo(u"CEP"_s))->text(), escritos.value(u"CEP"_s));
    // Nothing reaches the service before "Salvar".
    Clicar(view.get(), u"acCancelar"_s);
    QCOMPARE(Escalar(u"select count(*) from cad_clientes where CEP in ('01001000', '30130010')"_s), u"0"_s);
}

// The not-found rows match the 404 answers registered in initTestCase. The "too short" rows expect
// the same failure message.
void TestCadastrosClientes::consultaQueFalhaNaoEscreve_data()
{
    QTest::addColumn<int>("janela");
    QTest::addColumn<bool>("cep");
    QTest::addColumn<QString>("digitado");
    QTest::newRow("client CEP not found") << 0 << true << u"99999-999"_s;
    QTest::newRow("client CNPJ not found") << 0 << false << u"11.222.333/0001-00"_s;
    QTest::newRow("supplier CNPJ too short") << 1 << false << u"11.222.333"_s;
    QTest::newRow("employee CEP too short") << 2 << true << u"0100"_s;
    QTest::newRow("issuer CEP not found") << 3 << true << u"99999999"_s;
}

// The click handler is called directly, not through the button, so its ExceptionQuenlora reaches
// the test. The message must start with the external-service prefix, and the record and the edit
// state must be as before.
void TestCadastrosClientes::consultaQueFalhaNaoEscreve()
{
    QFETCH(int, janela);
    QFETCH(bool, cep);
    QFETCH(QString, digitado);
    std::unique_ptr<TViewTemplate> view(NovaJanela(janela));
    Exibir(view.get());
    view->ListView->setCurrentIndex(view->DataSource->index(0, 0));
    AbrirEditando(view.get());
    Digitar(view->Campo(cep ? u"edtCep"_s : u"edtCnpj"_s), digitado);
    TDataSet &dados = *view->DataSource->DataSet();
    const TValores antes = Linha(dados);
    try {
        switch (janela) {
        case 0: cep ? static_cast<TViewCliente *>(view.get())->recCEPClick()
                    : static_cast<TViewCliente *>(view.get())->recCNPJClick(); break;
        case 1: cep ? static_cast<TViewFornecedores *>(view.get())->recCEPClick()
                    : static_cast<TViewFornecedores *>(view.get())->recCNPJClick(); break;
        // The employee window has only a CEP look-up, so the flag is not read here.
        case 2: static_cast<TViewFuncionario *>(view.get())->recCEPClick(); break;
        default: static_cast<TViewEmitente *>(view.get())->recCEPClick(); break;
        }
        QFAIL("the look-up did not fail");
    } catch (const ExceptionQuenlora &e) {
        QVERIFY2(e.Mensagem().startsWith(u"Ocorreu um erro na chamada do serviço externo! Retorno do servidor: "_s),
                 qPrintable(e.Mensagem()));
    }
    QCOMPARE(Linha(dados), antes);
    QCOMPARE(view->State(), TSEdit);
    Clicar(view.get(), u"acCancelar"_s);
}

void TestCadastrosClientes::consultaSemRedePeloBotao_data()
{
    QTest::addColumn<int>("janela");
    QTest::addColumn<QString>("botao");
    QTest::newRow("client CEP") << 0 << u"recCEP"_s;
    QTest::newRow("client CNPJ") << 0 << u"recCNPJ"_s;
    QTest::newRow("supplier CNPJ") << 1 << u"recCNPJ"_s;
    QTest::newRow("employee CEP") << 2 << u"recCEP"_s;
    QTest::newRow("issuer CNPJ") << 3 << u"recCNPJ"_s;
}

void TestCadastrosClientes::consultaSemRedePeloBotao()
{
    QFETCH(int, janela);
    QFETCH(QString, botao);
    // Nobody answers at the look-up service's address.
    QTcpServer sonda;
    QVERIFY(sonda.listen(QHostAddress::LocalHost, 0));
    const QByteArray base = "http://127.0.0.1:" + QByteArray::number(sonda.serverPort());
    sonda.close();
    // The previous address is kept and put back right after the click, before any check, so later
    // tests reach FServidor again even if a check here fails.
    const QByteArray anterior = qgetenv("QUENLORA_BRASILAPI_URL");
    qputenv("QUENLORA_BRASILAPI_URL", base);
    std::unique_ptr<TViewTemplate> view(NovaJanela(janela));
    Exibir(view.get());
    view->ListView->setCurrentIndex(view->DataSource->index(0, 0));
    AbrirEditando(view.get());
    Digitar(view->Campo(botao == u"recCEP"_s ? u"edtCep"_s : u"edtCnpj"_s),
            botao == u"recCEP"_s ? u"01001-000"_s : u"11.222.333/0001-81"_s);
    auto *pesquisar = view->findChild<QToolButton *>(botao);
    QVERIFY(pesquisar && pesquisar->isEnabled());
    // The real button: the failure is shown, nothing unwinds through Qt.
    QTest::mouseClick(pesquisar, Qt::LeftButton);
    qputenv("QUENLORA_BRASILAPI_URL", anterior);
    const QStringList corpos = Gravador().TirarCorpos();
    QCOMPARE(corpos.size(), 1);
    QVERIFY2(corpos.first().startsWith(u"Ocorreu um erro na chamada do serviço externo!"_s), qPrintable(corpos.first()));
    QCOMPARE(view->State(), TSEdit);
    Clicar(view.get(), u"acCancelar"_s);
}

void TestCadastrosClientes::documentoValidadoAoSalvar_data()
{
    // A valid CNPJ (14 digits) or CPF (11 digits) is accepted typed plain or formatted and always
    // stored formatted, e.g. "52998224725" as "529.982.247-25". A wrong check digit, or seven
    // digits, is refused.
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("gravado");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("valid CNPJ, digits only") << u"11222333000181"_s << u"11.222.333/0001-81"_s << true;
    QTest::newRow("valid CNPJ, formatted") << u"11.222.333/0001-81"_s << u"11.222.333/0001-81"_s << true;
    QTest::newRow("valid CPF") << u"52998224725"_s << u"529.982.247-25"_s << true;
    QTest::newRow("CNPJ with a wrong digit") << u"11.222.333/0001-82"_s << QString() << false;
    QTest::newRow("CPF with a wrong digit") << u"529.982.247-26"_s << QString() << false;
    QTest::newRow("neither length") << u"1234567"_s << QString() << false;
}

void TestCadastrosClientes::documentoValidadoAoSalvar()
{
    QFETCH(QString, digitado);
    QFETCH(QString, gravado);
    QFETCH(bool, aceito);
    TViewCliente janela;
    Exibir(&janela);
    const QString antes = Escalar(u"select CNPJ from cad_clientes where CODIGO = 1"_s);
    SelecionarCodigo(&janela, 1);
    AbrirEditando(&janela);
    Digitar(janela.Campo(u"edtCnpj"_s), digitado);
    Clicar(&janela, u"acSalvar"_s);
    const QStringList corpos = Gravador().TirarCorpos();
    // Accepted: no message, the window leaves edit, the formatted text is in the database and
    // client 1 stays selected. Refused: one message naming the typed text, the window stays in
    // edit with focus back on edtCnpj, and the database keeps its old value.
    if (aceito) {
        QVERIFY2(corpos.isEmpty(), qPrintable(corpos.join(u" / "_s)));
        QCOMPARE(janela.State(), TSNone);
        QCOMPARE(Escalar(u"select CNPJ from cad_clientes where CODIGO = 1"_s), gravado);
        // The saved client stays the selected one.
        QCOMPARE(janela.DataSource->DataSet()->FieldByName(u"CODIGO"_s).AsInteger(), 1);
    } else {
        QCOMPARE(corpos.size(), 1);
        QVERIFY2(corpos.first().contains(digitado), qPrintable(corpos.first()));
        QCOMPARE(janela.State(), TSEdit);
        QCOMPARE(QApplication::focusWidget(), janela.Campo(u"edtCnpj"_s));
        QCOMPARE(Escalar(u"select CNPJ from cad_clientes where CODIGO = 1"_s), antes);
        Clicar(&janela, u"acCancelar"_s);
    }
}

void TestCadastrosClientes::emitenteListaEEdita()
{
    TViewEmitente janela;
    Exibir(&janela);
    // The issuer window hides the navigation list and the new, delete and print controls, and
    // lists exactly one row.
    QVERIFY(!janela.LayoutListaNavegacao->isVisible());
    QVERIFY(!janela.btnNovo->isVisible());
    QVERIFY(!janela.btnExcluir->isVisible());
    QVERIFY(!janela.btnImprimir->isVisible());
    QVERIFY(!janela.acNovo->isVisible());
    QVERIFY(!janela.acImprimir->isVisible());
    QCOMPARE(janela.DataSource->rowCount(), 1);
    QCOMPARE(janela.DataSource->index(0, 0).data().toString(), u"Aqualab Laboratório de Análises Ambientais Ltda."_s);

    janela.ListView->setCurrentIndex(janela.DataSource->index(0, 0));
    AbrirEditando(&janela);
    auto *cnpj = qobject_cast<QLineEdit *>(janela.Campo(u"edtCnpj"_s));
    // The field keeps only what fits a formatted CNPJ: the 23 typed characters end as
    // "12.345.678/0001-90".
    Digitar(cnpj, u"12.345.678/0001-9012345"_s);
    QCOMPARE(cnpj->text(), u"12.345.678/0001-90"_s);
    Digitar(janela.Campo(u"edtTelefone"_s), u"(41) 3000-1000"_s);
    Clicar(&janela, u"acSalvar"_s);
    QCOMPARE(janela.State(), TSNone);
    QCOMPARE(janela.TabControl->currentWidget(), janela.TabLista);
    // After saving, the window is back on the list, and the row holds the new phone and CNPJ and
    // the unchanged trade name.
    QCOMPARE(Linhas(u"select TELEFONE, CNPJ, NOME_FANTASIA from cad_emitente"_s),
             u"(41) 3000-1000\t12.345.678/0001-90\tAqualab Análises Ambientais"_s);
}

void TestCadastrosClientes::emitenteTabelaVazia()
{
    // With the issuer table empty, Return still opens the record page and acEditar still enters
    // edit; saving then creates the one row without any message.
    Executar(u"delete from cad_emitente"_s);
    TViewEmitente janela;
    Exibir(&janela);
    QCOMPARE(janela.DataSource->rowCount(), 0);
    QTest::keyClick(janela.ListView, Qt::Key_Return);
    QCOMPARE(janela.TabControl->currentWidget(), janela.TabCadastro);
    Clicar(&janela, u"acEditar"_s);
    QCOMPARE(janela.State(), TSEdit);
    Digitar(janela.Campo(u"edtFantasia"_s), u"Novo Laboratório"_s);
    Clicar(&janela, u"acSalvar"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList());
    QCOMPARE(Linhas(u"select NOME_FANTASIA from cad_emitente"_s), u"Novo Laboratório"_s);
    QCOMPARE(janela.DataSource->rowCount(), 1);
}

// Pictures of a few windows for a person to look at, when
// QUENLORA_SHOTS_DIR names a folder.
void TestCadastrosClientes::fotos()
{
    const QString pasta = qEnvironmentVariable("QUENLORA_SHOTS_DIR");
    if (pasta.isEmpty())
        QSKIP("QUENLORA_SHOTS_DIR not set");
    const auto foto = [&](QWidget *AJanela, const QString &ANome) {
        QTest::qWait(200);   // let the page lay itself out
        QVERIFY(AJanela->grab().save(pasta + u"/"_s + ANome + u".png"_s));
    };
    TViewCliente cliente;
    Exibir(&cliente);
    SelecionarCodigo(&cliente, 1);
    foto(&cliente, u"clientes-lista"_s);
    AbrirEditando(&cliente);
    foto(&cliente, u"clientes-edicao"_s);
    Clicar(&cliente, u"acCancelar"_s);
    Clicar(&cliente, u"acAdicional1"_s);
    foto(&cliente, u"clientes-engenheiros"_s);

    // Despite its name this variable holds the supplier window, index 1 of NovaJanela.
    std::unique_ptr<TViewTemplate> contas(NovaJanela(1));
    Exibir(contas.get());
    foto(contas.get(), u"fornecedores-lista"_s);
    contas->ListView->setCurrentIndex(contas->DataSource->index(0, 0));
    QTest::keyClick(contas->ListView, Qt::Key_Return);
    foto(contas.get(), u"fornecedores-edicao"_s);
}

void TestCadastrosClientes::salvarSobreAlteracaoDeOutroUsuario()
{
    TViewCliente janela;
    Exibir(&janela);
    SelecionarCodigo(&janela, 1);
    AbrirEditando(&janela);
    Digitar(janela.Campo(u"edtFantasia"_s), u"Nome desta janela"_s);
    // Another user saves the same field meanwhile.
    Executar(u"update cad_clientes set NOME_FANTASIA = 'Nome do outro usuário', ID_USUARIO = 1 where CODIGO = 1"_s);
    Clicar(&janela, u"acSalvar"_s);
    const QStringList corpos = Gravador().TirarCorpos();
    // The save must be refused with the other-user message; the database keeps the other user's
    // value, and the dataset and the edit field are reloaded to show it.
    QVERIFY2(corpos.join(u' ').contains(u"alterado por outro usuário desde que foi aberto"_s),
             qPrintable(corpos.join(u" | "_s)));
    QCOMPARE(Escalar(u"select NOME_FANTASIA from cad_clientes where CODIGO = 1"_s), u"Nome do outro usuário"_s);
    // The window shows the current values.
    QCOMPARE(janela.DataSource->DataSet()->FieldByName(u"NOME_FANTASIA"_s).AsString(), u"Nome do outro usuário"_s);
    QCOMPARE(qobject_cast<QLineEdit *>(janela.Campo(u"edtFantasia"_s))->text(), u"Nome do outro usuário"_s);
}

void TestCadastrosClientes::historicoDoCliente()
{
    TViewCliente janela;
    Exibir(&janela);
    // Two saves on client 2 give two "Alteração" versions on top of the version from creation,
    // three in all.
    for (const QString &nome : {u"Primeira edição"_s, u"Segunda edição"_s}) {
        SelecionarCodigo(&janela, 2);
        AbrirEditando(&janela);
        Digitar(janela.Campo(u"edtFantasia"_s), nome);
        Clicar(&janela, u"acSalvar"_s);
        QCOMPARE(janela.State(), TSNone);
    }
    SelecionarCodigo(&janela, 2);
    QVERIFY(janela.btnHistorico->isVisible());
    // Starts at -1 so that if the dialog is never found the count check below fails; that check
    // comes before the indexing into linhas, so the indexing only runs when there are three lines.
    int versoes = -1;
    QStringList linhas, legendas, diferentes, iguais;
    // The dialog shows after its request: look for it until it is there.
    QTimer vigia;
    vigia.setInterval(20);
    connect(&vigia, &QTimer::timeout, &janela, [&] {
        auto *historico = qobject_cast<TViewHistorico *>(QApplication::activeModalWidget());
        if (!historico)
            return;
        vigia.stop();
        versoes = historico->Versoes->topLevelItemCount();
        for (int i = 0; i < versoes; ++i) {
            const QTreeWidgetItem *v = historico->Versoes->topLevelItem(i);
            // Each line is user|kind, then for every changed-field child label:old>new, e.g. "Nome
            // Fantasia:Primeira edição>Segunda edição".
            QString linha = v->text(1) + u'|' + v->text(2);
            for (int c = 0; c < v->childCount(); ++c)
                linha += u'|' + v->child(c)->text(2) + u':' + v->child(c)->text(3) + u'>' + v->child(c)->text(4);
            linhas.append(linha);
        }
        const QString pasta = qEnvironmentVariable("QUENLORA_SHOTS_DIR");
        if (!pasta.isEmpty()) {
            QTest::qWait(200);
            historico->grab().save(pasta + u"/historico-cliente.png"_s);
        }
        // The row as created, beside the current one: "Comparar com o atual"
        // on a field line of that version compares the whole version.
        if (versoes == 3 && historico->Versoes->topLevelItem(2)->childCount() > 0) {
            // The first field line of the oldest version (the creation) is selected and compared
            // with the current record. The PapelDiferente role marks the differing fields, and
            // Voltar must bring the version list back.
            historico->Versoes->setCurrentItem(historico->Versoes->topLevelItem(2)->child(0));
            QTest::mouseClick(historico->btnComparar, Qt::LeftButton);
            QVERIFY(historico->Comparacao->isVisible());
            QVERIFY(historico->btnVoltar->isVisible());
            for (int i = 0; i < historico->Comparacao->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *l = historico->Comparacao->topLevelItem(i);
                legendas.append(l->text(0));
                if (l->data(0, TViewHistorico::PapelDiferente).toBool())
                    diferentes.append(l->text(0) + u'>' + l->text(2));
                else
                    iguais.append(l->text(0));
            }
            if (!pasta.isEmpty())
                historico->grab().save(pasta + u"/historico-comparacao.png"_s);
            QTest::mouseClick(historico->btnVoltar, Qt::LeftButton);
            QVERIFY(historico->Versoes->isVisible());
        }
        historico->reject();
    });
    vigia.start();
    Clicar(&janela, u"acHistorico"_s);
    // Newest first: the two edits, then the row as the demo data created it.
    QCOMPARE(versoes, 3);
    QCOMPARE(linhas[0], u"Administrador|Alteração|Nome Fantasia:Primeira edição>Segunda edição"_s);
    QVERIFY2(linhas[1].startsWith(u"Administrador|Alteração|Nome Fantasia:"_s), qPrintable(linhas[1]));
    QVERIFY2(linhas[1].endsWith(u">Primeira edição"_s), qPrintable(linhas[1]));
    QVERIFY2(linhas[2].contains(u"|Inclusão|"_s), qPrintable(linhas[2]));
    // Only the field edited since differs from the current record; every
    // field reads in the window's words.
    QCOMPARE(diferentes, QStringList{u"Nome Fantasia>Segunda edição"_s});
    QVERIFY2(iguais.contains(u"Razão Social"_s), qPrintable(iguais.join(u", "_s)));
    QVERIFY2(legendas.contains(u"Código"_s) && !legendas.contains(u"CODIGO"_s), qPrintable(legendas.join(u", "_s)));
    for (const QString &l : std::as_const(legendas))
        QVERIFY2(!l.contains(u'_'), qPrintable(l));
}

QUENLORA_CLIENT_TEST_MAIN(TestCadastrosClientes, QApplication)

#include "tst_cadastros_clientes.moc"
