/*
 * Builds a fixed-size report window from a control table, dresses it with the ribbon frame and the
 * skin on load, and mails what TError holds at the moment of the click. TError is null until the
 * controls are made, so a report can be put in only after that. Sending leaves the window open; OK
 * and the ribbon's close command unload it.
 */
#include "app/foundation/FrmError.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/ModDialogRibbon.h"
#include "app/foundation/ModErrorChain.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Label.h"
#include "platform/forms/LoadPicture.h"
#include "platform/forms/TextBox.h"
#include "platform/ribbon/CommandBars.h"

using namespace platform::forms;

FrmError::FrmError(FoundationState& state, MailSender sendMail)
    : Form("FrmError")
    , state_(state)
    , sendMail_(std::move(sendMail))
{
    Caption("Capsilo 3 hat ein Problem festgestellt");
    BorderStyle(vbFixedDialog);
    StartUpPosition(vbStartUpScreen);
    ScaleMode(vbPixels);
    // 520 times 15 is 7800, so the table's rows that start at 180 and are 7440 wide end 180 short
    // of it.
    Width(520 * 15.0);
    Height(392 * 15.0);
}

void FrmError::createControls()
{
    static const ControlRow<FrmError> controls[] = {
        { "Ribbon", field<&FrmError::Ribbon> },
        { "Label1", field<&FrmError::Label1>, "", 180, 570, 7440, 510, 0,
            "Bitte senden Sie uns diesen Problembericht per E-Mail, damit wir den Fehler beheben können. "
            "Der Bericht enthält keine persönlichen Daten." },
        { "LProblem", field<&FrmError::LProblem>, "", 180, 1170, 7440, 240, 0, "Problembeschreibung" },
        { "TError", field<&FrmError::TError>, "", 180, 1440, 7440, 3540 },
        { "btnSenden", field<&FrmError::btnSenden>, "", 180, 5160, 4500, 450, 0,
            "Problembericht jetzt per E-Mail senden" },
        { "btnOK", field<&FrmError::btnOK>, "", 6420, 5160, 1200, 450, 0, "OK" },
    };
    makeControls(*this, controls);
    Ribbon->Execute = [this](const platform::ribbon::RibbonControl& control) {
        if (control.Id() == ModDialogRibbon::kCloseCommand)
            Unload();
    };
    Label1->WordWrap(true);
    Label1->BackStyle(vbTransparent);
    LProblem->BackStyle(vbTransparent);
    LProblem->namesField(*TError);
    // The picture is decoration: if it cannot be loaded, the button still works without it.
    platform::core::resumeNext(
        [&] { btnSenden->PictureNormal(LoadPicture(platform::core::programFolder() + "/res/Mail.png")); });
    btnSenden->Click = [this] { btnSenden_Click(); };
    btnOK->Click = [this] { Unload(); };
}

void FrmError::Form_Load()
{
    // A refused skin file raises here, and the colours below are then not applied.
    ModDialogRibbon::MakeRibbon(*Ribbon, state_);
    ModSkin::ApplyColorScheme(state_.Skin, state_.SkinStyle, *this);
}

void FrmError::btnSenden_Click()
{
    // Read from the box only now, so that the user's edits go into the mail.
    const std::string body = ModErrorChain::ProblemReportBody(TError->Text());
    if (sendMail_)
        sendMail_(ModErrorChain::ProblemReportSubject(), body);
}
