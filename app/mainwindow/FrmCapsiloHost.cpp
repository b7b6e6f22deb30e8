/*
 * Builds the window's controls from one table, gives them their design values and connects the
 * capture button, the ribbons and the tray icon to the form. A row of kControls holds a control's
 * name, its maker, its container and place and, for some, the profile field it edits, so the same
 * table later serves loadBoundFields and storeBoundField. hostControls has to run before the
 * methods that use the controls, because the makers are what fill the form's pointers. The capture
 * button and the drag panel come from libraries and are reached by name through COM dispatch.
 */
#include "app/mainwindow/FrmCapsilo.h"

#include "app/canvas/MorvDraw.h"
#include "app/controls/button/Button.h"
#include "app/controls/common/gdxLabel.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/profiles/BoundField.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/run/ModCaptureRequest.h"
#include "platform/core/Convert.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/forms/UserControl.h"
#include "platform/ole/InprocServers.h"
#include "platform/ribbon/CommandBarsFrame.h"
#include "platform/ui/WindowIcons.h"

#include <memory>
#include <vector>

using namespace platform::forms;

namespace {

// Passed as a template argument to the object rows and again to the registration in hostControls.
// Both must use the same text, or AddObject asks for a class that was not registered.
constexpr char kPictaProgId[] = "Picta.cPicta";
constexpr char kPeekboxProgId[] = "PeekboxLib.Peekbox";
// The picture button stretches its picture and takes the pointer only over
// the picture's opaque pixels.
constexpr int32_t kStretch = 1;
constexpr int32_t kShapedRegion = 3;
// Event numbers raised by the picture button, which PicCapture_Event sorts into click, leave and
// enter.
constexpr platform::ole::DISPID kClick = 1;
constexpr platform::ole::DISPID kMouseExit = 3;
constexpr platform::ole::DISPID kMouseEnter = 4;

// A row's kind for a control of a library, made by its ProgID as the form's
// design places it and held in the form's field.
template <auto Member, const char* ProgId> Control& makeObject(FrmCapsilo& form, const ControlPlace& place)
{
    Control& control = form.Controls().AddObject(ProgId, place.name, nullptr, place.container);
    // A cast to a reference throws std::bad_cast if the new control is not a UserControl, so the
    // form's pointer is never set to an object of another type.
    form.*Member = &dynamic_cast<UserControl&>(control);
    return control;
}
// The empty second function ignores the caption text of a row; the library controls in the table
// have none.
template <auto Member, const char* ProgId>
constexpr ControlKind<FrmCapsilo> object { &makeObject<Member, ProgId>, [](Control&, const std::string&) {} };

// Sets the caption by property name, so one function serves headings, buttons and array elements
// although their classes differ.
void captionProperty(Control& control, const std::string& text)
{
    control.letProperty("Caption", text);
}

// The program's own controls start as new instances, with their defaults.
template <auto Member> Control& makeInstance(FrmCapsilo& form, const ControlPlace& place)
{
    Control& control = field<Member>.make(form, place);
    control.placed(nullptr);
    return control;
}
template <auto Member> constexpr ControlKind<FrmCapsilo> instance { &makeInstance<Member>, &captionProperty };

// Element Index of a control array of the window's design.
template <class T, int16_t Index> Control& makeElement(FrmCapsilo& form, const ControlPlace& place)
{
    // The row is constant, so the index goes into a copy. It comes from the template argument,
    // because rows such as the two for Tab1 carry the same name and cannot tell their elements
    // apart.
    ControlPlace element = place;
    element.index = Index;
    T& control = form.Controls().make<T>(element);
    control.placed(nullptr);
    return control;
}
// Unlike the other kinds, this one sets no pointer in the form. Elements are reached through the
// array's accessor, such as Tab1(1), MButton(0) or LGroup(0).
template <class T, int16_t Index>
constexpr ControlKind<FrmCapsilo> element { &makeElement<T, Index>, &captionProperty };

// The editor view is element 1 of Tab1, which a row's container name cannot
// tell from element 0.
template <auto Member> Control& makeInEditorView(FrmCapsilo& form, const ControlPlace& place)
{
    ControlPlace inView = place;
    // Tab1(1) must exist by now, which is why the rows for RibbonEdit and Draw stand below both
    // rows for Tab1. Their own container entry is empty and is replaced here.
    inView.container = &form.Tab1(1);
    return field<Member>.make(form, inView);
}
template <auto Member>
constexpr ControlKind<FrmCapsilo> inEditorView { &makeInEditorView<Member>,
    [](Control&, const std::string&) {} };

// The canvas, a new instance on the editor page, is the window's Draw.
Control& makeCanvas(FrmCapsilo& form, const ControlPlace& place)
{
    ControlPlace inView = place;
    inView.container = &form.Tab1(1);
    MorvDraw& canvas = form.Controls().make<MorvDraw>(inView);
    canvas.placed(nullptr);
    // Set by hand, since the canvas is made directly and not through a field kind that knows the
    // member. placeCanvas depends on this pointer.
    form.Draw = &canvas;
    return canvas;
}
constexpr ControlKind<FrmCapsilo> canvasOnEditorPage { &makeCanvas, [](Control&, const std::string&) {} };

// The side panel's controls that edit a field of the current profile.
template <auto Member, class Shown = field_shown::Same>
constexpr FieldBinding<FrmCapsilo> profileField(std::string_view property)
{
    // The accessor is passed as a function and not as a profile, so a binding works on whichever
    // profile is current when it is used. Switching profiles needs no new bindings.
    return boundField<&FrmCapsilo::CurrentProfile, Member, Shown>(property);
}
template <auto Member>
constexpr FieldBinding<FrmCapsilo> profileToggle = profileField<Member, field_shown::Flag>("Value");
// The lists show their field where SetMakro has filled their items, each at
// its own statement; the table stores them.
template <auto Member, class Shown = field_shown::Same>
constexpr FieldBinding<FrmCapsilo> profileList(std::string_view property)
{
    FieldBinding<FrmCapsilo> binding = profileField<Member, Shown>(property);
    // Only the load half is removed. storeBoundField("CoFormat") and storeBoundField("CoQuality")
    // still write the chosen item to the profile.
    binding.load = nullptr;
    return binding;
}

// Containers come before what they hold; later rows lie on top.
const ControlRow<FrmCapsilo> kControls[] = {
    { "PicTray", field<&FrmCapsilo::PicTray> },
    { "PicClient", field<&FrmCapsilo::PicClient>, {}, 0, 0, 12030, 8385 },
    { "Ribbon", field<&FrmCapsilo::Ribbon> },
    { "LTools", instance<&FrmCapsilo::LTools>, "PicClient", 0, 0, 2415, 435, 0, "Werkzeuge" },
    { "btnBrowser", instance<&FrmCapsilo::btnBrowser>, "PicClient", 60, 1080, 2205, 600, 0, "Bildbrowser" },
    { "btnDia", instance<&FrmCapsilo::btnDia>, "PicClient", 60, 1710, 2205, 600, 0, "Dia Show" },
    { "LEinstellungen", instance<&FrmCapsilo::LEinstellungen>, "PicClient", 0, 3030, 2415, 435, 0,
        "Einstellungen" },
    { "btnOptionen", instance<&FrmCapsilo::btnOptionen>, "PicClient", 60, 3510, 2205, 600, 0, "Optionen" },
    { "bAktivierung", instance<&FrmCapsilo::bAktivierung>, "PicClient", 60, 4140, 2205, 600, 0,
        "Makro bearbeiten" },
    { "bEffekte", element<rxbutton, 0>, "PicClient", 60, 4770, 2205, 600, 0, "Effekte" },
    { "LAufnehmen", instance<&FrmCapsilo::LAufnehmen>, "PicClient", 0, 5430, 2415, 435, 0, "Aufnahme" },
    { "PicCapture", object<&FrmCapsilo::PicCapture, kPictaProgId>, "PicClient", 450, 5940, 1500, 1500 },
    { "LAufnahme", instance<&FrmCapsilo::LAufnahme>, "PicClient", 2430, 0, 8295, 435, 0, "Aufnahme" },
    { "btnNewMakro", instance<&FrmCapsilo::btnNewMakro>, "PicClient", 9090, 0, 465, 390 },
    { "BMakroDelete", instance<&FrmCapsilo::BMakroDelete>, "PicClient", 9570, 0, 465, 390 },
    { "BSaveMakro", instance<&FrmCapsilo::BSaveMakro>, "PicClient", 10050, 0, 465, 390 },
    { "BÜbersicht", instance<&FrmCapsilo::BÜbersicht>, "PicClient", 10530, 0, 465, 390 },
    { "BPreview", instance<&FrmCapsilo::BPreview>, "PicClient", 11010, 0, 465, 390 },
    { "Tab1", element<PictureBox, 0>, "PicClient", 2430, 390, 9075, 7290 },
    { "Tab1", element<PictureBox, 1>, "PicClient", 2430, 420, 9075, 7275 },
    { "RibbonEdit", inEditorView<&FrmCapsilo::RibbonEdit>, {}, 0, 0, 7875, 6495 },
    { "Draw", canvasOnEditorPage, {}, 0, 390, 7215, 5805 },
    { "Frame_Makros", field<&FrmCapsilo::Frame_Makros>, "Tab1", -45, 0, 9090, 4515 },
    { "PMakros", field<&FrmCapsilo::PMakros>, "Frame_Makros", 30, 0, 8775, 5550 },
    { "VScroll1", field<&FrmCapsilo::VScroll1>, "Frame_Makros", 8835, 0, 255, 4515 },
    { "LGroup", element<gdxLabel, 0>, "PMakros", 20, 0, 8775, 225, 0, "Makroprofile" },
    { "MButton", element<Button, 0>, "PMakros", 80, 250, 1530, 1425, 0, "New" },
    { "LOptionen", instance<&FrmCapsilo::LOptionen>, "Tab1", 0, 4500, 3165, 435, 0, "Aufnahmeoptionen" },
    { "LAusgabe", instance<&FrmCapsilo::LAusgabe>, "Tab1", 3150, 4500, 5025, 435 },
    { "Frame_Optionen", field<&FrmCapsilo::Frame_Optionen>, "Tab1", 0, 4890, 9090, 2040 },
    { "BInput", instance<&FrmCapsilo::BInput>, "Frame_Optionen", 30, 45, 1845, 600, 0, "Aufnahme" },
    { "BOutput", instance<&FrmCapsilo::BOutput>, "Frame_Optionen", 1890, 45, 1875, 600, 0, "Ausgabe" },
    { "btnSettings_Output", instance<&FrmCapsilo::btnSettings_Output>, "Frame_Optionen", 3780, 45, 645, 600 },
    { "BShadow", instance<&FrmCapsilo::BShadow>, "Frame_Optionen", 15, 690, 600, 600, 0, {},
        profileToggle<&clsMakro::DropShadow> },
    { "bEffekt", instance<&FrmCapsilo::bEffekt>, "Frame_Optionen", 660, 690, 600, 600, 0, {},
        profileToggle<&clsMakro::EffectInUse> },
    { "BMouseCap", instance<&FrmCapsilo::BMouseCap>, "Frame_Optionen", 1290, 690, 600, 600, 0, {},
        profileToggle<&clsMakro::CapMouse> },
    { "bWatermark", instance<&FrmCapsilo::bWatermark>, "Frame_Optionen", 1920, 690, 600, 600 },
    { "BEditor", instance<&FrmCapsilo::BEditor>, "Frame_Optionen", 2550, 690, 600, 600, 0, {},
        profileToggle<&clsMakro::ToEditor> },
    { "bDelay", instance<&FrmCapsilo::bDelay>, "Frame_Optionen", 3180, 690, 600, 600, 0, {},
        profileToggle<&clsMakro::ShowCounter> },
    { "PicColor", field<&FrmCapsilo::PicColor>, "Frame_Optionen", 3810, 690, 600, 600 },
    { "LFilename", field<&FrmCapsilo::LFilename>, "Frame_Optionen", 45, 1320, 2025, 240, 0, "Dateiname" },
    { "TFileName1", field<&FrmCapsilo::TFileName1>, "Frame_Optionen", 45, 1530, 3000, 315, 0, {},
        profileField<&clsMakro::Filename>("Text") },
    { "LFormat", field<&FrmCapsilo::LFormat>, "Frame_Optionen", 3075, 1335, 1185, 210, 0, "Format" },
    { "CoFormat", field<&FrmCapsilo::CoFormat>, "Frame_Optionen", 3075, 1530, 1230, 315, 0, {},
        profileList<&clsMakro::FileFormat>("ListIndex") },
    { "LQuality", field<&FrmCapsilo::LQuality>, "Frame_Optionen", 4350, 1320, 1035, 255, 0, "Qualität" },
    { "CoQuality", field<&FrmCapsilo::CoQuality>, "Frame_Optionen", 4350, 1530, 915, 315, 0, {},
        profileList<&clsMakro::FileQuality, field_shown::FromOne>("ListIndex") },
    { "btnEditFormat", instance<&FrmCapsilo::btnEditFormat>, "Frame_Optionen", 4410, 1500, 645, 360 },
    { "DragPanel", object<&FrmCapsilo::DragPanel, kPeekboxProgId>, "Frame_Optionen", 5910, 0, 2835, 1875 },
    { "PicDrag", field<&FrmCapsilo::PicDrag> },
    { "PicCaptionTemp", field<&FrmCapsilo::PicCaptionTemp> },
    { "PicTrans", field<&FrmCapsilo::PicTrans> },
    { "PicVideo", field<&FrmCapsilo::PicVideo> },
    { "PicEdit", field<&FrmCapsilo::PicEdit> },
    { "Picture1", field<&FrmCapsilo::Picture1> },
    { "Picture2", field<&FrmCapsilo::Picture2> },
    { "TTBack", field<&FrmCapsilo::TTBack> },
    { "TResize", field<&FrmCapsilo::TResize> },
    { "tmrAutoCap", field<&FrmCapsilo::tmrAutoCap> },
    { "TWait", field<&FrmCapsilo::TWait> },
    { "tmrKeyBoard", field<&FrmCapsilo::tmrKeyBoard> },
    { "tMousePos", field<&FrmCapsilo::tMousePos> },
    { "tmrCursor", field<&FrmCapsilo::tmrCursor> },
    { "TimerTop", field<&FrmCapsilo::TimerTop> },
};

// Design values of the profile button template; its new elements copy them.
const std::pair<std::string_view, platform::core::Variant> kTemplateButton[] = {
    { "ButtonType", int16_t(1) },
    { "ButtonStyle", int16_t(0) },
    { "IsMakroButton", true },
    { "CaptionAlignment", int16_t(4) },
    { "PictureAlignment", int16_t(0) },
    { "FocusRect", false },
    { "BackColor", int32_t(0x404040) },
    { "BorderColor", int32_t(0x404040) },
    { "BackColorPressed", int32_t(0xCA9C31) },
    { "BackColorHover", int32_t(0xEED69E) },
    { "BorderColorPressed", int32_t(0x800000) },
    { "BorderColorHover", int32_t(0xFFC0C0) },
    { "ForeColor", int32_t(0xFFFFFF) },
    { "ForeColorPressed", int32_t(0xFFFFFF) },
    { "ForeColorHover", int32_t(0x404040) },
};

// The first group header's four-corner gradient.
const std::pair<std::string_view, platform::core::Variant> kFirstGroupHeader[] = {
    { "GradientType", int16_t(2) },
    { "Colour1", int32_t(0x808080) },
    { "Colour2", int32_t(0x404040) },
    { "Colour3", int32_t(0x808080) },
    { "Colour4", int32_t(0x404040) },
};

// The headings' upright gradient, the way the theme leaves it.
const std::pair<std::string_view, platform::core::Variant> kHeading[] = {
    { "GradientType", int16_t(1) },
    { "GradientAngle", 90.0f },
};

// Taking the array by reference lets the compiler deduce its length N, so a table can grow without
// a count to update. The values are set in the order of the table.
template <size_t N>
void letAll(Control& control, const std::pair<std::string_view, platform::core::Variant> (&values)[N])
{
    for (const auto& [name, value] : values)
        control.letProperty(name, value);
}

// Shared by TResize and TimerTop, so a change here alters the pace of both.
constexpr int32_t kResizeInterval = 100;
constexpr int32_t kKeyBoardInterval = 20;
constexpr int32_t kMousePosInterval = 10;
constexpr int32_t kWaitAfterHiding = 1000;

// Asks the hosted control's COM object for IDispatch, through which properties and methods are
// called by name. Callers here use the wrapper for one statement or block and do not store it. The
// control's object must exist.
platform::ole::Dispatch dispatchOf(UserControl& control)
{
    return platform::ole::Dispatch(platform::ole::ComPtr<platform::ole::IUnknown>::share(control.object())
                                       .as<platform::ole::IDispatch>(platform::ole::IID_IDispatch));
}

} // namespace

// Copies the current profile's values into the bound controls of the side panel. The format and
// quality lists have no load function and are not shown from here.
void FrmCapsilo::loadBoundFields()
{
    loadFields(*this, kControls);
}

// Writes one control's value into the current profile. The name is matched as text against the
// table's rows, so renaming a row means changing the handlers that pass its name as well.
void FrmCapsilo::storeBoundField(std::string_view control)
{
    storeFields(*this, kControls, control);
}

// Works in a fixed order: register the libraries, make the controls, set their design values, then
// connect events. Anything that follows a member pointer, such as PicTray or Ribbon, has to come
// after makeControls.
void FrmCapsilo::hostControls()
{
    // The libraries are named relative to the program's own folder and tied to their ProgIDs. This
    // comes before makeControls because the rows for PicCapture and DragPanel create their objects
    // by those ProgIDs.
    platform::ole::registerServersBeside(
        App().Path(), { { "libpicta.so", kPictaProgId }, { "libpeekbox.so", kPeekboxProgId } });
    makeControls(*this, kControls);
    designControls();
    PicTray->Visible(false);
    // The hidden box serves as the receiver of the tray icon's messages. Only x carries
    // information, so the button, shift and y arguments are dropped.
    PicTray->MouseMove = [this](int16_t, int16_t, float x, float) { PicTray_MouseMove(x); };
    {
        platform::ole::Dispatch button = dispatchOf(*PicCapture);
        button.Let("ScaleMethod", kStretch);
        button.Let("HitTest", kShapedRegion);
    }
    // The connection is held in a member so that events keep arriving after this method returns.
    // The handler uses the form through this and ignores the event's arguments, as the number
    // alone decides what happens.
    picCaptureEvents_ = platform::ole::EventConnection(
        PicCapture->object(), [this](platform::ole::DISPID event, std::vector<platform::core::Variant>&) {
            PicCapture_Event(event);
        });
    // Reached by name like the capture button, because the form knows the drag panel only as a
    // UserControl.
    dispatchOf(*DragPanel).Let("BestFitMode", true);
    Ribbon->Execute = [this](platform::ribbon::RibbonControl& control) { ExecuteMainCommand(control); };
    Ribbon->Update = [this](platform::ribbon::RibbonControl& control) { UpdateMainCommandState(control); };
    Ribbon->Resize = [this] { MainRibbonResize(); };
    RibbonEdit->Execute = [this](platform::ribbon::RibbonControl& control) { ExecuteEditorCommand(control); };
    connectEditorView();
}

// Sets what the table's rows do not carry: visibility, borders, colours, fonts, list items and
// timer settings. It needs all the controls in place, as it follows the form's pointers without
// testing them.
void FrmCapsilo::designControls()
{
    // Each button paints once, with all its design values set.
    std::vector<std::unique_ptr<platform::forms::HeldPaints>> held;
    // One holder for each control that exists at this point. They live in the vector until the
    // method returns, so the property changes below all fall inside the hold.
    for (Control& control : Controls())
        held.push_back(std::make_unique<platform::forms::HeldPaints>(control));
    for (PictureBox* hidden :
        { PicDrag, PicCaptionTemp, PicTrans, PicVideo, PicEdit, Picture1, Picture2, TTBack })
        hidden->Visible(false);
    // The client area lies flush under the ribbon, the option frame flush in
    // the capture view.
    PicClient->BorderStyle(0);
    Frame_Optionen->BorderStyle(0);
    // The two views overlap almost completely, so just one is shown at a time. The window starts
    // with the capture view, element 0, and showView switches later.
    Tab1(1).Visible(false);
    Button& templateButton = MButton(0);
    letAll(templateButton, kTemplateButton);
    templateButton.Font(std::make_shared<platform::ole::StdFont>("Tahoma", 6.75));
    // Element 0 only supplies values to copy and stays out of sight; the profile buttons start at
    // index 1, where pressedProfileButton begins its search.
    templateButton.Visible(false);
    gdxLabel& firstHeader = LGroup(0);
    letAll(firstHeader, kFirstGroupHeader);
    firstHeader.Fount(std::make_shared<platform::ole::StdFont>("MS Sans Serif", 8.25, true));
    for (gdxLabel* heading : { LTools, LEinstellungen, LAufnehmen, LAufnahme, LOptionen, LAusgabe })
        letAll(*heading, kHeading);
    // The toggles show pictures only.
    for (Button* toggle : { BShadow, bEffekt, BMouseCap, bWatermark, BEditor, bDelay }) {
        toggle->letProperty("ButtonType", int16_t(1));
        // Set explicitly, because their rows give no caption text.
        toggle->letProperty("Caption", std::string());
    }
    for (Label* label : { LFilename, LFormat, LQuality })
        label->BackStyle(vbTransparent);
    LFilename->namesField(*TFileName1);
    LFormat->namesField(*CoFormat);
    LQuality->namesField(*CoQuality);
    // The format list starts at JPG, which shows the quality list instead.
    btnEditFormat->Visible(false);
    for (rxbutton* button :
        { btnNewMakro, BMakroDelete, BSaveMakro, BÜbersicht, BPreview, btnSettings_Output, btnEditFormat })
        button->Caption("");
    designPictures();
    PicColor->ToolTipText("Hintergrundfarbe wählen");
    TFileName1->Text("Screenshot");
    // The order is part of the stored data: the list's index is what goes into the profile's
    // FileFormat. JPG is 0 and GIF is 3, as CoFormat_Click expects, so a new format belongs at the
    // end, with its own case there.
    for (const char* format : { "JPG", "BMP", "PNG", "GIF", "TIFF", "PDF" })
        CoFormat->AddItem(format);
    TResize->Interval(kResizeInterval);
    // Starts enabled, so a first layout does not depend on the window being resized; TResize_Timer
    // switches it off again.
    TResize->Enabled(true);
    // The capture timers start switched off. Their handlers pass Output.Run on to
    // ModCaptureRequest, which holds the logic for both.
    tmrAutoCap->Enabled(false);
    tmrAutoCap->TimerEvent = [this] { ModCaptureRequest::tmrAutoCap_Timer(Output.Run); };
    TWait->Enabled(false);
    TWait->Interval(kWaitAfterHiding);
    TWait->TimerEvent = [this] { ModCaptureRequest::TWait_Timer(Output.Run); };
    // Only the interval is set for this timer and for tMousePos; whether they run is not decided
    // here, unlike for the timers around them.
    tmrKeyBoard->Interval(kKeyBoardInterval);
    tMousePos->Interval(kMousePosInterval);
    tmrCursor->Enabled(false);
    TimerTop->Interval(kResizeInterval);
    TimerTop->Enabled(false);
}

void FrmCapsilo::loadCaptureButton()
{
    // Held in a named Variant because the library's method takes the path by reference, and the
    // variable has to live until the call returns.
    platform::core::Variant file = platform::core::programFolder() + "/res/capture.png";
    dispatchOf(*PicCapture).Call("LoadImage_FromFile", { platform::ole::Argument::ref(file) });
}

void FrmCapsilo::fadeCaptureButton(int32_t opacity)
{
    dispatchOf(*PicCapture).Call("Fade", { platform::ole::Argument(opacity) });
}

void FrmCapsilo::clearCaptureButton()
{
    // Does nothing while the button does not exist. loadCaptureButton and fadeCaptureButton make
    // no such test and need hostControls to have run.
    if (PicCapture)
        dispatchOf(*PicCapture).Call("ClearImage");
}

platform::ui::Hwnd FrmCapsilo::captureButtonWindow()
{
    // The property arrives as a Variant, so it is converted to a 32-bit number before the cast to
    // a window handle.
    return static_cast<platform::ui::Hwnd>(platform::core::CLng(dispatchOf(*PicCapture).Get("mHWND")));
}

void FrmCapsilo::PicCapture_Event(platform::ole::DISPID event)
{
    // Event numbers other than these three are ignored.
    if (event == kMouseEnter)
        ModCaptureRequest::PicCapture_MouseEnter(Output.Run);
    else if (event == kMouseExit)
        ModCaptureRequest::PicCapture_MouseExit(Output.Run);
    else if (event == kClick)
        ModCaptureRequest::PicCapture_Click(Output.Run);
}

void FrmCapsilo::PicTray_MouseMove(float X)
{
    // No position is meant here: x, in twips, and the screen's twips per pixel together give the
    // code of the mouse message that the tray icon sent.
    const int32_t message = ModTrayIcon::Message(X, Screen().TwipsPerPixelX());
    if (message == ModTrayIcon::kLeftButtonDown)
        Show();
    else if (message == ModTrayIcon::kRightButtonUp && TrayMenu)
        platform::core::resumeNext([this] { TrayMenu->ShowPopup(); });
}

NOTIFYICONDATA FrmCapsilo::trayRecord()
{
    // The tip is built from the program's version on first use and kept, since the version cannot
    // change while the program runs.
    if (trayTip_.empty()) {
        const auto& app = App();
        trayTip_ = ModTrayIcon::Tip(app.Major(), app.Minor(), app.Revision());
    }
    // The window handle is 0 while PicTray has not been made. LR_SHARED makes the icon a shared
    // one, so whoever uses the record must not destroy it.
    return ModTrayIcon::Record(PicTray ? PicTray->hWnd() : 0,
        platform::ui::LoadImage("AAA", platform::ui::IMAGE_ICON, 16, 16, platform::ui::LR_SHARED), trayTip_);
}

bool FrmCapsilo::Shell_NotifyIcon(uint32_t message, const NOTIFYICONDATA& data)
{
    // The full qualification is needed: inside this method the bare name would find the method
    // itself and call it without end.
    return platform::shell::Shell_NotifyIcon(message, data);
}

bool FrmCapsilo::trayShowsIcon() const
{
    // The flag remembers that an icon was added, while the second test asks about the tray as it
    // is now. Both must hold, because a tray can go away after the icon was placed.
    return trayIconShown_ && platform::shell::IsTrayAvailable();
}

void FrmCapsilo::AddTrayIcon()
{
    // The record is stored in the form before the call, so TrayIconData holds what was sent. A
    // failed call leaves trayIconShown_ as it was.
    TrayIconData = trayRecord();
    if (Shell_NotifyIcon(NIM_ADD, TrayIconData))
        trayIconShown_ = true;
}
