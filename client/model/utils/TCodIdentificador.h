#pragma once

#include <QString>
#include <memory>

// Identifier codes of collection points: 6 characters, digits and upper-case
// letters. Codes are never checked for uniqueness.
class iCodIdentificador {
public:
    virtual ~iCodIdentificador() = default;
    virtual QString GetCodIdentificador() = 0;
};

class TCodIdentificador final : public iCodIdentificador {
public:
    [[nodiscard]] static std::shared_ptr<iCodIdentificador> New();
    // Six picks from "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
    // upper-cased (so letters come out twice as often as digits).
    QString GetCodIdentificador() override;

private:
    TCodIdentificador() = default;
};
