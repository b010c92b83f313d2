#pragma once

#include "view/template/TViewTemplate.h"

class QLineEdit;

// The general settings: the single row 1 of "configuracoes" with the texts
// printed on proposals, the revision labels of the quality forms, the
// outgoing e-mail server of "Enviar por e-mail" (its password is typed in
// clear and stored enciphered; an empty box keeps the stored one) and the
// laboratory's signing certificate (a PKCS#12 file, checked with its
// password before it is saved; the password is stored enciphered too). The
// list holds that row only, so the window offers no new row, no delete and
// no print.
class TViewConfiguracaoGerais final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewConfiguracaoGerais", "Quenlora.View.Configuracao.Gerais")
public:
    explicit TViewConfiguracaoGerais(QWidget *AParent = nullptr);

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    void ColetarParametros(IModelEntidade &AEntidade) override;
    void AntesDePostar() override;

public:
    QLineEdit *edtSmtpSenha = nullptr;
    QLineEdit *edtCertificadoSenha = nullptr;
    // Chooses the certificate file (asks for it with a file dialog when
    // AArquivo is empty); it is saved with the row.
    void EscolherCertificado(const QString &AArquivo = QString());
    // Takes the certificate off: PDFs are no longer signed once saved.
    void RemoverCertificado();

private:
    QByteArray FCertificado;          // chosen, not yet saved
    bool FRemoverCertificado = false;
};
