/*
 * Keeps the prompt's title and description and, in ShowInput, builds a TViewInput centred on the
 * active window, runs it modally and copies its answer and result before the stack window is
 * destroyed.
 */
#include "utils/TUtilsInputMensagem.h"

#include "utils/TViewInput.h"

#include <QApplication>

std::shared_ptr<iUtilsInputMensagem> TUtilsInputMensagem::New()
{
    return std::shared_ptr<iUtilsInputMensagem>(new TUtilsInputMensagem());
}

iUtilsInputMensagem &TUtilsInputMensagem::Titulo(const QString &AValue)
{
    FTitulo = AValue;
    return *this;
}

iUtilsInputMensagem &TUtilsInputMensagem::Descricao(const QString &AValue)
{
    FDescricao = AValue;
    return *this;
}

QString TUtilsInputMensagem::GetResposta() const
{
    return FResposta;
}

bool TUtilsInputMensagem::ShowInput()
{
    TViewInput window;
    window.SetTexts(FTitulo, FDescricao);
    window.CentreOn(QApplication::activeWindow());
    window.exec();
    // Read after exec returns; TViewInput leaves the answer empty unless the user confirmed.
    FResposta = window.Resposta();
    return window.Result();
}
