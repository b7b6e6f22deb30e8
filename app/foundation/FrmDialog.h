#pragma once

#include "platform/forms/Form.h"

namespace platform::forms {
class CommonDialog;
}

// The window that is never shown and hosts the one common dialog control
// of the program; every window that asks for a file name, a colour, a font
// or a printer uses it, and finds the last caller's choices in it.
class FrmDialog : public platform::forms::Form {
public:
    FrmDialog();

    platform::forms::CommonDialog* CMDLG1 = nullptr;

    // Loads the window when needed and moves it so that its left edge lies
    // at the middle of the window given and its bottom edge at that
    // window's vertical middle.
    void PlaceOver(platform::forms::Form& mainWindow);

protected:
    void createControls() override;
};
