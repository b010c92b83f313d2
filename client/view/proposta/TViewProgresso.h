#pragma once

#include "model/utils/proposta/iModelProgresso.h"

#include <QPointer>
#include <memory>

class QProgressBar;

// A window's progress bar as a long operation sees it. Every change is handed
// synchronously to the user-interface thread, so a background task may call
// it; a bar that is gone by then is simply left alone. Steps that would not
// move the bar by a visible amount are counted without a hand-over.
class TViewProgresso final : public iModelProgresso {
public:
    [[nodiscard]] static std::shared_ptr<iModelProgresso> New(QProgressBar *ABarra);

    void Iniciar(int AMaximo) override;
    void Avancar() override;
    void Ocultar() override;

private:
    explicit TViewProgresso(QProgressBar *ABarra) : FBarra(ABarra) {}
    QPointer<QProgressBar> FBarra;
    int FMaximo = 0;
    int FValor = 0;
    int FMostrado = 0;
};
