#include "app/foundation/FrmError.h"

#include "app/controls/common/rxbutton.h"
#include "app/foundation/ModDialogRibbon.h"
#include "app/foundation/ModErrorChain.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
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
    Width(520 * 15.0);
    Height(392 * 15.0);
}

void FrmError::createControls()
{
    Ribbon = &add<platform::ribbon::CommandBars>("Ribbon");
    Ribbon->Execute = [this](const platform::ribbon::RibbonControl& control) {
        if (control.Id() == ModDialogRibbon::kCloseCommand)
            Unload();
    };
    Label1 = &add<Label>("Label1");
    Label1->Move(12, 38, 496, 34);
    Label1->WordWrap(true);
    Label1->BackStyle(vbTransparent);
    Label1->Caption(
        "Bitte senden Sie uns diesen Problembericht per E-Mail, damit wir den Fehler beheben können. "
        "Der Bericht enthält keine persönlichen Daten.");
    LProblem = &add<Label>("LProblem");
    LProblem->Move(12, 78, 496, 16);
    LProblem->BackStyle(vbTransparent);
    LProblem->Caption("Problembeschreibung");
    TError = &add<RichTextBox>("TError");
    TError->Move(12, 96, 496, 236);
    btnSenden = &add<rxbutton>("btnSenden");
    btnSenden->Move(12, 344, 300, 30);
    btnSenden->Caption("Problembericht jetzt per E-Mail senden");
    platform::core::resumeNext(
        [&] { btnSenden->ButtonPicture(LoadPicture(platform::core::programFolder() + "/res/Mail.png")); });
    btnSenden->Click = [this] { btnSenden_Click(); };
    btnOK = &add<rxbutton>("btnOK");
    btnOK->Move(428, 344, 80, 30);
    btnOK->Caption("OK");
    btnOK->Click = [this] { Unload(); };
}

void FrmError::Form_Load()
{
    ModDialogRibbon::MakeRibbon(*Ribbon, state_);
    ModSkin::ApplyColorScheme(state_.Skin, state_.SkinStyle, *this);
}

void FrmError::btnSenden_Click()
{
    const std::string body = ModErrorChain::ProblemReportBody(TError->Text());
    if (sendMail_)
        sendMail_(ModErrorChain::ProblemReportSubject(), body);
}
