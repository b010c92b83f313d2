/*
 * Shared pieces for the registration windows. TViewCadastroStatus keeps an unbound status check
 * box in step with the current row and writes its value into STATUS just before posting. The free
 * helpers cap a line edit's length, show placeholder text in an empty picker label, and copy CEP
 * or CNPJ look-up results into the current row. LigarStatus needs the check box that FormCreate
 * builds, so it runs after FormCreate. SetStatusEdit changes the box and FStatusEdit together.
 */
#include "view/cadastros/TViewCadastroApoio.h"
#include "model/data/TDataSet.h"
#include "model/entities/IModelEntidade.h"
#include "model/utils/consulta/iModelUtilsConsulta.h"

#include <QLabel>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

using namespace Qt::StringLiterals;

// ------------------------------------------------------------ status box

TViewCadastroStatus::TViewCadastroStatus(QWidget *AParent) : TViewTemplate(AParent) {}

TCampo TViewCadastroStatus::CampoStatus(const QString &ALegenda, const QString &ATexto)
{
    // The name is fixed as ckStatus, because LigarStatus finds the box under that name.
    return {.Legenda = ALegenda, .Tipo = TTipoCampo::Check, .Nome = u"ckStatus"_s, .Texto = ATexto};
}

void TViewCadastroStatus::LigarStatus()
{
    ckStatus = qobject_cast<QCheckBox *>(Campo(u"ckStatus"_s));
    // User clicks go through SetStatusEdit, so the box text and FStatusEdit follow the tick.
    connect(ckStatus, &QCheckBox::toggled, this, [this](bool AChecked) { SetStatusEdit(AChecked); });
    TDataSet &dados = Entidade()->DataSet();
    // Moving to another row or resetting the data set re-reads STATUS, so the box shows the row in
    // view.
    connect(&dados, &TDataSet::currentRowChanged, this, [this] { SetStatusEdit(StatusAtivo(Entidade()->DataSet())); });
    connect(&dados, &TDataSet::wasReset, this, [this] { SetStatusEdit(StatusAtivo(Entidade()->DataSet())); });
    // Sets the starting state from the row that is current now.
    SetStatusEdit(StatusAtivo(dados));
}

QString TViewCadastroStatus::TextoStatus(bool AAtivo) const
{
    return AAtivo ? u"Ativado"_s : u"Desativado"_s;
}

bool TViewCadastroStatus::StatusAtivo(const TDataSet &ADataSet) const
{
    // An inactive or empty data set, or one without a STATUS column, gives no field, and no field
    // counts as active.
    const TField *status = ADataSet.Active() && !ADataSet.IsEmpty() ? ADataSet.FindField(u"STATUS"_s) : nullptr;
    // Only the exact text "0" is inactive; "1", an empty value or any other text counts as active.
    return !status || status->AsString() != u"0"_s;
}

void TViewCadastroStatus::SetStatusEdit(bool AAtivo)
{
    // Until LigarStatus has found the box, or when the window has no such field, this returns and
    // leaves FStatusEdit unchanged.
    if (!ckStatus)
        return;
    ckStatus->setText(TextoStatus(AAtivo));
    ckStatus->setChecked(AAtivo);
    // Stored as the text "1" or "0", the form AntesDePostar writes into STATUS.
    FStatusEdit = AAtivo ? u"1"_s : u"0"_s;
}

void TViewCadastroStatus::AntesDePostar()
{
    // Runs on each post and overwrites STATUS with the box's last value. A row saved without
    // touching the box keeps the status it was shown with.
    Entidade()->DataSet().FieldByName(u"STATUS"_s).SetAsString(FStatusEdit);
}

// ------------------------------------------------------------ helpers

namespace TViewCadastroApoio {

void LimitarTamanho(QWidget *AEdit, int ATamanho)
{
    // Only a QLineEdit gets the validator; other widgets are left alone. The pattern allows 0 to
    // ATamanho characters of any kind, line breaks included, so with ATamanho 18 a 19th character
    // is refused. The validator is parented to the edit, so it is destroyed with the edit.
    if (auto *edit = qobject_cast<QLineEdit *>(AEdit))
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("^.{0,%1}$").arg(ATamanho),
                               QRegularExpression::DotMatchesEverythingOption),
            edit));
}

void TextoSemEscolha(QLabel *ARotulo, TDataSet &ADataSet, const QString &ATexto)
{
    // A null label, for example when the field was not found or is not a QLabel, makes this a
    // no-op.
    if (!ARotulo)
        return;
    // Runs after the binder, which was connected first and writes the name.
    const auto mostrar = [ARotulo, ATexto] {
        // Only an empty label is filled, so a chosen name stays, and the placeholder returns when
        // a row without a name comes in.
        if (ARotulo->text().isEmpty())
            ARotulo->setText(ATexto);
    };
    // The label is the context object, so these connections end when the label is destroyed. Each
    // of the four signals that can change the shown name is followed.
    QObject::connect(&ADataSet, &TDataSet::currentRowChanged, ARotulo, mostrar);
    QObject::connect(&ADataSet, &TDataSet::fieldChanged, ARotulo, mostrar);
    QObject::connect(&ADataSet, &TDataSet::rowChanged, ARotulo, mostrar);
    QObject::connect(&ADataSet, &TDataSet::wasReset, ARotulo, mostrar);
    // Covers the row that is already current when this is called.
    mostrar();
}

namespace {
void Escrever(TDataSet &ADataSet, const QString &AColuna, const QString &AValor)
{
    // Columns the data set lacks are skipped without error, so the same writers serve entities
    // with different column sets.
    if (TField *field = ADataSet.FindField(AColuna))
        field->SetAsString(AValor);
}
} // namespace

void EscreverCEP(TDataSet &ADataSet, const iModelUtilsConsultaCEP &AConsulta, bool AComUF)
{
    Escrever(ADataSet, u"ENDERECO"_s, AConsulta.Rua());
    Escrever(ADataSet, u"BAIRRO"_s, AConsulta.Bairro());
    Escrever(ADataSet, u"CEP"_s, AConsulta.CEP());
    Escrever(ADataSet, u"CIDADE"_s, AConsulta.Cidade());
    // Passing false leaves the row's UF as it was.
    if (AComUF)
        Escrever(ADataSet, u"UF"_s, AConsulta.UF());
    Escrever(ADataSet, u"COMPLEMENTO"_s, AConsulta.Complemento());
}

void EscreverCNPJ(TDataSet &ADataSet, const iModelUtilsConsultaCNPJ &AConsulta, const QString &AColunaEmail)
{
    Escrever(ADataSet, u"RAZAO_SOCIAL"_s, AConsulta.RazaoSocial());
    Escrever(ADataSet, u"NOME_FANTASIA"_s, AConsulta.Fantasia());
    Escrever(ADataSet, u"CELULAR"_s, AConsulta.Telefone());
    // The e-mail column is a parameter (EMAIL by default); every other column name is fixed.
    Escrever(ADataSet, AColunaEmail, AConsulta.Email());
    Escrever(ADataSet, u"ENDERECO"_s, AConsulta.Logradouro());
    Escrever(ADataSet, u"NUMERO"_s, AConsulta.Numero());
    Escrever(ADataSet, u"BAIRRO"_s, AConsulta.Bairro());
    Escrever(ADataSet, u"CEP"_s, AConsulta.CEP());
    Escrever(ADataSet, u"CIDADE"_s, AConsulta.Municipio());
    Escrever(ADataSet, u"UF"_s, AConsulta.UF());
    Escrever(ADataSet, u"COMPLEMENTO"_s, AConsulta.Complemento());
    Escrever(ADataSet, u"CNPJ"_s, AConsulta.CNPJ());
}

} // namespace TViewCadastroApoio
