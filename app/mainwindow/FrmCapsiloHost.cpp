#include "app/mainwindow/FrmCapsilo.h"

#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/UserControl.h"
#include "platform/ole/InprocServers.h"
#include "platform/ribbon/CommandBarsFrame.h"
#include "platform/ui/WindowIcons.h"

using namespace platform::forms;

namespace {

constexpr char kPictaProgId[] = "Picta.cPicta";
constexpr char kPeekboxProgId[] = "PeekboxLib.Peekbox";
// The picture button stretches its picture and takes the pointer only over
// the picture's opaque pixels.
constexpr int32_t kStretch = 1;
constexpr int32_t kShapedRegion = 3;
constexpr int32_t kHoverOpacity = 100;
constexpr platform::ole::DISPID kClick = 1;
constexpr platform::ole::DISPID kMouseExit = 3;
constexpr platform::ole::DISPID kMouseEnter = 4;

// A row's kind for a control of a library, made by its ProgID as the form's
// design places it and held in the form's field.
template <auto Member, const char* ProgId> Control& makeObject(FrmCapsilo& form, const ControlPlace& place)
{
    Control& control = form.Controls().AddObject(ProgId, place.name, nullptr, place.container);
    form.*Member = &dynamic_cast<UserControl&>(control);
    return control;
}
template <auto Member, const char* ProgId>
constexpr ControlKind<FrmCapsilo> object { &makeObject<Member, ProgId>, [](Control&, const std::string&) {} };

const ControlRow<FrmCapsilo> kControls[] = {
    { "PicTray", field<&FrmCapsilo::PicTray> },
    // Level with the preview, so the whole button shows in the window's first size.
    { "PicCapture", object<&FrmCapsilo::PicCapture, kPictaProgId>, {}, 450, 4890, 1500, 1500 },
    { "DragPanel", object<&FrmCapsilo::DragPanel, kPeekboxProgId>, {}, 5910, 4890, 2835, 1875 },
    { "Ribbon", field<&FrmCapsilo::Ribbon> },
    { "RibbonEdit", field<&FrmCapsilo::RibbonEdit> },
};

platform::ole::Dispatch dispatchOf(UserControl& control)
{
    return platform::ole::Dispatch(platform::ole::ComPtr<platform::ole::IUnknown>::share(control.object())
                                       .as<platform::ole::IDispatch>(platform::ole::IID_IDispatch));
}

} // namespace

void FrmCapsilo::hostControls()
{
    platform::ole::registerServersBeside(
        App().Path(), { { "libpicta.so", kPictaProgId }, { "libpeekbox.so", kPeekboxProgId } });
    makeControls(*this, kControls);
    PicTray->Visible(false);
    PicTray->MouseMove = [this](int16_t, int16_t, float x, float) { PicTray_MouseMove(x); };
    {
        platform::ole::Dispatch button = dispatchOf(*PicCapture);
        button.Let("ScaleMethod", kStretch);
        button.Let("HitTest", kShapedRegion);
    }
    picCaptureEvents_ = platform::ole::EventConnection(
        PicCapture->object(), [this](platform::ole::DISPID event, std::vector<platform::core::Variant>&) {
            PicCapture_Event(event);
        });
    dispatchOf(*DragPanel).Let("BestFitMode", true);
    // Until it sits in the editor view's container, which shows it.
    RibbonEdit->Visible(false);
    Ribbon->Execute = [this](platform::ribbon::RibbonControl& control) { ExecuteMainCommand(control); };
    Ribbon->Update = [this](platform::ribbon::RibbonControl& control) { UpdateMainCommandState(control); };
    Ribbon->Resize = [this] { MainRibbonResize(); };
}

void FrmCapsilo::loadCaptureButton()
{
    platform::core::Variant file = platform::core::programFolder() + "/res/capture.png";
    dispatchOf(*PicCapture).Call("LoadImage_FromFile", { platform::ole::Argument::ref(file) });
}

void FrmCapsilo::fadeCaptureButton(int32_t opacity)
{
    dispatchOf(*PicCapture).Call("Fade", { platform::ole::Argument(opacity) });
}

void FrmCapsilo::clearCaptureButton()
{
    if (PicCapture)
        dispatchOf(*PicCapture).Call("ClearImage");
}

void FrmCapsilo::PicCapture_Event(platform::ole::DISPID event)
{
    // The window has no tooltip object yet; the button only fades.
    if (event == kMouseEnter)
        fadeCaptureButton(kHoverOpacity);
    else if (event == kMouseExit)
        fadeCaptureButton(kRestingOpacity);
    else if (event == kClick)
        ActivateCapture(0);
}

void FrmCapsilo::PicTray_MouseMove(float X)
{
    const int32_t message = ModTrayIcon::Message(X, Screen().TwipsPerPixelX());
    if (message == ModTrayIcon::kLeftButtonDown)
        Show();
    else if (message == ModTrayIcon::kRightButtonUp && TrayMenu)
        platform::core::resumeNext([this] { TrayMenu->ShowPopup(); });
}

NOTIFYICONDATA FrmCapsilo::trayRecord()
{
    const auto& app = App();
    return ModTrayIcon::Record(PicTray ? PicTray->hWnd() : 0,
        platform::ui::LoadImage("AAA", platform::ui::IMAGE_ICON, 16, 16, platform::ui::LR_SHARED),
        ModTrayIcon::Tip(app.Major(), app.Minor(), app.Revision()));
}

bool FrmCapsilo::Shell_NotifyIcon(uint32_t message, const NOTIFYICONDATA& data)
{
    return platform::shell::Shell_NotifyIcon(message, data);
}
