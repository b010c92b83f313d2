#pragma once

#include "core/Money.h"

#include <QString>

// Money as a person types it in Brazil: "1.000" is one thousand, "1.000,50",
// "1000,5", "R$ 1.234,56", blanks around. The decimal separator is the comma
// (at most two decimals, as the money columns keep); the point only groups
// thousands, in groups of three. Every money field of the program reads its
// text through here, so one amount never means two things.
namespace TMoneyInput {

// The largest amount a money column holds (DECIMAL(15,2)).
inline constexpr TMoney Maximo = TMoney::FromRaw(99'999'999'999'999'900LL);   // 9.999.999.999.999,99

enum class TLeitura {
    Valor,        // AValue holds the amount
    Vazio,        // nothing but blanks
    Invalido,     // not an amount as typed in Brazil
    ForaDaFaixa   // an amount no money column holds
};

// Reads AText; AValue is set only for TLeitura::Valor.
[[nodiscard]] TLeitura Ler(const QString &AText, TMoney &AValue);

// Reads AText for the field whose caption is ACampo; blanks read as zero.
// Anything else raises ExceptionQuenloraAviso with MensagemInvalido or
// MensagemFaixa.
[[nodiscard]] TMoney LerCampo(const QString &AText, const QString &ACampo);

// Refusals for amounts that must be above zero, or not below it; both
// raise ExceptionQuenloraAviso naming ACampo. The range of the column is
// checked too, for amounts that were computed rather than typed.
void ExigirPositivo(TMoney AValue, const QString &ACampo);
void ExigirNaoNegativo(TMoney AValue, const QString &ACampo);

[[nodiscard]] QString MensagemInvalido(const QString &ACampo, const QString &ATexto);
[[nodiscard]] QString MensagemFaixa(const QString &ACampo);
[[nodiscard]] QString MensagemPositivo(const QString &ACampo);
[[nodiscard]] QString MensagemNegativo(const QString &ACampo);

// The characters a money field lets the user type (digits, separators,
// the sign, blanks and "R$"); for the field's validator.
[[nodiscard]] QString PadraoDigitacao();

} // namespace TMoneyInput
