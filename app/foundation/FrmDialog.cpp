/*
 * Sets up a bare window whose one control is bound to CMDLG1 by name.
 */
#include "app/foundation/FrmDialog.h"

#include "platform/forms/CommonDialog.h"
#include "platform/forms/ControlTable.h"

FrmDialog::FrmDialog()
    : Form("FrmDialog")
{
    Caption("Dialog");
    StartUpPosition(platform::forms::vbStartUpManual);
}

void FrmDialog::createControls()
{
    static const platform::forms::ControlRow<FrmDialog> controls[] = {
        { "CMDLG1", platform::forms::field<&FrmDialog::CMDLG1> },
    };
    platform::forms::makeControls(*this, controls);
}

void FrmDialog::PlaceOver(platform::forms::Form& mainWindow)
{
    Load();
    // A main window at 100, 200 sized 400 by 300 and a height of 50 here give the position 300,
    // 300.
    Move(mainWindow.Left() + mainWindow.Width() / 2, mainWindow.Top() + mainWindow.Height() / 2 - Height());
}
