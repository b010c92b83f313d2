#include "model/entities/TModelEntidades.h"

#include "model/access/TModelControleAcesso.h"
#include "model/data/TDataSet.h"
#include "model/data/TField.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Matches the user with login ALogin only while nobody else has it (logins
// compare as the column does, without case).
TBatchStatement LoginUnico(const QString &ALogin)
{
    TBatchStatement guarda(u"UPDATE cad_usuario SET CODIGO = CODIGO WHERE CODIGO = (SELECT unico.CODIGO FROM "
                           "(SELECT MIN(u.CODIGO) CODIGO FROM cad_usuario u WHERE u.USUARIO = :Login "
                           "HAVING COUNT(*) = 1) unico)"_s);
    guarda.Param(u"Login"_s, ALogin);
    guarda.ExpectRows = 1;
    return guarda;
}

QString MensagemLoginRepetido(const QString &ALogin)
{
    return u"Já existe um usuário com o login \""_s + ALogin
        + u"\". Nada foi gravado; escolha outro valor para o campo \"Usuário\"."_s;
}

// A column's value as saved, when the current row was read from the service.
std::optional<QString> Salvo(const TDataSet &ADados, const QString &AColuna)
{
    for (const auto &[nome, valor] : ADados.ValuesAsRead())
        if (nome.compare(AColuna, Qt::CaseInsensitive) == 0)
            return valor.isNull() ? QString() : valor.toVariant().toString();
    return std::nullopt;
}

} // namespace

void TModelEntidadeUsuario::AntesDeGravar()
{
    if (FSQl.State() == TDataSetState::dsEdit || FSQl.State() == TDataSetState::dsInsert)
        FSQl.Post();
    DesagendarAposGravar();
    if (FSQl.ChangeCount() == 0 || FSQl.IsEmpty())
        return;
    const QString login = FSQl.FieldByName(u"USUARIO"_s).AsString();
    const std::optional<QString> loginSalvo = Salvo(FSQl, u"USUARIO"_s);
    if (!login.isEmpty() && (!loginSalvo || loginSalvo->compare(login, Qt::CaseInsensitive) != 0))
        AgendarAposGravar(LoginUnico(login), MensagemLoginRepetido(login));
    const std::optional<QString> statusSalvo = Salvo(FSQl, u"STATUS"_s);
    if (statusSalvo && *statusSalvo != u"0"_s && FSQl.FieldByName(u"STATUS"_s).AsString() == u"0"_s)
        AgendarAposGravar(TModelControleAcesso::GuardaAdministrador(),
                          TModelControleAcesso::MensagemUltimoAdministrador());
}

QList<TBatchStatement> TModelEntidadeUsuario::DeleteStatements()
{
    QList<TBatchStatement> statements = TModelEntidade::DeleteStatements();
    statements.append(TModelControleAcesso::GuardaAdministrador());
    return statements;
}

void TModelEntidadeUsuario::ExcluirAtual()
{
    const QString codigo = QString::number(CodigoAtual());
    try {
        TModelEntidade::ExcluirAtual();
    } catch (const ExceptionQuenlora &) {
        // The batch ends with the check that someone can still manage users;
        // when that is what stopped it, the message says so.
        if (TModelControleAcesso::UltimoAdministrador(codigo))
            Raise(TModelControleAcesso::MensagemUltimoAdministrador());
        throw;
    }
}
