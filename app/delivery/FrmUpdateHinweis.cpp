/*
 * Slides a small window up from the screen's bottom edge, holds it there and lets it sink again,
 * driven by three timers that hand over to one another. Form_Load starts TLoad for the rise;
 * TWarten then waits once, and TAusblenden lowers the window and unloads it. The rise counts
 * offset_ up and the descent counts it down from where the rise left it. Either button unloads the
 * form without waiting for the timers.
 */
#include "app/delivery/FrmUpdateHinweis.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/ModLanguage.h"
#include "app/foundation/ModSkin.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/LoadPicture.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/Timer.h"

using namespace platform::forms;

namespace {

constexpr int32_t kToastStep = 50;
constexpr int32_t kToastNotice = 357;
constexpr int32_t kToastLater = 358;
constexpr int32_t kToastOK = 359;

} // namespace

FrmUpdateHinweis::FrmUpdateHinweis(FoundationState& foundation, std::function<void()> showUpdate)
    : Form("FrmUpdateHinweis")
    , foundation_(foundation)
    , showUpdate_(std::move(showUpdate))
{
    Caption("Capsilo 3 Update");
    BorderStyle(vbFixedToolWindow);
    ShowInTaskbar(false);
    Width(4800);
    Height(1800);
}

void FrmUpdateHinweis::createControls()
{
    static const ControlRow<FrmUpdateHinweis> controls[] = {
        { "ILogo", field<&FrmUpdateHinweis::ILogo>, "", 180, 180, 960, 960 },
        { "LUpdateHinweis", field<&FrmUpdateHinweis::LUpdateHinweis>, "", 1320, 180, 3240, 720 },
        { "btnOK", field<&FrmUpdateHinweis::btnOK>, "", 1320, 1020, 1500, 390, 0, "OK" },
        { "btnLater", field<&FrmUpdateHinweis::btnLater>, "", 3000, 1020, 1500, 390, 0, "Später" },
    };
    makeControls(*this, controls);
    TLoad = &add<Timer>("TLoad");
    TWarten = &add<Timer>("TWarten");
    TAusblenden = &add<Timer>("TAusblenden");
    TLoad->Interval(10);
    TWarten->Interval(10000);
    TAusblenden->Interval(10);
    // All three stay off until Form_Load starts the first; running together, rise and descent
    // would work against each other on offset_.
    for (Timer* timer : { TLoad, TWarten, TAusblenden })
        timer->Enabled(false);
    TLoad->TimerEvent = [this] { TLoad_Timer(); };
    TWarten->TimerEvent = [this] { TWarten_Timer(); };
    TAusblenden->TimerEvent = [this] { TAusblenden_Timer(); };
    LUpdateHinweis->BackStyle(vbTransparent);
    LUpdateHinweis->WordWrap(true);
    ILogo->Stretch(true);
    try {
        ILogo->Picture(LoadPicture(platform::core::programFolder() + "/res/Logo.png"));
    } catch (const platform::core::VbError&) {
        // The toast says what it has to say without its logo.
    }
    btnOK->Click = [this] {
        // Calling an empty std::function throws, so without a callback OK just closes.
        if (showUpdate_)
            showUpdate_();
        Unload();
    };
    btnLater->Click = [this] { Unload(); };
}

void FrmUpdateHinweis::Form_Load()
{
    offset_ = 0;
    Left(Screen().Width() - Width());
    TLoad->Enabled(true);
    const std::string& language = foundation_.LanguageFile;
    btnOK->Caption(ModLanguage::GetLangString(kToastOK, language));
    btnLater->Caption(ModLanguage::GetLangString(kToastLater, language));
    LUpdateHinweis->Caption(ModLanguage::GetLangString(kToastNotice, language));
    ModSkin::ApplyColorScheme(foundation_.Skin, foundation_.SkinStyle, *this);
}

void FrmUpdateHinweis::ShowNotice()
{
    Load();
    Left(Screen().Width() - Width());
    TopMost(true);
    // Starts just below the visible area. TLoad's first tick, with offset 0, keeps it there; the
    // second shows 50 twips.
    Top(Screen().Height());
    Show(vbModeless);
}

void FrmUpdateHinweis::stayOnTop()
{
    TopMost(true);
    ZOrder(0);
}

void FrmUpdateHinweis::TLoad_Timer()
{
    stayOnTop();
    // The window manager's frame is known only some time after the toast
    // shows; while it rises its right edge keeps to the screen's.
    const double left = Screen().Width() - Width();
    if (Left() != left)
        Left(left);
    Top(Screen().Height() - offset_);
    offset_ += kToastStep;
    // At a height of 1800, the 36th tick brings offset_ to 1800, while the top it set is 1750
    // above the edge. The descent's first tick adds the missing 50.
    if (offset_ >= Height()) {
        TLoad->Enabled(false);
        TWarten->Enabled(true);
    }
}

void FrmUpdateHinweis::TWarten_Timer()
{
    TAusblenden->Enabled(true);
    // The timer would otherwise fire again after each interval.
    TWarten->Enabled(false);
}

void FrmUpdateHinweis::TAusblenden_Timer()
{
    stayOnTop();
    // The top as set: a window manager that keeps the toast on the screen
    // would otherwise hold it there for good.
    const double top = Screen().Height() - offset_;
    Top(top);
    offset_ -= kToastStep;
    // Counting down from 1800, the 37th tick finds offset_ at 0: top equals the screen's height
    // and nothing is left to see.
    if (top >= Screen().Height())
        Unload();
}
