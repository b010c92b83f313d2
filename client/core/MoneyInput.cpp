/*
 * Parses Brazilian-style money text by hand into TMoney and turns each failure into an
 * ExceptionQuenloraAviso naming the field. Ler only classifies the text, LerCampo maps that class
 * to a value or a refusal, and the Exigir checks apply range rules to values already in hand. The
 * message builders are shared so each field words the same refusal alike.
 */
#include "core/MoneyInput.h"

#include "core/ExceptionQuenlora.h"
#include "core/ExceptionQuenloraAviso.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace TMoneyInput {

TLeitura Ler(const QString &AText, TMoney &AValue)
{
    QString texto = AText.trimmed();
    if (texto.isEmpty())
        return TLeitura::Vazio;
    bool negativo = false;
    // A minus is taken before or after "R$" ("-R$ 5", "R$ -5") but only once, so "--5" leaves a
    // '-' that the digit check refuses.
    if (texto.startsWith(u'-')) {
        negativo = true;
        texto = texto.mid(1).trimmed();
    }
    if (texto.startsWith(u"R$"_s))
        texto = texto.mid(2).trimmed();
    if (!negativo && texto.startsWith(u'-')) {
        negativo = true;
        texto = texto.mid(1).trimmed();
    }
    if (texto.isEmpty())
        return TLeitura::Invalido;

    const qsizetype virgula = texto.indexOf(u',');
    if (virgula >= 0 && texto.indexOf(u',', virgula + 1) >= 0)
        return TLeitura::Invalido;
    const QString inteira = virgula >= 0 ? texto.left(virgula) : texto;
    const QString decimais = virgula >= 0 ? texto.mid(virgula + 1) : QString();
    // "5," and "5,123" are refused; one or two decimals only.
    if (virgula >= 0 && (decimais.isEmpty() || decimais.size() > 2))
        return TLeitura::Invalido;
    for (const QChar c : decimais)
        if (c < u'0' || c > u'9')
            return TLeitura::Invalido;

    // The whole part: plain digits, or groups of three after the first.
    QString digitos;
    if (inteira.contains(u'.')) {
        const QStringList grupos = inteira.split(u'.');
        for (qsizetype i = 0; i < grupos.size(); ++i) {
            const QString &g = grupos.at(i);
            // The first group has one to three digits and each later one exactly three: "12.345"
            // passes, "1.23" and ".5" fail.
            if (g.isEmpty() || g.size() > 3 || (i > 0 && g.size() != 3))
                return TLeitura::Invalido;
            digitos += g;
        }
    } else {
        digitos = inteira;
    }
    // ",5" passes with an empty whole part, reading as 0,50.
    if (digitos.isEmpty() && decimais.isEmpty())
        return TLeitura::Invalido;
    for (const QChar c : std::as_const(digitos))
        if (c < u'0' || c > u'9')
            return TLeitura::Invalido;

    // Leading zeros do not make an amount bigger; the rest must fit the
    // column's thirteen whole digits.
    qsizetype inicio = 0;
    // At least one digit is kept, so "000" still reads as zero.
    while (inicio < digitos.size() - 1 && digitos.at(inicio) == u'0')
        ++inicio;
    // Thirteen digits with at most ",99" can never exceed Maximo.
    if (digitos.size() - inicio > 13)
        return TLeitura::ForaDaFaixa;
    const qint64 reais = digitos.isEmpty() ? 0 : digitos.mid(inicio).toLongLong();
    // Padding makes one decimal tenths: "1000,5" gives 50 centavos, raw 10005000.
    const qint64 centavos = decimais.isEmpty() ? 0 : decimais.leftJustified(2, u'0').toLongLong();
    const qint64 bruto = reais * TMoney::Scale + centavos * (TMoney::Scale / 100);
    AValue = TMoney::FromRaw(negativo ? -bruto : bruto);
    return TLeitura::Valor;
}

TMoney LerCampo(const QString &AText, const QString &ACampo)
{
    TMoney valor;
    switch (Ler(AText, valor)) {
    case TLeitura::Valor:
        return valor;
    case TLeitura::Vazio:
        return {};
    case TLeitura::Invalido:
        throw ExceptionQuenloraAviso(MensagemInvalido(ACampo, AText.trimmed()));
    case TLeitura::ForaDaFaixa:
        // Falls through to the range refusal after the switch.
        break;
    }
    throw ExceptionQuenloraAviso(MensagemFaixa(ACampo));
}

void ExigirPositivo(TMoney AValue, const QString &ACampo)
{
    // Zero is refused along with negatives.
    if (AValue <= TMoney())
        throw ExceptionQuenloraAviso(MensagemPositivo(ACampo));
    if (AValue > Maximo)
        throw ExceptionQuenloraAviso(MensagemFaixa(ACampo));
}

void ExigirNaoNegativo(TMoney AValue, const QString &ACampo)
{
    if (AValue < TMoney())
        throw ExceptionQuenloraAviso(MensagemNegativo(ACampo));
    if (AValue > Maximo)
        throw ExceptionQuenloraAviso(MensagemFaixa(ACampo));
}

QString MensagemInvalido(const QString &ACampo, const QString &ATexto)
{
    return u"O campo, %1, não contém um valor válido: \"%2\". Digite o valor como 1.234,56."_s.arg(ACampo, ATexto);
}

QString MensagemFaixa(const QString &ACampo)
{
    return u"O campo, %1, aceita no máximo R$ 9.999.999.999.999,99."_s.arg(ACampo);
}

QString MensagemPositivo(const QString &ACampo)
{
    return u"O campo, %1, precisa ser maior que zero."_s.arg(ACampo);
}

QString MensagemNegativo(const QString &ACampo)
{
    return u"O campo, %1, não pode ser negativo."_s.arg(ACampo);
}

QString PadraoDigitacao()
{
    // A regular expression character class: it limits the characters only, and Ler still checks
    // their order.
    return u"[-0-9.,R$ ]*"_s;
}

} // namespace TMoneyInput
