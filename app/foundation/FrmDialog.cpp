#include "app/foundation/FrmDialog.h"

#include "platform/forms/CommonDialog.h"

FrmDialog::FrmDialog()
    : Form("FrmDialog")
{
    Caption("Dialog");
    StartUpPosition(platform::forms::vbStartUpManual);
}

void FrmDialog::createControls()
{
    CMDLG1 = &add<platform::forms::CommonDialog>("CMDLG1");
}

void FrmDialog::PlaceOver(platform::forms::Form& mainWindow)
{
    Load();
    Move(mainWindow.Left() + mainWindow.Width() / 2, mainWindow.Top() + mainWindow.Height() / 2 - Height());
}
