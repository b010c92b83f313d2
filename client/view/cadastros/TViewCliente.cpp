/*
 * Client registration window. The constructor declares the client fields, caps the CNPJ edit, adds
 * CEP and CNPJ look-up buttons, formats the document when the user leaves the edit, and registers
 * the "Add Engenheiro" and "Copiar Cliente" actions before FormCreate. The document check has two
 * halves: acNovoExecute and acEditarExecute record the number as it stood before editing in
 * FDocumentoAntes, and AntesDePostar validates and reformats only a number that differs from it.
 * "Add Engenheiro" sends a client event to the engineer page. The copy runs on FControllerThread
 * and reloads the list when it ends.
 */
#include "view/cadastros/TViewCliente.h"
#include "controller/TController.h"
#include "controller/TControllerThread.h"
#include "controller/forms/TControllerFormsByEvents.h"
#include "dialogs/TVKMessageDlg.h"
#include "model/data/TDataSet.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/reports/TModelRelatorio.h"
#include "model/utils/cliente/TModelUtilsClienteFactory.h"
#include "model/utils/consulta/TModelUtilsConsultaCEP.h"
#include "model/utils/consulta/TModelUtilsConsultaCNPJ.h"
#include "utils/validation/EAbort.h"
#include "utils/validation/TUtilsFactory.h"
#include "utils/validation/iValidacao.h"

#include <QLabel>
#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewCliente::TViewCliente(QWidget *AParent) : TViewTemplate(AParent)
{
    setObjectName(u"TViewCliente"_s);
    setWindowTitle(u"Clientes"_s);
    lblTitulo->setText(u"Cadastro de Clientes"_s);
    FParamsPesquisa = {u"CONSULTA"_s};
    SetTextosLista({{.Coluna = u"RAZAO_SOCIAL"_s}, {.Coluna = u"CNPJ"_s}, {.Coluna = u"Contato"_s}});
    CriarCampos({
        {.Legenda = u"Código Interno *"_s, .Coluna = u"COD_INTERNO"_s, .Obrigatorio = true,
         .Hint = u"Código Interno"_s, .Nome = u"edtCodInterno"_s},
        {.Legenda = u"Nome Fantasia"_s, .Coluna = u"NOME_FANTASIA"_s, .Hint = u"Nome Fantasia"_s,
         .Nome = u"edtFantasia"_s},
        {.Legenda = u"Razão Social "_s, .Coluna = u"RAZAO_SOCIAL"_s, .Hint = u"Razão Social"_s,
         .Nome = u"edtRazaoSocial"_s},
        {.Legenda = u"Nome do Cliente *"_s, .Coluna = u"NOME_DO_CLIENTE"_s, .Obrigatorio = true,
         .Hint = u"Nome do Cliente"_s, .Nome = u"edtNomeCliente"_s},
        {.Legenda = u"CNPJ"_s, .Coluna = u"CNPJ"_s, .Hint = u"CNPJ"_s, .Nome = u"edtCnpj"_s, .TamanhoMaximo = 18},
        {.Legenda = u"Insc. Municipal"_s, .Coluna = u"INSCRICAO_MUNICIPAL"_s, .Hint = u"Inscrição Municipal"_s,
         .Nome = u"edtInscricaoMunicipal"_s},
        {.Legenda = u"Insc. Estadual"_s, .Coluna = u"INSCRICAO_ESTADUAL"_s, .Hint = u"Inscrição Estadual"_s,
         .Nome = u"edtInscricaoEstadual"_s},
        {.Legenda = u"Pessoa"_s, .Coluna = u"PESSOA"_s, .Tipo = TTipoCampo::Combo, .Hint = u"Pessoa"_s,
         .Itens = {u"JURÍDICA"_s, u"FÍSICA"_s}, .Nome = u"cbPessoa"_s},
        {.Legenda = u"CEP"_s, .Coluna = u"CEP"_s, .Hint = u"CEP"_s, .Nome = u"edtCep"_s},
        {.Legenda = u"Endereço"_s, .Coluna = u"ENDERECO"_s, .Hint = u"Endereço"_s, .Nome = u"edtEndereco"_s},
        {.Legenda = u"Nº"_s, .Coluna = u"NUMERO"_s, .Hint = u"Nº"_s, .Nome = u"edtNumero"_s},
        {.Legenda = u"Complemento"_s, .Coluna = u"COMPLEMENTO"_s, .Hint = u"Complemento"_s,
         .Nome = u"edtComplemento"_s},
        {.Legenda = u"Bairro"_s, .Coluna = u"BAIRRO"_s, .Hint = u"Bairro"_s, .Nome = u"edtBairro"_s},
        {.Legenda = u"Cidade"_s, .Coluna = u"CIDADE"_s, .Hint = u"Cidade"_s, .Nome = u"edtCidade"_s},
        {.Legenda = u"UF"_s, .Coluna = u"UF"_s, .Hint = u"UF"_s, .Nome = u"edtUF"_s},
        {.Legenda = u"Telefone"_s, .Coluna = u"TELEFONE"_s, .Hint = u"Telefone"_s, .Nome = u"edtTelefone"_s},
        {.Legenda = u"Celular"_s, .Coluna = u"CELULAR"_s, .Hint = u"Celular"_s, .Nome = u"edtCelular"_s},
        {.Legenda = u"E-mail"_s, .Coluna = u"EMAIL"_s, .Hint = u"E-mail"_s, .Nome = u"edtEmail"_s},
        {.Legenda = u"Contato *"_s, .Coluna = u"CONTATO"_s, .Obrigatorio = true, .Hint = u"Contato"_s,
         .Nome = u"edtContato"_s},
    });
    // A CNPJ with its dots, slash and hyphen has 18 characters.
    TViewCadastroApoio::LimitarTamanho(Campo(u"edtCnpj"_s), 18);
    // Each button sits beside its edit, and a click runs the matching look-up.
    recCNPJ = BotaoAoLado(Campo(u"edtCnpj"_s), u"recCNPJ"_s, u"Buscar CNPJ"_s, [this] { recCNPJClick(); });
    recCEP = BotaoAoLado(Campo(u"edtCep"_s), u"recCEP"_s, u"Buscar CEP"_s, [this] { recCEPClick(); });
    // The number shows formatted as soon as the user leaves it.
    auto *cnpj = static_cast<QLineEdit *>(Campo(u"edtCnpj"_s));
    // editingFinished fires when focus leaves or Enter is pressed. setText is called only when the
    // text actually changes, so an already formatted value, or one that cannot be formatted,
    // causes no extra edit.
    connect(cnpj, &QLineEdit::editingFinished, this, [cnpj] {
        const QString formatado = FormatarDocumento(cnpj->text());
        if (formatado != cnpj->text())
            cnpj->setText(formatado);
    });

    // The search box alone filters clients.
    LayoutFiltro->hide();
    lyFiltroData->hide();
    AdicionarAcao(acAdicional1, u"Add Engenheiro"_s, [this] { acAdicional1Execute(); });
    AdicionarAcao(acAdicional3, u"Copiar Cliente"_s, [this] { acAdicional3Execute(); });
    // "Cliente" is the same key the engineer page passes to OuvirPai.
    RegistrarVoltar(u"Cliente"_s);
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewCliente::Entidade()
{
    return FController->Model()->Entidade()->Clientes();
}

void TViewCliente::acAdicional1Execute()
{
    TDataSet &dados = Entidade()->DataSet();
    // With no client on the list there is nothing to send.
    if (dados.IsEmpty())
        return;
    // The event system is taken for the main tab control, and GetViewCliente hands it this window.
    auto eventos = FController->Events(TabControlMain);
    eventos->GetViewCliente(this);
    // Sends the current client's name and CODIGO. The engineer page turns them into its title and
    // its IDCliente parameter.
    eventos->GetEvent()
        ->EventCliente()
        ->NomeCliente(dados.FieldByName(u"NOME_DO_CLIENTE"_s).AsString())
        .CodigoCliente(dados.FieldByName(u"CODIGO"_s).AsInteger())
        .NotifyCliente();
}

void TViewCliente::acAdicional3Execute()
{
    TDataSet &dados = Entidade()->DataSet();
    if (dados.IsEmpty())
        return;
    // The code is read here, before the task starts, and captured by value, so the background work
    // never touches the data set.
    const QString codigo = dados.FieldByName(u"CODIGO"_s).AsString();
    auto tarefa = FControllerThread;
    tarefa->Mesage(u"Salvar como Cliente."_s)
        .OnFinalyProc([this, tarefa] {
            // The success message appears only when the thread reports no error. Search runs in
            // either case, so the list reflects whatever was saved.
            if (!tarefa->GetErroThread())
                TVKMessageDlg::New()
                    ->MsgTitle(u"Salvar como"_s)
                    .MsgQuestion(QString())
                    .MsgBody(u"Cliente copiado com sucesso!"_s)
                    .MsgIcon(TiLike)
                    .MsgType(TyOK)
                    .DisplayMessage();
            Search();
        })
        .Thread([codigo] {
            // The operation and its query are made on the task's own thread.
            TModelUtilsClienteFactory::New()->SalvarComo()->IdClientePesquisa(codigo).SalvarComo();
        });
}

void TViewCliente::recCEPClick()
{
    auto consulta = TModelUtilsConsultaCEP::New();
    // The typed text goes to the look-up as it is. EscreverCEP then writes the results into the
    // row being edited, UF included.
    consulta->Buscar(static_cast<QLineEdit *>(Campo(u"edtCep"_s))->text());
    TViewCadastroApoio::EscreverCEP(Entidade()->DataSet(), *consulta);
}

void TViewCliente::recCNPJClick()
{
    auto consulta = TModelUtilsConsultaCNPJ::New();
    // Same flow for CNPJ; the e-mail goes into the EMAIL column.
    consulta->Buscar(static_cast<QLineEdit *>(Campo(u"edtCnpj"_s))->text());
    TViewCadastroApoio::EscreverCNPJ(Entidade()->DataSet(), *consulta);
}

void TViewCliente::acImprimirExecute()
{
    TDataSet &dados = Entidade()->DataSet();
    // With an empty list nothing is printed. Otherwise the report is limited to the current client
    // by its CODIGO.
    if (dados.IsEmpty())
        return;
    TModelRelatoriosFactory::New()
        ->RelatorioCadClientes()
        ->Params(u"Codigo"_s, dados.FieldByName(u"CODIGO"_s).AsString())
        .ShowReport();
}

void TViewCliente::acNovoExecute()
{
    // A new row has no previous number, so any number typed is checked.
    FDocumentoAntes.clear();
    TViewTemplate::acNovoExecute();
}

void TViewCliente::acEditarExecute()
{
    TDataSet &dados = Entidade()->DataSet();
    // Kept trimmed because AntesDePostar compares the trimmed value. It is cleared when the list
    // is empty.
    FDocumentoAntes = dados.IsEmpty() ? QString() : dados.FieldByName(u"CNPJ"_s).AsString().trimmed();
    TViewTemplate::acEditarExecute();
}

QString TViewCliente::FormatarDocumento(const QString &AValor)
{
    // Non-digits are dropped first, so "12.345.678/0001-90" and "12345678000190" both give 14
    // digits and the same result.
    QString digitos;
    for (const QChar c : AValor)
        if (c.isDigit())
            digitos.append(c);
    // With 14 digits, 12345678000190 becomes 12.345.678/0001-90.
    if (digitos.size() == 14)
        return u"%1.%2.%3/%4-%5"_s.arg(digitos.mid(0, 2), digitos.mid(2, 3), digitos.mid(5, 3), digitos.mid(8, 4),
                                      digitos.mid(12, 2));
    // With 11 digits, 12345678901 becomes 123.456.789-01.
    if (digitos.size() == 11)
        return u"%1.%2.%3-%4"_s.arg(digitos.mid(0, 3), digitos.mid(3, 3), digitos.mid(6, 3), digitos.mid(9, 2));
    // Any other digit count returns the input untouched, for example a partly typed "1234" or an
    // empty text.
    return AValor;
}

void TViewCliente::AntesDePostar()
{
    TDataSet &dados = Entidade()->DataSet();
    const QString numero = dados.FieldByName(u"CNPJ"_s).AsString().trimmed();
    // An empty number is accepted. A number equal to the one recorded when editing began passes
    // without a check.
    if (numero.isEmpty() || numero == FDocumentoAntes)
        return;
    QString digitos;
    for (const QChar c : numero)
        if (c.isDigit())
            digitos.append(c);
    bool valido = false;
    auto utilidades = FController->Utils();
    // The digit count picks the check: 14 digits for CNPJ, 11 for CPF. Any other count leaves
    // valido false.
    if (digitos.size() == 14)
        valido = utilidades->ValidCNPJ()->IsValidCNPJ(digitos);
    else if (digitos.size() == 11)
        valido = utilidades->ValidCPF()->IsValidCPF(digitos);
    if (!valido) {
        TVKMessageDlg::New()
            ->MsgTitle(u"Clientes"_s)
            .MsgQuestion(u"CNPJ/CPF inválido."_s)
            .MsgBody(u"O número "_s + numero
                     + u" não é um CNPJ (14 dígitos) nem um CPF (11 dígitos) válido. Verifique e tente novamente."_s)
            .MsgIcon(TiAttention)
            .MsgType(TyOK)
            .DisplayMessage();
        // Focus goes back to the number so the user can correct it.
        if (QWidget *campo = Campo(u"edtCnpj"_s))
            campo->setFocus();
        // Throwing EAbort leaves AntesDePostar before the write below and stops the save that
        // called it.
        throw EAbort();
    }
    // The stored value is always the formatted digits: "12345678000190" as typed is saved as
    // "12.345.678/0001-90".
    dados.FieldByName(u"CNPJ"_s).SetAsString(FormatarDocumento(digitos));
}
