#pragma once

#include <QString>

#include <memory>

// Builder of the free-text prompt:
//   auto input = TUtilsInputMensagem::New();
//   if (input->Titulo(u"Motivo"_s).Descricao(u"Informe o motivo"_s).ShowInput())
//       use(input->GetResposta());
// Each ShowInput creates, shows modally and frees its own TViewInput.
class iUtilsInputMensagem {
public:
    virtual ~iUtilsInputMensagem() = default;
    virtual iUtilsInputMensagem &Titulo(const QString &AValue) = 0;
    virtual iUtilsInputMensagem &Descricao(const QString &AValue) = 0;
    // The text of the last confirmed input, as typed; empty after a cancel.
    [[nodiscard]] virtual QString GetResposta() const = 0;
    // True when the user confirmed a non-blank text.
    virtual bool ShowInput() = 0;
};

class TUtilsInputMensagem final : public iUtilsInputMensagem {
public:
    [[nodiscard]] static std::shared_ptr<iUtilsInputMensagem> New();

    iUtilsInputMensagem &Titulo(const QString &AValue) override;
    iUtilsInputMensagem &Descricao(const QString &AValue) override;
    QString GetResposta() const override;
    bool ShowInput() override;

private:
    TUtilsInputMensagem() = default;

    QString FTitulo;
    QString FDescricao;
    QString FResposta;
};
