/*
 * Edits the single configuration row, code 1, through TViewTemplate's bound fields, and adds three
 * inputs that are not bound to a column: the SMTP password, the certificate file and the
 * certificate password. EscolherCertificado and RemoverCertificado only stage a change in
 * FCertificado or FRemoverCertificado and put the view into edit mode. AntesDePostar, which runs
 * before the row is posted, turns the staged state and the typed passwords into column values:
 * enciphered passwords, the file in Base64 and the certificate's description. ColetarParametros
 * pins the listed row to code 1.
 */
#include "view/config/TViewConfiguracaoGerais.h"

#include "controller/TController.h"
#include "model/entities/IModelEntidade.h"
#include "model/factory/TModelEntidadeFactory.h"
#include "model/factory/TModelFactory.h"
#include "model/config/TModelCertificado.h"
#include "model/config/TModelCriptografia.h"
#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "view/config/TDialogResponsaveis.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

TViewConfiguracaoGerais::TViewConfiguracaoGerais(QWidget *AParent)
    : TViewTemplate(AParent)
{
    setObjectName(u"TViewConfiguracaoGerais"_s);
    setWindowTitle(u"Configurações Gerais do Sistema"_s);
    lblTitulo->setText(u"Configurações Gerais do Sistema"_s);
    // The list line shows the company and, with a prefix, the proposal e-mail.
    SetTextosLista({{.Coluna = u"EMPRESA"_s}, {.Coluna = u"PROPOSTA_EMAIL"_s, .Prefixo = u"E-mail: "_s}});
    // Each entry binds a control to a column of the configuration row. TamanhoMaximo 5 on the port
    // fits the largest port, 65535.
    CriarCampos({
        {.Legenda = u"Proposta - Telefone"_s, .Coluna = u"PROPOSTA_TELEFONE"_s, .Nome = u"edtPropostaTelefone"_s},
        {.Legenda = u"Proposta - E-mail"_s, .Coluna = u"PROPOSTA_EMAIL"_s, .Nome = u"edtPropostaEmail"_s},
        {.Legenda = u"Proposta - Cidade"_s, .Coluna = u"PROPOSTA_CIDADE"_s, .Nome = u"edtPropostaCidade"_s},
        {.Legenda = u"Solicitação - Declaração"_s, .Coluna = u"SOLICITACAO_DECLARACAO"_s,
         .Tipo = TTipoCampo::Memo, .Nome = u"mmSolicitacaoDeclaracao"_s},
        {.Legenda = u"Revisão - FO-47 "_s, .Coluna = u"FO_047"_s, .Nome = u"edtFO047"_s},
        {.Legenda = u"Revisão - FO-47 Assinatura"_s, .Coluna = u"FO_047_ASSINATURTA"_s, .Nome = u"edtFO047Assinatura"_s},
        {.Legenda = u"Revisão - FO-47 Valor Ponto"_s, .Coluna = u"FO_047_VALOR_PONTO"_s, .Nome = u"edtFO047ValorPonto"_s},
        {.Legenda = u"Revisão - FO-47 Valor Total"_s, .Coluna = u"FO_047_VALOR_TOTAL"_s, .Nome = u"edtFO047ValorTotal"_s},
        {.Legenda = u"Revisão - FO-47 Valor Un."_s, .Coluna = u"FO_047_VALOR_UNITARIO"_s, .Nome = u"edtFO047ValorUnitario"_s},
        {.Legenda = u"Revisão - FO-49"_s, .Coluna = u"FO_049_REV"_s, .Nome = u"edtFO049"_s},
        {.Legenda = u"Revisão - FO-49A"_s, .Coluna = u"FO_049_A_REV"_s, .Nome = u"edtFO049A"_s},
        {.Legenda = u"Revisão - FO005"_s, .Coluna = u"FO_005_REV"_s, .Nome = u"edtFO005"_s},
        {.Legenda = u"Revisão - FO102A"_s, .Coluna = u"FO_102A_REV"_s, .Nome = u"edtFO102A"_s},
        {.Legenda = u"Revisão - FO102B"_s, .Coluna = u"FO_102B_REV"_s, .Nome = u"edtFO102B"_s},
        {.Legenda = u"Revisão - FO102C"_s, .Coluna = u"FO_102C_REV"_s, .Nome = u"edtFO102C"_s},
        {.Legenda = u"Revisão - FO102D"_s, .Coluna = u"FO_102D_REV"_s, .Nome = u"edtFO102D"_s},
        {.Legenda = u"Revisão - FO-49 Declaração"_s, .Coluna = u"FO_049_DECLARACAO_REV"_s, .Nome = u"edtFO049Declaracao"_s},
        {.Legenda = u"Revisão - FO-49 Incerteza"_s, .Coluna = u"FO_049_INCERTEZA_REV"_s, .Nome = u"edtFO049Incerteza"_s},
        {.Legenda = u"Empresa"_s, .Coluna = u"EMPRESA"_s, .Nome = u"edtEmpresa"_s, .Largura = 0},
        {.Legenda = u"E-mail - Servidor SMTP"_s, .Coluna = u"SMTP_HOST"_s, .Nome = u"edtSmtpHost"_s},
        {.Legenda = u"E-mail - Porta"_s, .Coluna = u"SMTP_PORTA"_s, .Nome = u"edtSmtpPorta"_s, .TamanhoMaximo = 5},
        {.Legenda = u"E-mail - Segurança"_s, .Coluna = u"SMTP_SEGURANCA"_s, .Tipo = TTipoCampo::Combo,
         .Itens = {u"STARTTLS"_s, u"TLS"_s, u"NENHUMA"_s}, .Nome = u"cbSmtpSeguranca"_s},
        {.Legenda = u"E-mail - Usuário"_s, .Coluna = u"SMTP_USUARIO"_s, .Nome = u"edtSmtpUsuario"_s},
        {.Legenda = u"E-mail - Remetente"_s, .Coluna = u"SMTP_REMETENTE"_s, .Nome = u"edtSmtpRemetente"_s},
    });
    // Not bound: the column holds the enciphered password, the box the one
    // the user types.
    edtSmtpSenha = qobject_cast<QLineEdit *>(
        CriarCampo({.Legenda = u"E-mail - Senha"_s, .Nome = u"edtSmtpSenha"_s}));
    // CriarCampo returns a QWidget, and the cast can yield null, so every use of the box is
    // checked.
    if (edtSmtpSenha) {
        edtSmtpSenha->setEchoMode(QLineEdit::Password);
        edtSmtpSenha->setPlaceholderText(u"(deixe em branco para manter a senha gravada)"_s);
    }
    // The certificate's file and password are not bound either: the file
    // is read from disk and checked with the password when saved.
    QWidget *certificado = CriarCampo({.Legenda = u"Certificado digital (assinatura dos PDFs)"_s,
                                       .Coluna = u"CERTIFICADO_NOME"_s, .Tipo = TTipoCampo::Rotulo,
                                       .Nome = u"lblCertificadoNome"_s, .Texto = u"(nenhum: PDFs sem assinatura)"_s});
    // The "Escolher..." button is attached only when the label field was created.
    if (certificado)
        BotaoAoLado(certificado, u"btnEscolherCertificado"_s, u"Escolher..."_s, [this] { EscolherCertificado(); });
    edtCertificadoSenha = qobject_cast<QLineEdit *>(
        CriarCampo({.Legenda = u"Certificado digital - Senha"_s, .Nome = u"edtCertificadoSenha"_s}));
    if (edtCertificadoSenha) {
        edtCertificadoSenha->setEchoMode(QLineEdit::Password);
        edtCertificadoSenha->setPlaceholderText(u"(só ao escolher um certificado)"_s);
        BotaoAoLado(edtCertificadoSenha, u"btnRemoverCertificado"_s, u"Remover certificado"_s,
                    [this] { RemoverCertificado(); });
    }
    // The dialog reads and saves the responsibles by itself. It does not depend on this row's edit
    // state or on Salvar.
    AdicionarAcao(new QAction(this), u"Responsáveis pelos formulários"_s,
                  [this] { TDialogResponsaveis::Executar(this); });
    // Only row 1 is ever listed: a new row would never be seen again.
    for (QToolButton *button : {btnNovo, btnExcluir, btnImprimir})
        button->hide();
    // The search text plays no part in finding that row.
    edtPesquisa->hide();
    // The search action may also appear as a tool button, so every tool button whose default
    // action is acPesquisar is hidden.
    for (QToolButton *button : findChildren<QToolButton *>())
        if (button->defaultAction() == acPesquisar)
            button->hide();
    // Called last, once every field, button and action it may touch exists.
    FormCreate();
}

std::shared_ptr<IModelEntidade> TViewConfiguracaoGerais::Entidade()
{
    return FController->Model()->Entidade()->Configuracao();
}

void TViewConfiguracaoGerais::EscolherCertificado(const QString &AArquivo)
{
    QString arquivo = AArquivo;
    // An empty argument opens the file dialog. Cancelling it returns an empty name, and the method
    // then returns with nothing staged.
    if (arquivo.isEmpty())
        arquivo = QFileDialog::getOpenFileName(this, u"Certificado digital"_s, QString(),
                                               u"Certificados digitais (*.pfx *.p12);;Todos os arquivos (*)"_s);
    if (arquivo.isEmpty())
        return;
    QFile file(arquivo);
    // The read fails before edit mode is entered or any state changes, so a bad path leaves the
    // view as it was.
    if (!file.open(QIODevice::ReadOnly))
        QUENLORA_RAISE(u"Não foi possível ler o certificado digital \"%1\"."_s.arg(QDir::toNativeSeparators(arquivo)));
    // Enters edit mode so that the staged file is posted by the next save.
    if (FTStateTabela == TSNone)
        acEditarExecute();
    FCertificado = file.readAll();
    // Choosing a file cancels a removal that is still pending.
    FRemoverCertificado = false;
    if (auto *rotulo = findChild<QLabel *>(u"lblCertificadoNome"_s))
        rotulo->setText(u"%1 (informe a senha e salve)"_s.arg(QFileInfo(arquivo).fileName()));
    if (edtCertificadoSenha)
        edtCertificadoSenha->setFocus();
}

void TViewConfiguracaoGerais::RemoverCertificado()
{
    if (FTStateTabela == TSNone)
        acEditarExecute();
    // Drops any file staged earlier, so that the removal applies rather than a new certificate.
    FCertificado.clear();
    FRemoverCertificado = true;
    if (auto *rotulo = findChild<QLabel *>(u"lblCertificadoNome"_s))
        rotulo->setText(u"(será removido ao salvar: PDFs sem assinatura)"_s);
}

void TViewConfiguracaoGerais::AntesDePostar()
{
    TDataSet &dados = Entidade()->DataSet();
    // An empty box leaves SMTP_SENHA as stored. The box is cleared once the text is enciphered, so
    // the clear text does not stay on screen.
    if (edtSmtpSenha && !edtSmtpSenha->text().isEmpty()) {
        dados.FieldByName(u"SMTP_SENHA"_s).SetAsString(TModelCriptografia::New()->Cryptography(edtSmtpSenha->text()));
        edtSmtpSenha->clear();
    }
    // A removal takes precedence and returns before any certificate check. The flag is reset so
    // that a later post does not blank the columns again.
    if (FRemoverCertificado) {
        for (const QString &coluna : {u"CERTIFICADO_PFX"_s, u"CERTIFICADO_SENHA"_s, u"CERTIFICADO_NOME"_s})
            dados.FieldByName(coluna).SetAsString(QString());
        FRemoverCertificado = false;
        return;
    }
    // With no file chosen, the certificate columns stay as they are, even if a password was typed.
    if (FCertificado.isEmpty())
        return;
    // Checked now, so that a wrong password is refused here and not at the
    // first signed export.
    const QString senha = edtCertificadoSenha ? edtCertificadoSenha->text() : QString();
    // Ler runs before any certificate column is written. If it raises, the row keeps its old
    // certificate and FCertificado keeps the file, so the user can retry with another password.
    const TCertificadoInfo info = TModelCertificado::Ler(FCertificado, senha);
    // The binary file is stored as Base64 text, which is pure ASCII, so fromLatin1 converts it
    // without loss.
    dados.FieldByName(u"CERTIFICADO_PFX"_s).SetAsString(QString::fromLatin1(FCertificado.toBase64()));
    dados.FieldByName(u"CERTIFICADO_SENHA"_s).SetAsString(TModelCriptografia::New()->Cryptography(senha));
    dados.FieldByName(u"CERTIFICADO_NOME"_s).SetAsString(info.Descricao());
    // The staged file is released once it is written, so a later save that involves no new file
    // skips the check.
    FCertificado.clear();
    if (edtCertificadoSenha)
        edtCertificadoSenha->clear();
}

void TViewConfiguracaoGerais::ColetarParametros(IModelEntidade &AEntidade)
{
    // The only filter is CODIGO = 1, which is the row read and written.
    AEntidade.Params(u"CODIGO"_s, u"1"_s);
}
