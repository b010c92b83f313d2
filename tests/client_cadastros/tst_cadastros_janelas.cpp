/*
 * Drives each registration window of the client through Qt Test as a user would. A static table of
 * TCaso rows describes every window: its required fields in the order they are reported, and the
 * values used to create, search, edit and delete one record. ciclo_data turns each table index
 * into a data row, and ciclo replays the whole cycle for it, checking the database with SQL after
 * each save. Preencher and AbrirLinha are the shared steps: one fills a single field according to
 * its kind, and the other opens a list row on the edit page. The remaining slots check rules
 * belonging to single windows, such as status filters, bank-account fields, picker dialogs and
 * action enabling, and several of them change demo rows directly before reloading or undoing them.
 */
#include "CadastrosTestSupport.h"
#include "model/data/TDataSetModel.h"
#include "view/cadastros/TViewAnalise.h"
#include "view/cadastros/TViewBancos.h"
#include "view/cadastros/TViewCliente.h"
#include "view/cadastros/TViewCondicaoPagamento.h"
#include "view/cadastros/TViewConsideracao.h"
#include "view/cadastros/TViewContas.h"
#include "view/cadastros/TViewEngenheiro.h"
#include "view/cadastros/TViewFormaPagamento.h"
#include "view/cadastros/TViewFornecedores.h"
#include "view/cadastros/TViewFuncionario.h"
#include "view/cadastros/TViewMatriz.h"
#include "view/cadastros/TViewParametro.h"
#include "view/cadastros/TViewPatrimonio.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace CadastrosTest;

namespace {

// Chooses how Preencher sets a field: Texto types text, Combo picks an item by its text, Pesquisa
// opens a search dialog from a button, and Marcar ticks a checkbox with the mouse.
enum class TTipo { Texto, Combo, Pesquisa, Marcar };

// One field a user fills. For a picker, Valor is the text searched in the
// dialog and Botao the hint of its search button.
struct TPreencher {
    // Name passed to TViewTemplate::Campo to find the widget; Preencher fails the test when that
    // lookup returns null.
    QString Campo;
    // Left empty in Extras and Edicao entries, because ciclo builds the expected message only from
    // Obrigatorios.
    QString Hint = {};   // the name in the required-field message
    TTipo Tipo = TTipo::Texto;
    // Typed for Texto, matched with findText for Combo, searched in the dialog for Pesquisa, and
    // ignored for Marcar. For Edicao, ciclo compares this text with the column read back, so it
    // must match the stored form exactly.
    QString Valor = {};
    // Only read when Tipo is Pesquisa.
    QString Botao = {};
};

// A registration window as the tests see it.
struct TCaso {
    // Also used as the data-row name in ciclo_data.
    QString Nome;
    // Each call returns a new heap window, which ciclo owns through a unique_ptr.
    std::function<TViewTemplate *()> Criar;
    QString Legenda;
    QString Titulo;
    // Together with ColunaChave and ValorChave, this builds the where clause that ciclo counts: 0
    // before the save and 1 after it.
    QString Tabela;
    QList<TPreencher> Extras;        // optional fields filled before saving
    QList<TPreencher> Obrigatorios;  // in the order the check reports them
    QString ColunaChave;             // finds the saved row ...
    QString ValorChave;              // ... by this value
    QString Busca;                   // a search text that finds it alone
    QString Texto1;                  // the list item's first line
    TPreencher Edicao;               // the field changed by "Editar"
    // Column selected after the edit; its text must equal Edicao.Valor.
    QString ColunaEditada;
};

// Wraps construction of window type T in a factory, so one table can hold different window classes
// behind a single std::function signature. Each call of the returned lambda creates a new window
// that the caller owns.
template<class T>
std::function<TViewTemplate *()> Nova()
{
    return [] { return static_cast<TViewTemplate *>(new T()); };
}

// Builds the table once, on first call, as a function-local static, so ciclo_data and ciclo index
// the same list in the same order.
const QList<TCaso> &Casos()
{
    // Entries fill TCaso in declaration order: Nome, Criar, Legenda, Titulo, Tabela, Extras,
    // Obrigatorios, ColunaChave, ValorChave, Busca, Texto1, Edicao, ColunaEditada. Every Busca is
    // "ZQX", and ciclo asserts that it narrows the list to exactly one row. For Fornecedores and
    // Cliente, Texto1 is the company name typed as an Extra rather than a required field. Example:
    // for TViewBancos, Edicao sets edtBanco to "BANCO ZQX NOVO", so "select banco" by CODIGO must
    // return that text after the edit.
    static const QList<TCaso> casos{
        {u"TViewAnalise"_s, Nova<TViewAnalise>(), u"Análise Crítica"_s, u"Cadastro de Análises Críticas"_s,
         u"cad_analise"_s, {},
         {{u"edtCodInterno"_s, u"Código Interno"_s, TTipo::Texto, u"ZQX-01"_s},
          {u"edtAnalise"_s, u"Análise Crítica"_s, TTipo::Texto, u"Análise ZQX"_s}},
         u"COD_INTERNO"_s, u"ZQX-01"_s, u"ZQX"_s, u"Análise ZQX"_s,
         {u"edtAnalise"_s, {}, TTipo::Texto, u"Análise ZQX revisada"_s}, u"ANALISE_CRITICA"_s},
        {u"TViewBancos"_s, Nova<TViewBancos>(), u"Cadastro de Bancos"_s, u"Cadastro de Bancos"_s,
         u"cad_bancos"_s, {},
         {{u"edtCodCompe"_s, u"Código COMPE"_s, TTipo::Texto, u"999"_s},
          {u"edtBanco"_s, u"Nome do Banco"_s, TTipo::Texto, u"BANCO ZQX"_s}},
         u"banco"_s, u"BANCO ZQX"_s, u"ZQX"_s, u"BANCO ZQX"_s,
         {u"edtBanco"_s, {}, TTipo::Texto, u"BANCO ZQX NOVO"_s}, u"banco"_s},
        {u"TViewCondicaoPagamento"_s, Nova<TViewCondicaoPagamento>(), u"Condição Pagamento"_s,
         u"Cadastro de Condições de Pagamento"_s, u"cad_condicao_pagamento"_s,
         {{u"cbPeriodicidade"_s, {}, TTipo::Combo, u"MENSAL"_s}},
         {{u"edtCondicao"_s, u"Descrição da Condição do Pagamento"_s, TTipo::Texto, u"CONDICAO ZQX"_s},
          {u"edtMaxParcelas"_s, u"Número Maximo de Parcelas"_s, TTipo::Texto, u"3"_s},
          {u"edtFormaPagamento"_s, u"Forma de Pagamento"_s, TTipo::Pesquisa, u"PIX"_s,
           u"Pesquisar Forma de Pagamento"_s}},
         u"CONDICAO_PAGAMENTO"_s, u"CONDICAO ZQX"_s, u"ZQX"_s, u"CONDICAO ZQX"_s,
         {u"edtMaxParcelas"_s, {}, TTipo::Texto, u"6"_s}, u"MAX_PARCELA"_s},
        {u"TViewConsideracao"_s, Nova<TViewConsideracao>(), u"Considerações"_s, u"Cadastro de Considerações"_s,
         u"cad_consideracoes"_s, {{u"edtConsideracao"_s, {}, TTipo::Texto, u"Consideração ZQX"_s}},
         {{u"edtCodInterno"_s, u"Código Interno"_s, TTipo::Texto, u"ZQX-C"_s}},
         u"COD_INTERNO"_s, u"ZQX-C"_s, u"ZQX"_s, u"Consideração ZQX"_s,
         {u"edtConsideracao"_s, {}, TTipo::Texto, u"Outra consideração"_s}, u"CONSIDERACAO"_s},
        {u"TViewContas"_s, Nova<TViewContas>(), u"Contas"_s, u"Cadastro de Contas"_s, u"cad_contas"_s, {},
         {{u"edtNomeConta"_s, u"Nome da Conta"_s, TTipo::Texto, u"CONTA ZQX"_s},
          {u"cbTipoConta"_s, u"Tipo da Conta"_s, TTipo::Combo, u"CORRENTE"_s},
          {u"edtSaldoInicial"_s, u"Saldo Inicial"_s, TTipo::Texto, u"150,00"_s}},
         u"NOME_CONTA"_s, u"CONTA ZQX"_s, u"ZQX"_s, u"CONTA ZQX"_s,
         {u"edtNomeConta"_s, {}, TTipo::Texto, u"CONTA ZQX 2"_s}, u"NOME_CONTA"_s},
        {u"TViewEngenheiro"_s, Nova<TViewEngenheiro>(), u"Engenheiro"_s, u"Cadastro de Engenheiros"_s,
         u"cad_engenheiro"_s, {{u"edtEmail"_s, {}, TTipo::Texto, u"zqx@exemplo.com.br"_s}},
         {{u"edtNome"_s, u"Nome do Engenheiro"_s, TTipo::Texto, u"Eng. ZQX"_s},
          {u"edtTelefone"_s, u"Telefone - Celular"_s, TTipo::Texto, u"(41) 90000-0000"_s}},
         u"NOME"_s, u"Eng. ZQX"_s, u"ZQX"_s, u"Eng. ZQX"_s,
         {u"edtEmail"_s, {}, TTipo::Texto, u"novo@exemplo.com.br"_s}, u"EMAIL"_s},
        {u"TViewFormaPagamento"_s, Nova<TViewFormaPagamento>(), u"Forma Pagamento"_s,
         u"Cadastro de formas de pagamento"_s, u"cad_forma_pagamento"_s, {},
         {{u"edtFormaPagamento"_s, u"Descrição da Forma de Pagamento"_s, TTipo::Texto, u"FORMA ZQX"_s}},
         u"FORMA_PAGAMENTO"_s, u"FORMA ZQX"_s, u"ZQX"_s, u"FORMA ZQX"_s,
         {u"edtFormaPagamento"_s, {}, TTipo::Texto, u"FORMA ZQX 2"_s}, u"FORMA_PAGAMENTO"_s},
        {u"TViewFornecedores"_s, Nova<TViewFornecedores>(), u"Fornecedores"_s, u"Cadastro de Fornecedores"_s,
         u"cad_fornecedor"_s,
         {{u"edtRazaoSocial"_s, {}, TTipo::Texto, u"ZQX FORNECIMENTOS LTDA"_s},
          {u"edtBairro"_s, {}, TTipo::Texto, u"Centro"_s}},
         {{u"edtCodInterno"_s, u"Código Interno"_s, TTipo::Texto, u"F-ZQX"_s},
          {u"edtFornecedor"_s, u"Nome do Fornecedor"_s, TTipo::Texto, u"Fornecedor ZQX"_s}},
         u"COD_INTERNO"_s, u"F-ZQX"_s, u"ZQX"_s, u"ZQX FORNECIMENTOS LTDA"_s,
         // The district typed on the window is the one saved.
         {u"edtBairro"_s, {}, TTipo::Texto, u"Batel"_s}, u"BAIRRO"_s},
        {u"TViewFuncionario"_s, Nova<TViewFuncionario>(), u"Funcionários"_s, u"Cadastro de Funcionários"_s,
         u"cad_funcionarios"_s,
         // A new employee starts inactive; ticked so that the active list finds it.
         {{u"ckStatus"_s, {}, TTipo::Marcar}},
         {{u"edtNome"_s, u"Nome Completo do funcionário"_s, TTipo::Texto, u"Func ZQX"_s},
          {u"edtCelular"_s, u"Celular"_s, TTipo::Texto, u"(41) 91111-2222"_s}},
         u"NOME"_s, u"Func ZQX"_s, u"ZQX"_s, u"Func ZQX"_s,
         {u"edtTelefone"_s, {}, TTipo::Texto, u"(41) 3333-0000"_s}, u"TELEFONE"_s},
        {u"TViewMatriz"_s, Nova<TViewMatriz>(), u"Matriz"_s, u"Cadastro de Matriz"_s, u"cad_matriz"_s, {},
         {{u"edtDescricao"_s, u"Descrição da Matriz"_s, TTipo::Texto, u"MATRIZ ZQX"_s}},
         u"DESCRICAO"_s, u"MATRIZ ZQX"_s, u"ZQX"_s, u"MATRIZ ZQX"_s,
         {u"edtDescricao"_s, {}, TTipo::Texto, u"MATRIZ ZQX 2"_s}, u"DESCRICAO"_s},
        {u"TViewParametro"_s, Nova<TViewParametro>(), u"Parâmetros"_s, u"Cadastro de Parâmetros"_s,
         u"cad_parametros"_s, {{u"edtValor"_s, {}, TTipo::Texto, u"12,50"_s}},
         {{u"edtParametro"_s, u"Parâmetro"_s, TTipo::Texto, u"Param ZQX"_s},
          {u"edtMetodologia"_s, u"Metodologia"_s, TTipo::Texto, u"SMWW ZQX"_s}},
         u"PARAMETRO"_s, u"Param ZQX"_s, u"ZQX"_s, u"Param ZQX"_s,
         {u"edtUnidade"_s, {}, TTipo::Texto, u"mg/L"_s}, u"UNIDADE"_s},
        {u"TViewPatrimonio"_s, Nova<TViewPatrimonio>(), u"Patrimônio"_s, u"Cadastro de Patrimônios"_s,
         u"cad_patrimonio"_s, {},
         {{u"edtCodInterno"_s, u"Código Interno"_s, TTipo::Texto, u"P-ZQX"_s},
          {u"edtSerie"_s, u"Série"_s, TTipo::Texto, u"S-ZQX"_s},
          {u"edtObjeto"_s, u"Descrição do Objeto"_s, TTipo::Texto, u"Objeto ZQX"_s},
          {u"edtResponsavel"_s, u"Responsável"_s, TTipo::Pesquisa, u"Mariana"_s,
           u"Buscar Funcionário Responsável"_s},
          {u"edtDepartamento"_s, u"Departamento"_s, TTipo::Texto, u"Coleta"_s},
          {u"edtCustoUltimaCompra"_s, u"Custo da Última compra"_s, TTipo::Texto, u"100,00"_s},
          {u"edtCustoAtual"_s, u"Custo Atual"_s, TTipo::Texto, u"90,00"_s}},
         u"COD_INTERNO"_s, u"P-ZQX"_s, u"ZQX"_s, u"Objeto ZQX"_s,
         {u"edtModelo"_s, {}, TTipo::Texto, u"Modelo X"_s}, u"MODELO"_s},
        {u"TViewCliente"_s, Nova<TViewCliente>(), u"Clientes"_s, u"Cadastro de Clientes"_s, u"cad_clientes"_s,
         {{u"edtRazaoSocial"_s, {}, TTipo::Texto, u"ZQX AMBIENTAL LTDA"_s}},
         {{u"edtCodInterno"_s, u"Código Interno"_s, TTipo::Texto, u"C-ZQX"_s},
          {u"edtNomeCliente"_s, u"Nome do Cliente"_s, TTipo::Texto, u"Cliente ZQX"_s},
          {u"edtContato"_s, u"Contato"_s, TTipo::Texto, u"Fulano"_s}},
         u"COD_INTERNO"_s, u"C-ZQX"_s, u"ZQX"_s, u"ZQX AMBIENTAL LTDA"_s,
         {u"edtTelefone"_s, {}, TTipo::Texto, u"(41) 3030-3030"_s}, u"TELEFONE"_s},
    };
    // Returned by reference; the static lives until the program exits, so the reference ciclo
    // holds stays valid.
    return casos;
}

// Sets one field according to its TTipo. A failing QVERIFY here only returns from Preencher: the
// failure is recorded, but the calling test keeps running.
void Preencher(TViewTemplate *AJanela, const TPreencher &ACampo)
{
    // The QVERIFY2 message prints the field name, so a misnamed table entry is easy to spot.
    QWidget *controle = AJanela->Campo(ACampo.Campo);
    QVERIFY2(controle, qPrintable(ACampo.Campo));
    switch (ACampo.Tipo) {
    case TTipo::Texto:
        Digitar(controle, ACampo.Valor);
        break;
    case TTipo::Combo: {
        auto *combo = qobject_cast<QComboBox *>(controle);
        QVERIFY(combo);
        // findText returns -1 when no item matches, and setCurrentIndex(-1) clears the selection;
        // the next check catches that case.
        combo->setCurrentIndex(combo->findText(ACampo.Valor));
        QVERIFY(combo->currentIndex() >= 0);
        break;
    }
    case TTipo::Pesquisa: {
        // A picker is reached through its button, found by the hint text in Botao, not through the
        // field itself.
        QWidget *botao = BotaoPorHint(AJanela, ACampo.Botao);
        QVERIFY2(botao, qPrintable(ACampo.Botao));
        // The click is passed as a lambda so that EscolherNaPesquisa can start the dialog itself
        // and then search for Valor. botao is captured by value as a plain pointer.
        EscolherNaPesquisa([botao] { QTest::mouseClick(botao, Qt::LeftButton); }, ACampo.Valor);
        QVERIFY2(!qobject_cast<QLineEdit *>(controle)->text().isEmpty(), "the picker wrote no code");
        // Back from the dialog, as the user is.
        AJanela->activateWindow();
        // Waits until the window is active again, so that later key presses and focus checks, such
        // as ciclo's focusWidget comparison, reach it.
        QVERIFY(QTest::qWaitForWindowActive(AJanela));
        break;
    }
    case TTipo::Marcar:
        // Clicks only when the box is unticked, so a second call leaves it ticked. The click lands
        // 6 pixels from the left edge at mid height.
        if (!qobject_cast<QCheckBox *>(controle)->isChecked())
            QTest::mouseClick(controle, Qt::LeftButton, {}, QPoint(6, controle->height() / 2));
        break;
    }
}

// Makes row ALinha of column 0 current, then single-clicks and double-clicks the centre of its
// visual rectangle. After the double click, the edit page must be showing.
void AbrirLinha(TViewTemplate *AJanela, int ALinha)
{
    const QModelIndex indice = AJanela->DataSource->index(ALinha, 0);
    AJanela->ListView->setCurrentIndex(indice);
    QTest::mouseClick(AJanela->ListView->viewport(), Qt::LeftButton, {},
                      AJanela->ListView->visualRect(indice).center());
    QTest::mouseDClick(AJanela->ListView->viewport(), Qt::LeftButton, {},
                       AJanela->ListView->visualRect(indice).center());
    // Fails the test if the double click left TabControl on any page other than TabCadastro.
    QCOMPARE(AJanela->TabControl->currentWidget(), AJanela->TabCadastro);
}

} // namespace

// Every registration window through new, save, search, edit and delete
// against the private service, plus the rules particular to some windows.
class TestCadastrosJanelas : public QObject {
    Q_OBJECT
private slots:
    // initTestCase runs once before all slots.
    void initTestCase() { Iniciar(); }
    // Runs before each slot and data row, clearing recorded messages so that none are left over
    // from the previous one.
    void init() { Gravador().Mensagens.clear(); }

    void ciclo_data();
    void ciclo();
    void statusAcompanhaLista();
    void filtroStatusInativo();
    void funcionarioNovoDesativadoEDataDeCadastro();
    void patrimonioNovo();
    void pickerEscreveCodigoENome_data();
    void pickerEscreveCodigoENome();
    void contaBancaria();
    void saldosTravadosNaEdicao();
    void areaBancariaSegueALinha();
    void botoesSeguemRecarga_data();
    void botoesSeguemRecarga();
    void fotos();
};

// Adds one row per table entry, named by Nome and carrying only the index; ciclo fetches the TCaso
// again through Casos().
void TestCadastrosJanelas::ciclo_data()
{
    QTest::addColumn<int>("caso");
    for (int i = 0; i < Casos().size(); ++i)
        QTest::newRow(qPrintable(Casos().at(i).Nome)) << i;
}

// Runs one window through its whole life against the database. It checks the title and that the
// key row is absent, then walks the required-field messages, saves, searches, edits one field, and
// deletes after confirming.
void TestCadastrosJanelas::ciclo()
{
    QFETCH(int, caso);
    const TCaso &c = Casos().at(caso);
    // For TViewBancos, this gives " from cad_bancos where banco = 'BANCO ZQX'". The value is
    // pasted between single quotes, so ValorChave must not contain a quote.
    const QString onde = u" from "_s + c.Tabela + u" where "_s + c.ColunaChave + u" = '"_s + c.ValorChave + u"'"_s;
    // The unique_ptr deletes the window on every exit, including the early return of a failing
    // QCOMPARE.
    std::unique_ptr<TViewTemplate> janela(c.Criar());
    janela->resize(1000, 800);
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    QCOMPARE(janela->windowTitle(), c.Legenda);
    QCOMPARE(janela->lblTitulo->text(), c.Titulo);
    // The row must not exist beforehand, otherwise the count of 1 after saving would not prove the
    // save.
    QCOMPARE(Escalar(u"select count(*)"_s + onde), u"0"_s);

    // New: every required field is reported in turn, with its name.
    Clicar(janela.get(), u"acNovo"_s);
    QCOMPARE(janela->State(), TSInsert);
    QCOMPARE(janela->TabControl->currentWidget(), janela->TabCadastro);
    // Extras go first, so that each save in the next loop is missing only required fields.
    for (const auto &extra : c.Extras)
        Preencher(janela.get(), extra);
    // Each pass saves with exactly one required field still empty. The message must name that
    // field, the state must stay TSInsert, and focus must be on the field; then the field is
    // filled. Obrigatorios must therefore follow the window's check order: for TViewBancos,
    // "Código COMPE" is reported first and "Nome do Banco" second.
    for (const auto &campo : c.Obrigatorios) {
        Clicar(janela.get(), u"acSalvar"_s);
        QCOMPARE(Gravador().TirarCorpos(), QStringList{u"O campo, "_s + campo.Hint + u", precisa ser preenchido!"_s});
        QCOMPARE(janela->State(), TSInsert);
        if (campo.Tipo != TTipo::Pesquisa)   // a picker's code edit is hidden
            QCOMPARE(QApplication::focusWidget(), janela->Campo(campo.Campo));
        Preencher(janela.get(), campo);
    }
    // With every field filled, the save must show no message, leave insert mode and return to the
    // list page.
    Clicar(janela.get(), u"acSalvar"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList());
    QCOMPARE(janela->State(), TSNone);
    QCOMPARE(janela->TabControl->currentWidget(), janela->TabLista);
    QCOMPARE(Escalar(u"select count(*)"_s + onde), u"1"_s);
    // The saved row must record 1 as ID_USUARIO.
    QCOMPARE(Escalar(u"select ID_USUARIO"_s + onde), u"1"_s);
    // From here on the row is found by its key: the edit may change the value above.
    const QString porCodigo = u" from "_s + c.Tabela + u" where CODIGO = "_s + Escalar(u"select CODIGO"_s + onde);

    // Search: the typed text finds the new row alone.
    Digitar(janela->edtPesquisa, c.Busca);
    // Return starts the search; the list must then hold only the new row, with Texto1 as its first
    // line.
    QTest::keyClick(janela->edtPesquisa, Qt::Key_Return);
    QCOMPARE(janela->DataSource->rowCount(), 1);
    QCOMPARE(janela->DataSource->index(0, 0).data().toString(), c.Texto1);

    // Edit.
    AbrirLinha(janela.get(), 0);
    Clicar(janela.get(), u"acEditar"_s);
    QCOMPARE(janela->State(), TSEdit);
    Preencher(janela.get(), c.Edicao);
    Clicar(janela.get(), u"acSalvar"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList());
    QCOMPARE(janela->State(), TSNone);
    QCOMPARE(Escalar(u"select "_s + c.ColunaEditada + porCodigo), c.Edicao.Valor);
    // Compared with the text "NULL", which the comparison treats as an unset column; the edit must
    // fill DATA_ALTERACAO.
    QVERIFY(Escalar(u"select DATA_ALTERACAO"_s + porCodigo) != u"NULL"_s);

    // Delete, after the question.
    QCOMPARE(janela->DataSource->rowCount(), 1);
    // The row is made current again before the delete action.
    janela->ListView->setCurrentIndex(janela->DataSource->index(0, 0));
    // The answer is set before the click, because the question is asked during it.
    Gravador().Resposta = true;
    Clicar(janela.get(), u"acExcluir"_s);
    // The only message recorded must be the confirmation question.
    QCOMPARE(Gravador().TirarCorpos(),
             QStringList{u"Caso confirme, o registro será excluído permanentemente do banco de dados."_s});
    // The row must be gone from both the table and the list.
    QCOMPARE(Escalar(u"select count(*)"_s + porCodigo), u"0"_s);
    QCOMPARE(janela->DataSource->rowCount(), 0);
}

// Checks that the edit-page status box follows the list filter. Every active row shows "Ativado"
// and StatusEdit "1", every inactive row shows "Desativado" and "0", and unticking the box on an
// edit saves STATUS 0.
void TestCadastrosJanelas::statusAcompanhaLista()
{
    // Demo payment forms 1-4 are active; one is made inactive for the test.
    Executar(u"update cad_forma_pagamento set STATUS = 0 where CODIGO = 2"_s);
    // The filter checks run before the window is shown; only the mouse steps below need it on
    // screen.
    TViewFormaPagamento janela;
    auto *status = janela.ckStatus;
    // chkStatus filters the list, while ckStatus is the current row's box on the edit page.
    // Unticked, the list holds the inactive forms.
    janela.chkStatus->setChecked(false);   // the inactive ones
    const int inativos = janela.DataSource->rowCount();
    // At least 2 means there is another inactive form besides code 2.
    QVERIFY(inativos >= 2);
    janela.chkStatus->setChecked(true);
    QCOMPARE(janela.chkStatus->text(), u"Filtrar/Status Ativo"_s);
    for (int i = 0; i < janela.DataSource->rowCount(); ++i) {
        janela.ListView->setCurrentIndex(janela.DataSource->index(i, 0));
        QVERIFY(status->isChecked());
        QCOMPARE(status->text(), u"Ativado"_s);
        QCOMPARE(janela.StatusEdit(), u"1"_s);
    }
    janela.chkStatus->setChecked(false);
    QCOMPARE(janela.chkStatus->text(), u"Filtrar/Status Desativado"_s);
    QCOMPARE(janela.DataSource->rowCount(), inativos);
    for (int i = 0; i < inativos; ++i) {
        janela.ListView->setCurrentIndex(janela.DataSource->index(i, 0));
        QVERIFY(!status->isChecked());
        QCOMPARE(status->text(), u"Desativado"_s);
        QCOMPARE(janela.StatusEdit(), u"0"_s);
    }

    // Unticking "Ativo" and saving makes the row inactive.
    janela.chkStatus->setChecked(true);
    // Shown only now, because AbrirLinha and Clicar use mouse events.
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // The code comes from column 1 of the first active row and is read before the edit, which
    // makes that row inactive.
    const QString codigo = janela.DataSource->index(0, 0).siblingAtColumn(1).data().toString();
    AbrirLinha(&janela, 0);
    Clicar(&janela, u"acEditar"_s);
    // Unticks the status box in edit mode.
    QTest::mouseClick(status, Qt::LeftButton, {}, QPoint(6, status->height() / 2));
    QCOMPARE(status->text(), u"Desativado"_s);
    Clicar(&janela, u"acSalvar"_s);
    QCOMPARE(Escalar(u"select STATUS from cad_forma_pagamento where CODIGO = "_s + codigo), u"0"_s);
    // Called last, after every check on the changed rows.
    RecarregarBanco();
}

// Makes account 1 inactive so the inactive list is not empty. The list count under each filter
// state must equal the matching SQL count, and the account box's text must be a yes/no question.
void TestCadastrosJanelas::filtroStatusInativo()
{
    Executar(u"update cad_contas set STATUS = 0 where CODIGO = 1"_s);
    TViewContas janela;
    const int ativas = janela.DataSource->rowCount();
    // Compared as text because Escalar returns a string.
    QCOMPARE(QString::number(ativas), Escalar(u"select count(*) from cad_contas where STATUS = 1"_s));
    janela.chkStatus->setChecked(false);
    QCOMPARE(QString::number(janela.DataSource->rowCount()),
             Escalar(u"select count(*) from cad_contas where STATUS = 0"_s));
    for (int i = 0; i < janela.DataSource->rowCount(); ++i) {
        janela.ListView->setCurrentIndex(janela.DataSource->index(i, 0));
        // Every inactive row shown must read "Não".
        QCOMPARE(janela.ckStatus->text(), u"Essa conta está ativa? \"Não\""_s);
    }
    janela.chkStatus->setChecked(true);
    QCOMPARE(janela.DataSource->rowCount(), ativas);
    // No row is made current here, so this reads the box after the filter reloads the list.
    QCOMPARE(janela.ckStatus->text(), u"Essa conta está ativa? \"Sim\""_s);
    RecarregarBanco();
}

// A new employee must start unticked and be saved with STATUS 0 and today's DATA_CADASTRO. A later
// edit must keep that date.
void TestCadastrosJanelas::funcionarioNovoDesativadoEDataDeCadastro()
{
    TViewFuncionario janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    Clicar(&janela, u"acNovo"_s);
    QVERIFY(!janela.ckStatus->isChecked());
    QCOMPARE(janela.ckStatus->text(), u"Desativado"_s);
    Digitar(janela.Campo(u"edtNome"_s), u"Func Data"_s);
    // The save is expected to succeed with this short phone text, because the next lines read the
    // row back.
    Digitar(janela.Campo(u"edtCelular"_s), u"(41) 9"_s);
    Clicar(&janela, u"acSalvar"_s);
    const QString onde = u" from cad_funcionarios where NOME = 'Func Data'"_s;
    QCOMPARE(Escalar(u"select STATUS"_s + onde), u"0"_s);
    // Compared in yyyy-MM-dd form.
    QCOMPARE(Escalar(u"select DATA_CADASTRO"_s + onde), QDate::currentDate().toString(u"yyyy-MM-dd"_s));

    // An edit keeps the date the employee was registered on.
    Executar(u"update cad_funcionarios set DATA_CADASTRO = '2020-01-02' where NOME = 'Func Data'"_s);
    // The employee is inactive, so only the inactive filter lists it.
    janela.chkStatus->setChecked(false);
    Digitar(janela.edtPesquisa, u"Func Data"_s);
    QTest::keyClick(janela.edtPesquisa, Qt::Key_Return);
    QCOMPARE(janela.DataSource->rowCount(), 1);
    AbrirLinha(&janela, 0);
    QCOMPARE(janela.ckStatus->text(), u"Desativado"_s);
    Clicar(&janela, u"acEditar"_s);
    Digitar(janela.Campo(u"edtCidade"_s), u"Curitiba"_s);
    Clicar(&janela, u"acSalvar"_s);
    QCOMPARE(Escalar(u"select CIDADE"_s + onde), u"Curitiba"_s);
    QCOMPARE(Escalar(u"select DATA_CADASTRO"_s + onde), u"2020-01-02"_s);
    RecarregarBanco();
}

// Checks the defaults a new asset gets in its dataset: both dates set to today, EMUSO a non-null
// false, and status "Ativado". Cancelling then returns the window to TSNone.
void TestCadastrosJanelas::patrimonioNovo()
{
    TViewPatrimonio janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    Clicar(&janela, u"acNovo"_s);
    TDataSet &dados = *janela.DataSource->DataSet();
    QCOMPARE(dados.FieldByName(u"DATA_COMPRA"_s).AsDate(), QDate::currentDate());
    QCOMPARE(dados.FieldByName(u"DATA_CADASTRO"_s).AsDate(), QDate::currentDate());
    // EMUSO must hold an actual false value, not merely be empty.
    QVERIFY(!dados.FieldByName(u"EMUSO"_s).IsNull());
    QVERIFY(!dados.FieldByName(u"EMUSO"_s).AsBoolean());
    QCOMPARE(janela.ckStatus->text(), u"Ativado"_s);
    // Before a choice the name label says what is to be chosen.
    QCOMPARE(qobject_cast<QLabel *>(janela.Campo(u"NOME_RESPONSAVEL"_s))->text(), u"Responsável"_s);
    Clicar(&janela, u"acCancelar"_s);
    QCOMPARE(janela.State(), TSNone);
}

// janela chooses the window in pickerEscreveCodigoENome: 0 is payment conditions, 1 is assets, and
// 2 is accounts. sqlEsperado selects the code and name that the picker must write into the dataset
// columns colunaCodigo and colunaNome. The bank row matches SICOOB anywhere in the name, while the
// other two match the search text as a prefix.
void TestCadastrosJanelas::pickerEscreveCodigoENome_data()
{
    QTest::addColumn<int>("janela");
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("busca");
    QTest::addColumn<QString>("colunaCodigo");
    QTest::addColumn<QString>("colunaNome");
    QTest::addColumn<QString>("sqlEsperado");
    QTest::newRow("payment form") << 0 << u"Pesquisar Forma de Pagamento"_s << u"BOLETO"_s
                                  << u"FORMA_PAGAMENTO"_s << u"desc_Pagamento"_s
                                  << u"select CODIGO, FORMA_PAGAMENTO from cad_forma_pagamento where FORMA_PAGAMENTO like 'BOLETO%'"_s;
    QTest::newRow("responsible employee") << 1 << u"Buscar Funcionário Responsável"_s << u"Luciana"_s
                                          << u"RESPONSAVEL"_s << u"NOME_RESPONSAVEL"_s
                                          << u"select CODIGO, NOME from cad_funcionarios where NOME like 'Luciana%'"_s;
    QTest::newRow("bank") << 2 << u"Pesquisar Bancos"_s << u"SICOOB"_s << u"banco"_s << u"nomeBanco"_s
                          << u"select CODIGO, banco from cad_bancos where banco like '%SICOOB%'"_s;
}

void TestCadastrosJanelas::pickerEscreveCodigoENome()
{
    QFETCH(int, janela);
    QFETCH(QString, botao);
    QFETCH(QString, busca);
    QFETCH(QString, colunaCodigo);
    QFETCH(QString, colunaNome);
    QFETCH(QString, sqlEsperado);
    // Any value other than 0 or 1 creates a TViewContas.
    std::unique_ptr<TViewTemplate> view(janela == 0 ? static_cast<TViewTemplate *>(new TViewCondicaoPagamento())
                                        : janela == 1 ? static_cast<TViewTemplate *>(new TViewPatrimonio())
                                                      : static_cast<TViewTemplate *>(new TViewContas()));
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    // Edits the first existing row.
    AbrirLinha(view.get(), 0);
    Clicar(view.get(), u"acEditar"_s);
    // The bank button sits in the bank area, which is shown only when ckContaBancaria is ticked,
    // so it is ticked first if needed. For the other windows the cast yields null and this step is
    // skipped.
    if (auto *contas = qobject_cast<TViewContas *>(view.get()); contas && !contas->ckContaBancaria->isChecked())
        QTest::mouseClick(contas->ckContaBancaria, Qt::LeftButton, {}, QPoint(6, contas->ckContaBancaria->height() / 2));
    QWidget *pesquisar = BotaoPorHint(view.get(), botao);
    QVERIFY(pesquisar);
    // The bank area grows inside the scrolling edit page once its layout runs.
    QTRY_VERIFY_WITH_TIMEOUT(pesquisar->height() > 0, 5000);
    EscolherNaPesquisa([pesquisar] { QTest::mouseClick(pesquisar, Qt::LeftButton); }, busca);

    // The query result is split on tabs. value() returns an empty string for a missing part, so an
    // empty result fails the comparison instead of crashing.
    const QStringList esperado = Linhas(sqlEsperado).split(u'\t');
    TDataSet &dados = *view->DataSource->DataSet();
    QCOMPARE(dados.FieldByName(colunaCodigo).AsString(), esperado.value(0));
    QCOMPARE(dados.FieldByName(colunaNome).AsString(), esperado.value(1));
    // The code edit is looked up by column name. When Campo finds nothing by that name, edtBanco
    // is used instead.
    QCOMPARE(qobject_cast<QLineEdit *>(view->Campo(colunaCodigo) ? view->Campo(colunaCodigo)
                                                                : view->findChild<QLineEdit *>(u"edtBanco"_s))
                 ->text(),
             esperado.value(0));
    // Cancelling leaves the edited row unsaved.
    Clicar(view.get(), u"acCancelar"_s);
}

// Ticking "Conta Bancária" shows the bank area and makes Banco, Agência, Nº da Conta and Limite da
// Conta required, each reported in turn. No row is written until all four are filled. Unticked,
// none of them is required.
void TestCadastrosJanelas::contaBancaria()
{
    TViewContas janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    Clicar(&janela, u"acNovo"_s);
    // A new account starts unticked, with the bank area hidden.
    QVERIFY(!janela.LayoutContaBancaria->isVisible());
    QCOMPARE(janela.ckContaBancaria->text(), u"Conta Bancária? \"Não\""_s);
    Digitar(janela.Campo(u"edtNomeConta"_s), u"Conta Banco ZQX"_s);
    auto *tipo = qobject_cast<QComboBox *>(janela.Campo(u"cbTipoConta"_s));
    tipo->setCurrentIndex(tipo->findText(u"CORRENTE"_s));
    Digitar(janela.edtSaldoInicial, u"10,00"_s);

    QTest::mouseClick(janela.ckContaBancaria, Qt::LeftButton, {}, QPoint(6, janela.ckContaBancaria->height() / 2));
    QCOMPARE(janela.ckContaBancaria->text(), u"Conta Bancária? \"Sim\""_s);
    QVERIFY(janela.LayoutContaBancaria->isVisible());
    // After ticking, all four bank edits carry Tag 2. With the box unticked, edtAgencia's Tag is
    // 0.
    for (QLineEdit *campo : {janela.edtBanco, janela.edtAgencia, janela.edtNumeroConta, janela.edtLimiteConta})
        QCOMPARE(campo->property("Tag").toInt(), 2);

    // Ticked: every bank field is required, in order.
    Clicar(&janela, u"acSalvar"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList{u"O campo, Banco, precisa ser preenchido!"_s});
    // Waits for the bank area to lay out before its button is clicked.
    QTRY_VERIFY_WITH_TIMEOUT(BotaoPorHint(&janela, u"Pesquisar Bancos"_s)->height() > 0, 5000);
    // Captures by reference and looks up the button inside the click.
    EscolherNaPesquisa([&] { QTest::mouseClick(BotaoPorHint(&janela, u"Pesquisar Bancos"_s), Qt::LeftButton); },
                       u"BRADESCO"_s);
    Clicar(&janela, u"acSalvar"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList{u"O campo, Agência, precisa ser preenchido!"_s});
    Digitar(janela.edtAgencia, u"1234"_s);
    Clicar(&janela, u"acSalvar"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList{u"O campo, Nº da Conta, precisa ser preenchido!"_s});
    Digitar(janela.edtNumeroConta, u"5678-9"_s);
    Clicar(&janela, u"acSalvar"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList{u"O campo, Limite da Conta, precisa ser preenchido!"_s});
    // With the limit still empty, nothing may have been written yet.
    QCOMPARE(Escalar(u"select count(*) from cad_contas where NOME_CONTA = 'Conta Banco ZQX'"_s), u"0"_s);
    Digitar(janela.edtLimiteConta, u"500,00"_s);
    Clicar(&janela, u"acSalvar"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList());
    // The bank name comes from the join on the chosen code. The limit typed as "500,00" must read
    // back as "500.00".
    QCOMPARE(Linhas(u"select c.CONTA_BANCARIA, b.banco, c.AGENCIA, c.NUMERO_CONTA, c.LIMITE from cad_contas c "
                    "join cad_bancos b on b.CODIGO = c.BANCO where c.NOME_CONTA = 'Conta Banco ZQX'"_s),
             u"1\tBANCO BRADESCO S.A.\t1234\t5678-9\t500.00"_s);

    // Unticked, the bank fields are not required.
    Clicar(&janela, u"acNovo"_s);
    Digitar(janela.Campo(u"edtNomeConta"_s), u"Caixa ZQX"_s);
    tipo->setCurrentIndex(tipo->findText(u"CAIXA"_s));
    Digitar(janela.edtSaldoInicial, u"0"_s);
    QVERIFY(!janela.ckContaBancaria->isChecked());
    QCOMPARE(janela.edtAgencia->property("Tag").toInt(), 0);
    Clicar(&janela, u"acSalvar"_s);
    QCOMPARE(Gravador().TirarCorpos(), QStringList());
    // The saved account must record 0 for CONTA_BANCARIA.
    QCOMPARE(Escalar(u"select CONTA_BANCARIA from cad_contas where NOME_CONTA = 'Caixa ZQX'"_s), u"0"_s);
    RecarregarBanco();
}

// Both balance edits must be read-only only while an existing account is being edited. Cancel,
// save and new must each leave them editable again.
void TestCadastrosJanelas::saldosTravadosNaEdicao()
{
    TViewContas janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    AbrirLinha(&janela, 0);
    Clicar(&janela, u"acEditar"_s);
    QVERIFY(janela.edtSaldoInicial->isReadOnly());
    QVERIFY(janela.edtSaldoAtual->isReadOnly());
    Clicar(&janela, u"acCancelar"_s);
    QVERIFY(!janela.edtSaldoInicial->isReadOnly());
    QVERIFY(!janela.edtSaldoAtual->isReadOnly());
    AbrirLinha(&janela, 0);
    Clicar(&janela, u"acEditar"_s);
    QVERIFY(janela.edtSaldoInicial->isReadOnly());
    Clicar(&janela, u"acSalvar"_s);
    QVERIFY(!janela.edtSaldoInicial->isReadOnly());
    Clicar(&janela, u"acNovo"_s);
    QVERIFY(!janela.edtSaldoInicial->isReadOnly());
    QVERIFY(!janela.edtSaldoAtual->isReadOnly());
    Clicar(&janela, u"acCancelar"_s);
}

// Sets account 1 as a bank account and account 2 as not one. It then checks that opening each row,
// after returning with acVoltar, shows or hides that row's bank area. The last two updates restore
// code 1 to no bank account and code 2 to a bank account.
void TestCadastrosJanelas::areaBancariaSegueALinha()
{
    // The first listed account is a bank account.
    Executar(u"update cad_contas set CONTA_BANCARIA = 1, BANCO = 1, AGENCIA = '0001', NUMERO_CONTA = '1-1' "
             "where CODIGO = 1"_s);
    Executar(u"update cad_contas set CONTA_BANCARIA = 0 where CODIGO = 2"_s);
    TViewContas janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    AbrirLinha(&janela, 0);
    QVERIFY(janela.ckContaBancaria->isChecked());
    QVERIFY(janela.LayoutContaBancaria->isVisible());
    QCOMPARE(janela.edtAgencia->text(), u"0001"_s);
    // Saves a picture only when the environment variable names a folder.
    if (const QString pasta = qEnvironmentVariable("QUENLORA_SHOTS_DIR"); !pasta.isEmpty())
        QVERIFY(janela.grab().save(pasta + u"/contas-banco-primeiro.png"_s));
    // Another row, whichever way it is reached, brings its own area.
    Clicar(&janela, u"acVoltar"_s);
    // The second row, code 2, must arrive with the box unticked and the area hidden.
    AbrirLinha(&janela, 1);
    QVERIFY(!janela.ckContaBancaria->isChecked());
    QVERIFY(!janela.LayoutContaBancaria->isVisible());
    Clicar(&janela, u"acVoltar"_s);
    AbrirLinha(&janela, 2);
    // The third row is expected to be a bank account.
    QVERIFY(janela.LayoutContaBancaria->isVisible());
    Executar(u"update cad_contas set CONTA_BANCARIA = 0, BANCO = NULL, AGENCIA = '', NUMERO_CONTA = '' "
             "where CODIGO = 1"_s);
    Executar(u"update cad_contas set CONTA_BANCARIA = 1 where CODIGO = 2"_s);
}

// segue is true when the delete and print actions follow the reloaded row count, and false when
// they keep the state they had at first.
void TestCadastrosJanelas::botoesSeguemRecarga_data()
{
    QTest::addColumn<int>("janela");
    QTest::addColumn<bool>("segue");
    QTest::newRow("considerations follow") << 0 << true;
    QTest::newRow("engineers follow") << 1 << true;
    QTest::newRow("banks keep their first state") << 2 << false;
}

void TestCadastrosJanelas::botoesSeguemRecarga()
{
    QFETCH(int, janela);
    QFETCH(bool, segue);
    std::unique_ptr<TViewTemplate> view(janela == 0 ? static_cast<TViewTemplate *>(new TViewConsideracao())
                                        : janela == 1 ? static_cast<TViewTemplate *>(new TViewEngenheiro())
                                                      : static_cast<TViewTemplate *>(new TViewBancos()));
    // The window is never shown; Search is called directly.
    QVERIFY(view->DataSource->rowCount() > 0);
    QVERIFY(view->acExcluir->isEnabled());
    QVERIFY(view->acImprimir->isEnabled());
    view->edtPesquisa->setText(u"nada assim existe"_s);
    view->Search();
    QCOMPARE(view->DataSource->rowCount(), 0);
    // With segue, an empty result disables both actions; for banks, both stay enabled.
    QCOMPARE(view->acExcluir->isEnabled(), !segue);
    QCOMPARE(view->acImprimir->isEnabled(), !segue);
    view->edtPesquisa->clear();
    view->Search();
    // Clearing the search must enable delete again.
    QVERIFY(view->acExcluir->isEnabled());
}

// Pictures of the account and payment-condition windows for a person to look
// at, when QUENLORA_SHOTS_DIR names a folder.
void TestCadastrosJanelas::fotos()
{
    // Without the folder, QSKIP ends the slot and reports it as skipped.
    const QString pasta = qEnvironmentVariable("QUENLORA_SHOTS_DIR");
    if (pasta.isEmpty())
        QSKIP("QUENLORA_SHOTS_DIR not set");
    TViewContas contas;
    contas.resize(1000, 800);
    contas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&contas));
    // Fixed 200 ms waits give the page time to lay out before each grab.
    QTest::qWait(200);   // let the page lay itself out
    QVERIFY(contas.grab().save(pasta + u"/contas-lista.png"_s));
    AbrirLinha(&contas, 0);
    QTest::qWait(200);
    QVERIFY(contas.grab().save(pasta + u"/contas-edicao.png"_s));
    TViewCondicaoPagamento condicao;
    condicao.resize(1000, 800);
    condicao.show();
    QVERIFY(QTest::qWaitForWindowExposed(&condicao));
    AbrirLinha(&condicao, 0);
    QTest::qWait(200);
    QVERIFY(condicao.grab().save(pasta + u"/condicao-edicao.png"_s));
}

QUENLORA_CLIENT_TEST_MAIN(TestCadastrosJanelas, QApplication)

#include "tst_cadastros_janelas.moc"
