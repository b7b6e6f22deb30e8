#pragma once

#include "app/mainwindow/ColorDialog.h"

class FrmDialog;

// The colour dialog of the hidden dialog window's common dialog: it starts
// with the colour given and leaves the choice in the control, as every
// user of the one control expects.
class CommonColorDialog : public ColorDialog {
public:
    explicit CommonColorDialog(FrmDialog& dialog)
        : dialog_(dialog)
    {
    }
    std::optional<uint32_t> ChooseColor(platform::forms::Form& over, uint32_t start) override;

private:
    FrmDialog& dialog_;
};
