/*
 * Declares the utility factory interface and its lazy implementation. The implementation keeps one
 * shared pointer per service, and each stays empty until its getter first runs.
 */
#pragma once

#include "utils/validation/iValidacao.h"

#include <memory>

class iVKMessageDlg;

// A window's utility services, reached through its controller's Utils().
// Each getter creates its object on the first request and returns the same
// one afterwards.
class iUtilsFactory {
public:
    virtual ~iUtilsFactory() = default;
    virtual std::shared_ptr<iValidCPF> ValidCPF() = 0;
    virtual std::shared_ptr<iValidCNPJ> ValidCNPJ() = 0;
    virtual std::shared_ptr<iValidCaracterEspecial> ValidCaracterEspecial() = 0;
    virtual std::shared_ptr<iValidFilds> ValidFields() = 0;
    virtual std::shared_ptr<iVKMessageDlg> VKmessageDlg() = 0;
};

// Only New() creates it, and it is handed out as an iUtilsFactory pointer.
class TUtilsFactory final : public iUtilsFactory {
public:
    [[nodiscard]] static std::shared_ptr<iUtilsFactory> New();
    std::shared_ptr<iValidCPF> ValidCPF() override;
    std::shared_ptr<iValidCNPJ> ValidCNPJ() override;
    std::shared_ptr<iValidCaracterEspecial> ValidCaracterEspecial() override;
    std::shared_ptr<iValidFilds> ValidFields() override;
    std::shared_ptr<iVKMessageDlg> VKmessageDlg() override;

private:
    TUtilsFactory() = default;
    // Each member stays empty until its getter is first called. The factory keeps its own
    // reference, so a service stays alive even after callers drop theirs.
    std::shared_ptr<iValidCPF> FValidCPF;
    std::shared_ptr<iValidCNPJ> FValidCNPJ;
    std::shared_ptr<iValidCaracterEspecial> FValidCaracterEspecial;
    std::shared_ptr<iValidFilds> FValidFields;
    std::shared_ptr<iVKMessageDlg> FVKmessageDlg;
};
