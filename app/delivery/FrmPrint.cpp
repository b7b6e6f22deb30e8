/*
 * Asks how a print is to be fitted and writes the answer into a variable of the caller. Open
 * remembers that variable and shows the window without waiting; OK stores the selected index, and
 * each way of closing ends in Form_Unload, which clears ShowPrinterOptions. A caller therefore
 * watches that flag to learn when the choice is final.
 */
#include "app/delivery/FrmPrint.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/ModDialogRibbon.h"
#include "app/foundation/ModSkin.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Label.h"
#include "platform/ribbon/CommandBars.h"

using namespace platform::forms;

FrmPrint::FrmPrint(FoundationState& foundation)
    : Form("FrmPrint")
    , foundation_(foundation)
{
    Caption("Druckoptionen");
    BorderStyle(vbFixedDialog);
    StartUpPosition(vbStartUpScreen);
    // Width and height are given in pixels times 15 twips: 300 gives 4500 and 175 gives 2625.
    Width(300 * 15.0);
    Height(175 * 15.0);
}

void FrmPrint::createControls()
{
    static const ControlRow<FrmPrint> controls[] = {
        { "Ribbon", field<&FrmPrint::Ribbon> },
        { "LOptionen", field<&FrmPrint::LOptionen>, "", 180, 660, 3900, 240, 0, "Druckoptionen" },
        { "CoOptionen", field<&FrmPrint::CoOptionen>, "", 180, 930, 4000, 330 },
        { "btnOK", field<&FrmPrint::btnOK>, "", 1680, 1500, 1200, 420, 0, "OK" },
        { "btnCancel", field<&FrmPrint::btnCancel>, "", 2980, 1500, 1200, 420, 0, "Abbrechen" },
    };
    makeControls(*this, controls);
    // The system button's entry closes it, as in the other dialogs.
    Ribbon->Execute = [this](const platform::ribbon::RibbonControl& control) {
        if (control.Id() == ModDialogRibbon::kCloseCommand)
            Unload();
    };
    LOptionen->BackStyle(vbTransparent);
    LOptionen->namesField(*CoOptionen);
    btnCancel->Cancel(true);
    btnOK->Click = [this] {
        // Null until Open has been called; a window shown without it closes on OK and stores
        // nothing.
        if (optionValue_)
            *optionValue_ = CoOptionen->ListIndex();
        Unload();
    };
    btnCancel->Click = [this] { Unload(); };
}

void FrmPrint::Form_Load()
{
    ModDialogRibbon::MakeRibbon(*Ribbon, foundation_);
    ModSkin::ApplyColorScheme(foundation_.Skin, foundation_.SkinStyle, *this);
    CoOptionen->Clear();
    // The order is part of the result, because OK stores the list index: this entry is 0, the next
    // one 1.
    CoOptionen->AddItem("Auf Seite einpassen");
    CoOptionen->AddItem("Auf Seitenbreite einpassen");
    // Each load starts at entry 0, whatever the caller's variable holds.
    CoOptionen->ListIndex(0);
}

void FrmPrint::Open(int16_t& optionValue)
{
    // Only the address is kept and OK writes through it after Open has returned, so the variable
    // must outlive the window.
    optionValue_ = &optionValue;
    Show(vbModeless);
    ShowPrinterOptions = true;
}

void FrmPrint::Form_Unload(int16_t&)
{
    ShowPrinterOptions = false;
}
