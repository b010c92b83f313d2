#pragma once

#include "utils/validation/iValidacao.h"

class iVKMessageDlg;

class TValidFilds final : public iValidFilds {
public:
    [[nodiscard]] static std::shared_ptr<iValidFilds> New();
    iValidFilds &CheckFilds(QWidget *aParent) override;

    // True when AControl is a required control (its "Tag" property is 2)
    // whose value is empty by the rules of its kind.
    [[nodiscard]] static bool Vazio(const QWidget *AControl);
    // The name of a control in the message: its "Hint" property, or its tool tip.
    [[nodiscard]] static QString Hint(const QWidget *AControl);

private:
    TValidFilds();
    std::shared_ptr<iVKMessageDlg> FMensagem;
};
