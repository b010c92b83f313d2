#pragma once

#include "view/cadastros/TViewCadastroApoio.h"

class iEventCliente;

// The engineers of one client, a page of the client window. It shows the
// client of the last client event it received; "Voltar" returns to the
// client list.
class TViewClientesEngenheiro final : public TViewTemplateFilho {
    Q_OBJECT
    QUENLORA_UNIT("TViewClientesEngenheiro", "Quenlora.View.Cliente.Engenheiro")
public:
    explicit TViewClientesEngenheiro(QWidget *AParent = nullptr);

    [[nodiscard]] QString Codigo() const { return ParametroPai(QStringLiteral("IDCliente")); }

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
};
