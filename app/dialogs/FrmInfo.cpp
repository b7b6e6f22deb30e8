/*
 * Shows the version, the notices and a support link that opens in the desktop's browser. The
 * address is worked out once per load from Edition and kept in address_, which both the label's
 * caption and the click use. Each text is set under its own resumeNext, so one that fails leaves
 * the others intact.
 */
#include "app/dialogs/FrmInfo.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/ModHelp.h"
#include "platform/core/VbError.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Label.h"

#if !defined(CAPSILO_MAKER_WEB_ADDRESS) || !defined(CAPSILO_DISTRIBUTOR_WEB_ADDRESS)                         \
    || !defined(CAPSILO_RIGHTS_NOTICE) || !defined(CAPSILO_LEGAL_NOTICE)
#error "the web addresses and the notices are settings of the build"
#endif

using namespace platform::forms;

namespace {

const ControlRow<FrmInfo> kControls[] = {
    { "LVersion", field<&FrmInfo::LVersion>, "", 240, 780, 5520, 255, 0, "Version:3.0.0" },
    { "LCopyright", field<&FrmInfo::LCopyright>, "", 240, 1080, 5520, 255 },
    { "LBSupport", field<&FrmInfo::LBSupport>, "", 240, 1380, 5520, 255, 0, CAPSILO_MAKER_WEB_ADDRESS },
    { "Label2", field<&FrmInfo::Label2>, "", 240, 1800, 5520, 735, 0, CAPSILO_LEGAL_NOTICE },
    { "Label8", field<&FrmInfo::Label8>, "", 240, 2595, 5520, 495, 0,
        "Word, Excel und PowerPoint sind eingetragene Marken ihres Inhabers." },
    { "btnOK", field<&FrmInfo::btnOK>, "", 4560, 3210, 1200, 420, 0, "OK" },
};

// The desktop opens a bare host name as a file; a link needs its scheme.
std::string asLink(const std::string& address)
{
    // Any address that already contains a scheme separator passes unchanged, so an https address
    // keeps its scheme; a bare host gets plain http.
    return address.find("://") == std::string::npos ? "http://" + address : address;
}

} // namespace

FrmInfo::FrmInfo(DialogContext& context)
    : DialogForm("FrmInfo", context)
{
    Caption("Info über Capsilo 3 SE");
    BorderStyle(vbFixedDialog);
    StartUpPosition(vbStartUpScreen);
    ClientSize(6000, 3840);
}

std::string FrmInfo::SupportAddress(const std::string& edition)
{
    if (edition == "Morvida")
        return CAPSILO_MAKER_WEB_ADDRESS;
    if (edition == "Varnholt" || edition == "Tessaflow")
        return CAPSILO_DISTRIBUTOR_WEB_ADDRESS;
    // An unknown edition gets an empty address, which callers must take as having no link. The
    // comparison is exact, including upper and lower case.
    return {};
}

void FrmInfo::createDialogControls()
{
    makeControls(*this, kControls);
    for (Label* label : { LVersion, LCopyright, LBSupport, Label2, Label8 })
        label->BackStyle(vbTransparent);
    for (Label* label : { Label2, Label8 })
        label->WordWrap(true);
    // The labels report movement over themselves only, so the link lights up here and the two
    // texts below it set the colour back.
    LBSupport->MouseMove = [this](int16_t, int16_t, float, float) { LBSupport->ForeColor(kHoverColor); };
    for (Label* label : { Label2, Label8 })
        label->MouseMove = [this](int16_t, int16_t, float, float) {
            // The skin's colour is read at each movement, so a change of skin is picked up without
            // a reload.
            LBSupport->ForeColor(context.Foundation.Skin.SkinTextColor);
        };
    LBSupport->MouseUp = [this](int16_t, int16_t, float, float) { LBSupport_MouseUp(); };
    btnOK->Click = [this] { Unload(); };
}

void FrmInfo::Dialog_Load()
{
    // Clears the address of the previous load first, so a failing lookup cannot leave an old link
    // behind the label.
    address_.clear();
    platform::core::resumeNext([&] {
        const AppObject& app = App();
        // Major 3, minor 0 and revision 0 give "3.0.0". This replaces the whole design caption,
        // its "Version:" prefix included; if reading fails, the design caption stays.
        LVersion->Caption(std::to_string(app.Major()) + "." + std::to_string(app.Minor()) + "."
            + std::to_string(app.Revision()));
    });
    platform::core::resumeNext([&] { LCopyright->Caption(CAPSILO_RIGHTS_NOTICE); });
    platform::core::resumeNext([&] {
        address_ = SupportAddress(Edition);
        // Without an address the label keeps the caption from the control table.
        if (!address_.empty())
            LBSupport->Caption(address_);
    });
}

void FrmInfo::LBSupport_MouseUp()
{
    // The caption is not consulted: with an empty address_ a click opens nothing, whatever the
    // label shows.
    if (!address_.empty())
        ModHelp::ShellOpen(hWnd(), asLink(address_));
}
