#pragma once

#include <QString>

#include <functional>
#include <memory>

// Small operating-system helpers shared by every layer.
class iQuenloraUtilsGlobal {
public:
    virtual ~iQuenloraUtilsGlobal() = default;
    // The operating-system user running the program (at most 1024
    // characters). Raises "Erro ao obter o usuário do Windows. Erro: ..." when
    // the system cannot tell.
    virtual QString ObterNomeUsuario() = 0;
    // Gives unused heap memory back to the system on a background thread;
    // returns at once. Raises "Erro ao liberar memória. Erro: ..." when the
    // thread cannot be started.
    virtual void LiberarMemoria() = 0;
};

class TQuenloraUtilsGlobal final : public iQuenloraUtilsGlobal {
public:
    [[nodiscard]] static std::shared_ptr<iQuenloraUtilsGlobal> New();

    QString ObterNomeUsuario() override;
    void LiberarMemoria() override;

    // The trim itself, synchronous: returns the heap's free memory to the
    // system where the C library offers it, and does nothing elsewhere.
    static void TrimProcessMemory();

    // The name of the user logged into the program, for logs and the main
    // window. It lives in the local cache, which installs the provider at
    // start-up; without one the name is empty.
    [[nodiscard]] static QString NomeUsuarioSistema();
    static void SetNomeUsuarioSistemaProvider(std::function<QString()> AProvider);

private:
    TQuenloraUtilsGlobal() = default;
};
