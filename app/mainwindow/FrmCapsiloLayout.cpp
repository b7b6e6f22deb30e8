/*
 * Prepares the tooltip, the quality list and the window's size limits, lays out the capture and
 * editor views and switches between them. Form_Resize does no layout itself but starts TResize,
 * whose handler TResize_Timer places everything in one pass. The placing steps run in resumeNext
 * one at a time, so an error in one does not stop those after it. Many steps read a size or
 * position set just before, so their order matters.
 */
#include "app/mainwindow/FrmCapsilo.h"

#include "app/controls/common/gdxLabel.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/ModErrorChain.h"
#include "app/foundation/ModLanguage.h"
#include "app/foundation/ModTaskBar.h"
#include "app/foundation/ModWindowSize.h"
#include "app/mainwindow/ModMainStart.h"
#include "platform/core/VbError.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/Timer.h"
#include "platform/ribbon/CommandBars.h"

#include <cmath>

using namespace platform::forms;
using platform::core::resumeNext;

namespace {

constexpr int32_t kLeastWidth = 10965;
constexpr double kEditorRibbonLeastHeight = 430;
constexpr double kEditorRibbonTop = -400;
constexpr double kCanvasTop = 1680;
constexpr double kCaptureViewShorter = 380;
constexpr double kBelowOptions = 300;
constexpr double kTitleRowGap = 30;
constexpr double kTitleNarrower = 10;
constexpr int16_t kEditorText = 196;
constexpr int16_t kCaptureText = 197;

int32_t nearest(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

} // namespace

void FrmCapsilo::initialise()
{
    // Tracks the stage reached, so the error report can say where the setup stopped. After a
    // VbError the remaining stages are skipped.
    long step = 4;
    try {
        MainToolTip.GradientColorStart = 0x80FFFF;
        MainToolTip.GradientColorEnd = 0x404040;
        MainToolTip.BackStyle = 3;
        MainToolTip.ToolTipStyle = 0;
        MainToolTip.Picture = TTBack->Picture();
        step = 5;
        tmpPicBoxGray = &add<PictureBox>("tmpPicBoxGray");
        tmpPicBoxGray->Visible(false);
        step = 7;
        CoQuality->Clear();
        for (int quality = 1; quality <= 100; ++quality)
            CoQuality->AddItem(std::to_string(quality));
        // The index counts from 0, so 99 selects the last item, quality 100.
        CoQuality->ListIndex(99);
        step = 8;
        PicColor->BackColor(0xFFFFFF);
        step = 9;
        ObjectMirror = SelectedObjectMirror {};
        step = 10;
        const double tppX = Screen().TwipsPerPixelX();
        const double tppY = Screen().TwipsPerPixelY();
        const double screenHeight = Screen().Height();
        // Kept in twips, while LimitWindowSize takes pixels; hence the divisions below. At 15
        // twips per pixel the least width of 10965 becomes 731 pixels.
        heightLimit_ = ModMainStart::LeastHeight(screenHeight, GetTaskBarMetric("Height"), tppY);
        step = 11;
        LimitWindowSize(*this, nearest(kLeastWidth / tppX), nearest(heightLimit_ / tppY),
            nearest(Screen().Width() / tppX), nearest(screenHeight / tppY));
    } catch (const platform::core::VbError& e) {
        ModErrorChain::ErrorChain(e, "CX Init", step);
    }
}

void FrmCapsilo::Form_Resize()
{
    resumeNext([&] { TResize->Enabled(true); });
    resumeNext([&] { Refresh(); });
}

// Looks the ribbon up by name and gives null if the window has none, so callers test the result
// instead of relying on the member pointer.
Control* FrmCapsilo::editorRibbon() const
{
    return Controls().find("RibbonEdit");
}

void FrmCapsilo::TResize_Timer()
{
    const double SW = ScaleWidth();
    const double PH = PicClient->ScaleHeight();
    PictureBox& capture = Tab1(0);
    PictureBox& editor = Tab1(1);
    Control* ribbon = editorRibbon();
    // Switched off first, so one start gives one layout, and a resize that happens during the
    // layout can start the timer again.
    resumeNext([&] { TResize->Enabled(false); });
    if (ribbon)
        resumeNext([&] {
            if (ribbon->Height() < kEditorRibbonLeastHeight)
                ribbon->Height(kEditorRibbonLeastHeight);
        });
    refreshEditorRibbon();
    // The title first reaches to the window's right edge. The profile frame and both views take
    // their widths from it, so it comes before them.
    resumeNext([&] { LAufnahme->Width(SW - LAufnahme->Left()); });
    resumeNext([&] { capture.Top(LAufnahme->Height()); });
    resumeNext([&] { Frame_Makros->Top(0); });
    resumeNext([&] { Frame_Makros->Width(LAufnahme->Width()); });
    resumeNext([&] { PMakros->Top(0); });
    resumeNext([&] { Frame_Makros->BorderStyle(0); });
    resumeNext([&] { PMakros->BorderStyle(0); });
    resumeNext([&] { capture.BorderStyle(1); });
    resumeNext([&] { editor.Top(0); });
    resumeNext([&] { capture.Width(LAufnahme->Width() - kTitleNarrower); });
    resumeNext([&] { editor.Width(LAufnahme->Width()); });
    resumeNext([&] { capture.Height(PH - kCaptureViewShorter); });
    resumeNext([&] { editor.Height(PH); });
    resumeNext([&] { editor.Refresh(); });
    placeEditorRibbon();
    refreshEditorRibbon();
    placeCanvas();
    // Now the title shrinks to the capture view, and the option frame follows. A title 8300 wide
    // gives a capture view of 8290, and then title and option frame are 8290 too.
    resumeNext([&] { LAufnahme->Width(capture.Width()); });
    resumeNext([&] { Frame_Optionen->Width(LAufnahme->Width()); });
    resumeNext([&] { DragPanel->Left(Frame_Optionen->ScaleWidth() - DragPanel->Width()); });
    // From here the lower part is stacked upwards from the bottom. With PH at 8385 and a frame
    // 2040 high, the frame's top is 6045, and a heading 435 high above it starts at 5610.
    resumeNext([&] { Frame_Optionen->Top(PH - Frame_Optionen->Height() - kBelowOptions); });
    resumeNext([&] { LOptionen->Top(Frame_Optionen->Top() - LOptionen->Height()); });
    resumeNext([&] { LAusgabe->Top(LOptionen->Top()); });
    resumeNext([&] { LAusgabe->Width(capture.Width() - LOptionen->Width()); });
    resumeNext([&] { Frame_Makros->Height(LOptionen->Top() + LAufnahme->Top()); });
    placeTitleRow();
    // Comes after the profile frame has its final width and height.
    resumeNext([&] { Arrange_Makros(); });
    refreshEditorRibbon();
}

// Repeats only the steps that depend on a view's size, whichever of the two views changed.
void FrmCapsilo::Tab1_Resize(int16_t)
{
    placeEditorRibbon();
    placeCanvas();
    placeTitleRow();
    refreshEditorRibbon();
}

void FrmCapsilo::placeEditorRibbon()
{
    if (Control* ribbon = editorRibbon()) {
        resumeNext([&] { ribbon->Top(kEditorRibbonTop); });
        resumeNext([&] { ribbon->Width(Tab1(1).ScaleWidth()); });
    }
}

void FrmCapsilo::refreshEditorRibbon()
{
    // The cast gives null both when there is no ribbon and when the control is of another type, so
    // either case is skipped.
    if (auto* bars = dynamic_cast<platform::ribbon::CommandBars*>(editorRibbon()))
        resumeNext([&] { bars->RecalcLayout(); });
}

void FrmCapsilo::placeCanvas()
{
    PictureBox& editor = Tab1(1);
    resumeNext([&] { Draw->Top(kCanvasTop); });
    resumeNext([&] { Draw->Left(0); });
    resumeNext([&] { Draw->Height(editor.ScaleHeight() - kCanvasTop); });
    resumeNext([&] { Draw->Width(editor.Width()); });
}

void FrmCapsilo::placeTitleRow()
{
    const double SW = ScaleWidth();
    resumeNext([&] { BPreview->Left(SW - BPreview->Width() - kTitleRowGap); });
    Control* right = BPreview;
    for (Control* button :
        std::initializer_list<Control*> { BÜbersicht, BSaveMakro, BMakroDelete, btnNewMakro }) {
        // Works from right to left, each button taking its place from the one before. With a
        // window width of 12030 and BPreview 465 wide, BPreview lands at 11535 and BÜbersicht at
        // 11040. BPreview's width is used for the whole row.
        resumeNext([&] { button->Left(right->Left() - BPreview->Width() - kTitleRowGap); });
        right = button;
    }
}

void FrmCapsilo::ShowEditorView()
{
    showView(1);
    LAufnahme->letProperty("Caption", ModLanguage::GetLangString(kEditorText, state_.LanguageFile));
}

void FrmCapsilo::ShowCaptureView()
{
    showView(0);
    LAufnahme->letProperty("Caption", ModLanguage::GetLangString(kCaptureText, state_.LanguageFile));
}

void FrmCapsilo::showView(int16_t view)
{
    const bool editor = view == 1;
    // The capture view first, as a switch either way has it.
    Tab1(0).Visible(!editor);
    Tab1(1).Visible(editor);
    if (MainRibbonBar)
        MainRibbonBar->Flag115(editor);
    // These three act on profiles and go away with the capture view; BPreview and BÜbersicht stay
    // in both.
    for (rxbutton* button : { btnNewMakro, BSaveMakro, BMakroDelete })
        button->Visible(!editor);
}
