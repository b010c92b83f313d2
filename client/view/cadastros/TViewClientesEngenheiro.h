#pragma once

#include "view/cadastros/TViewCadastroApoio.h"

class iEventCliente;

// The engineers of one client, a page of the client window. It shows the
// client of the last client event it received; "Voltar" returns to the
// client list.
class TViewClientesEngenheiro final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewClientesEngenheiro", "Quenlora.View.Cliente.Engenheiro")
public:
    explicit TViewClientesEngenheiro(QWidget *AParent = nullptr);
    ~TViewClientesEngenheiro() override;

    // The client event: remember the client, retitle, list its engineers.
    void OnEventCliente(const std::shared_ptr<iEventCliente> &AEvent);
    [[nodiscard]] QString Codigo() const { return FCodigo; }

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    void ColetarParametros(IModelEntidade &AEntidade) override;
    void AntesDePostar() override;
    void AoPesquisar(const QString &AColuna) override;

private:
    QString FCodigo;
};
