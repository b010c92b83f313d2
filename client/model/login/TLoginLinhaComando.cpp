/*
 * Signs the command line in from its arguments: Entrar takes the login options out of the argument
 * list, reads the password from the terminal or from a private file, and opens a session through
 * TModelSessao. Sair later ends that session. The flag gEntrou links the two, so Sair closes only
 * a session that Entrar opened, not one that was already at hand.
 */
#include "model/login/TLoginLinhaComando.h"

#include "core/ExceptionQuenlora.h"
#include "model/connection/TModelSessao.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

bool gEntrou = false;

QString LerDoTerminal()
{
    const bool terminal = isatty(STDIN_FILENO);
    termios antes{};
    if (terminal) {
        std::fputs("Senha: ", stderr);
        std::fflush(stderr);
        // Echo is switched off only for this read, and the saved settings are put back afterwards.
        // TCSAFLUSH drops anything typed before the prompt. When standard input is not a terminal,
        // the line is read with no prompt.
        tcgetattr(STDIN_FILENO, &antes);
        termios sem = antes;
        sem.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &sem);
    }
    QTextStream in(stdin);
    const QString linha = in.readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
        // The Enter key was not echoed, so the newline is written here to keep later output on its
        // own line.
        std::fputs("\n", stderr);
    }
    return linha;
}

// The password file's first line, when only its owner (this user) can
// read or write it.
QString LerDoArquivo(const QString &ACaminho, QString *AErro)
{
    struct stat info {};
    const QByteArray caminho = QFile::encodeName(ACaminho);
    if (::stat(caminho.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        *AErro = QStringLiteral("Arquivo de senha não encontrado: %1").arg(ACaminho);
        return {};
    }
    // getuid is the real user, so a file owned by anyone else fails. Any group or other permission
    // bit also fails: mode 0640 is refused and 0600 passes.
    if (info.st_uid != ::getuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        *AErro = QStringLiteral("O arquivo de senha %1 precisa ser seu e legível só por você (chmod 600).").arg(ACaminho);
        return {};
    }
    QFile f(ACaminho);
    if (!f.open(QIODevice::ReadOnly)) {
        *AErro = QStringLiteral("Não foi possível ler o arquivo de senha %1.").arg(ACaminho);
        return {};
    }
    QString linha = QString::fromUtf8(f.readLine());
    // Strips both LF and CR, so a file saved with CRLF line ends gives the same password.
    while (linha.endsWith(u'\n') || linha.endsWith(u'\r'))
        linha.chop(1);
    return linha;
}

} // namespace

QString TLoginLinhaComando::Entrar(QStringList &AArgs, bool *AUso)
{
    *AUso = false;
    QString usuario;
    QString arquivo;
    bool comUsuario = false;
    bool comArquivo = false;
    // Index 0 is the program name. A matched option and its value are removed without advancing i,
    // so the next argument slides into place: prog --user ana --report becomes prog --report. A
    // repeated option keeps its last value, and a value that looks like an option is still taken
    // as the value.
    for (int i = 1; i < AArgs.size();) {
        const QString arg = AArgs.at(i);
        if (arg == u"--user" || arg == u"--password-file") {
            if (i + 1 >= AArgs.size()) {
                *AUso = true;
                return QStringLiteral("%1 precisa de um valor.").arg(arg);
            }
            (arg == u"--user" ? usuario : arquivo) = AArgs.at(i + 1);
            (arg == u"--user" ? comUsuario : comArquivo) = true;
            AArgs.remove(i, 2);
        } else if (arg == u"--password") {
            *AUso = true;
            return QStringLiteral("A senha não pode ser dada na linha de comando: use --password-file ou digite-a.");
        } else {
            ++i;
        }
    }
    if (comArquivo && !comUsuario) {
        *AUso = true;
        return QStringLiteral("--password-file precisa de --user.");
    }
    if (!comUsuario) {
        if (!TModelSessao::Token().isEmpty())
            return {};
        *AUso = true;
        return QStringLiteral("Informe o usuário: --user NOME (a senha é pedida no terminal, ou --password-file ARQUIVO).");
    }
    QString erro;
    // LerDoTerminal never sets erro, so only the file path can stop here.
    const QString senha = comArquivo ? LerDoArquivo(arquivo, &erro) : LerDoTerminal();
    if (!erro.isEmpty())
        return erro;
    try {
        const TModelSessao::TEntrada entrada = TModelSessao::Entrar(usuario, senha);
        if (entrada.Resultado != TModelSessao::TResultado::Entrou)
            return entrada.Mensagem;
    } catch (const ExceptionQuenlora &e) {
        return e.Mensagem().isEmpty() ? e.Message() : e.Mensagem();
    }
    // Set only after this function signed in, so a run that reused an existing session leaves Sair
    // with nothing to end.
    gEntrou = true;
    return {};
}

void TLoginLinhaComando::Sair()
{
    if (gEntrou)
        TModelSessao::Sair();
    gEntrou = false;
}
