/*
 * Builds the panel of profile buttons and group headers from the profile state, lays them out in
 * rows and keeps the scroll bar in step. Buttons and headers are loaded elements of the form's
 * control arrays, where element 0 is permanent and the others are unloaded and rebuilt.
 * Create_Makro_Button gives only a provisional place; Arrange_Makros sets the final ones, the
 * panel's height and the bar's range. scrollUnit_ links the bar's 16-bit value to twips, so
 * setting the range and scrolling must use the same unit.
 */
#include "app/mainwindow/MainProfilePanel.h"

#include "app/controls/common/gdxLabel.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/mainwindow/FrmPics.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/ModMakros.h"
#include "platform/core/VbError.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/Timer.h"

#include <algorithm>
#include <cmath>
#include <limits>

using platform::core::resumeNext;
using platform::forms::ControlPlace;

namespace {

constexpr int32_t kRowLeft = 80;
constexpr int32_t kFirstRowTop = 250;
constexpr int32_t kButtonGap = 50;
constexpr int32_t kRowGap = 80;
constexpr int32_t kGroupGap = 250;
constexpr int32_t kHeaderLeft = 20;
// Equal to kGroupGap, so a header starts right at the bottom of the group above and fills the gap
// before its own buttons.
constexpr int32_t kHeaderAbove = 250;
// Create_Makro_Button's provisional place: right of the button before.
constexpr double kProvisionalGap = 40;
constexpr int16_t kEditorIcon = 11;
constexpr int32_t kLongestDelay = 65535;
// 32768, the number of steps from 0 down to the lowest 16-bit value.
constexpr int32_t kBarSteps = -std::numeric_limits<int16_t>::min();

// Halves go away from zero: 2.5 becomes 3.
int32_t twips(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

// Loaded elements of MButton and LGroup are made by their ProgID, as the
// template's type gives it.
template <class T> void registerElementClass(const char* progId)
{
    platform::forms::registerControlClass(progId, [](const ControlPlace& place) {
        auto control = std::make_unique<T>(place);
        control->placed(nullptr);
        return control;
    });
}

// An index without an element raises, which is how an unknown source or target code shows up.
platform::ole::Picture iconOf(
    const platform::forms::ControlArray<platform::forms::Image>& icons, int16_t index)
{
    return icons(index).Picture();
}

} // namespace

MainProfilePanel::MainProfilePanel(FrmCapsilo& form, const MakroState& state, FrmPics& pictures)
    : form_(form)
    , state_(state)
    , pictures_(pictures)
{
    // The static runs the registration once for the whole program, however many panels are made.
    // It has to happen before the first Load of an element.
    static const bool registered = [] {
        registerElementClass<Button>("VB.Button");
        registerElementClass<gdxLabel>("VB.gdxLabel");
        return true;
    }();
    (void)registered;
}

// Element 0, the template, is counted as well.
long MainProfilePanel::MButtonCount() const
{
    return form_.MButton.Count();
}

void MainProfilePanel::UnloadMakroButtons()
{
    // The paint holds refer to the buttons, so they must go before the buttons are destroyed.
    held_.clear();
    for (int16_t i = form_.MButton.UBound(); i >= 1; --i)
        form_.MButton.Unload(i);
}

// Appends one button after the highest index, so buttons made in collection order have the index
// of their profile.
void MainProfilePanel::Create_Makro_Button(const MakroButtonArgs& args)
{
    const int16_t index = static_cast<int16_t>(form_.MButton.UBound() + 1);
    Button& button = form_.MButton.Load(index);
    // This hold outlives the call and lasts until releaseButtonPaints or an unload; the local one
    // below ends with the function.
    if (holdingNew_)
        held_.push_back(std::make_unique<platform::forms::HeldPaints>(button));
    button.accessibleRole(platform::forms::AccessibleRole::ListItem);
    // One paint for the whole set-up instead of one for each setter.
    const platform::forms::HeldPaints hold(button);
    // The index is captured by value, because it tells the form's shared handler which button was
    // meant.
    button.MouseDown = [this, index](int16_t& pressed, int16_t& shift, float& x, float& y) {
        form_.MButton_MouseDown(index, pressed, shift, x, y);
    };
    button.MouseIn = [this, index] { form_.MButton_MouseIn(index); };
    // Cleared first, so a slot that is not filled below, such as the second when Ziel2 is not 1,
    // shows no icon.
    for (auto slot :
        { &ButtonProps::Picture1, &ButtonProps::Picture2, &ButtonProps::Picture3, &ButtonProps::Picture4 })
        letIfChanged(button, slot, platform::ole::Picture());
    letIfChanged(button, &ButtonProps::Quelle, args.QuellIcon);
    letIfChanged(button, &ButtonProps::Ziel, args.Ziel1);
    letIfChanged(button, &ButtonProps::Group, args.Gruppe);
    letIfChanged(button, &ButtonProps::MakroIndex, args.MakroIndex);
    letIfChanged(button, &ButtonProps::HotKey, args.sHotkey);
    letIfChanged(button, &ButtonProps::Picture, iconOf(pictures_.ICap48, args.QuellIcon));
    letIfChanged(button, &ButtonProps::Value, false);
    letIfChanged(button, &ButtonProps::Picture1, iconOf(pictures_.IZiel, args.Ziel1));
    // Ziel2 is a flag for the editor and not an icon number like the other three.
    if (args.Ziel2 == 1)
        letIfChanged(button, &ButtonProps::Picture2, iconOf(pictures_.IZiel, kEditorIcon));
    letIfChanged(button, &ButtonProps::Picture3, iconOf(pictures_.IZiel, args.Ziel3));
    letIfChanged(button, &ButtonProps::Picture4, iconOf(pictures_.IZiel, args.Ziel4));
    letIfChanged(button, &ButtonProps::Caption, args.Title);
    letIfChanged(button, &ButtonProps::Description, args.Description);
    // Comes after the icon lookups: if one of them raises, this line and the move are not reached.
    button.Visible(true);
    const Button& before = form_.MButton(static_cast<int16_t>(index - 1));
    button.Move(before.Left() + before.Width() + kProvisionalGap, before.Top());
}

// Affects buttons created from now on; those already there paint as before. Without the matching
// release the new ones stay unpainted.
void MainProfilePanel::holdNewButtonPaints()
{
    holdingNew_ = true;
}

void MainProfilePanel::releaseButtonPaints()
{
    // Destroying the holds is what lets the buttons paint.
    holdingNew_ = false;
    held_.clear();
}

// Leaves the buttons at their provisional places, so Arrange_Makros has to follow.
void MainProfilePanel::Redraw_Makro_Buttons()
{
    UnloadMakroButtons();
    for (long i = 1; i <= state_.MakroCollection.Count(); ++i)
        Create_Makro_Button(ModMakros::MakroButtonFor(state_, static_cast<int16_t>(i)));
}

void MainProfilePanel::SetFirstGroupCaption(const std::string& caption)
{
    form_.LGroup(0).Let(&gdxLabelProps::Caption, caption);
}

// Gives no position. The header lasts until the next Arrange_Makros, which unloads all but element
// 0 and makes them anew from the group collection.
void MainProfilePanel::AddGroupLabel(const std::string& caption)
{
    const int16_t index = static_cast<int16_t>(form_.LGroup.UBound() + 1);
    gdxLabel& header = form_.LGroup.Load(index);
    connectGroupLabel(index);
    header.Visible(true);
    header.Let(&gdxLabelProps::Caption, caption);
}

// Needed after each Load, since an unloaded header takes its handler with it.
void MainProfilePanel::connectGroupLabel(int16_t index)
{
    form_.LGroup(index).MouseUp = [this, index](int16_t button, int16_t shift, float x, float y) {
        form_.LGroup_MouseUp(index, button, shift, x, y);
    };
}

// Works in one pass with x and y as the running place of the next button. Each step has its own
// resumeNext, so a failing control is skipped and the rest is still laid out.
void MainProfilePanel::Arrange_Makros()
{
    platform::forms::PictureBox& frame = *form_.Frame_Makros;
    platform::forms::PictureBox& panel = *form_.PMakros;
    platform::forms::VScrollBar& bar = *form_.VScroll1;
    const auto& buttons = form_.MButton;
    const auto& headers = form_.LGroup;
    // The bar's width is left out even if the bar ends up hidden, so the row breaks do not depend
    // on whether it shows.
    resumeNext([&] { panel.Width(frame.ScaleWidth() - bar.Width()); });
    resumeNext([&] { bar.Left(frame.ScaleWidth() - bar.Width()); });
    resumeNext([&] { bar.Height(frame.ScaleHeight()); });
    int32_t x = kRowLeft;
    int32_t y = kFirstRowTop;
    resumeNext([&] {
        for (int16_t i = headers.UBound(); i >= 1; --i)
            headers.Unload(i);
    });
    const long groups = state_.GroupCollection.Count();
    // Starts at 2 because group 1 uses the permanent header 0; group i therefore has header i - 1.
    for (long k = 2; k <= groups; ++k)
        resumeNext([&] {
            const int16_t index = static_cast<int16_t>(headers.UBound() + 1);
            gdxLabel& header = headers.Load(index);
            connectGroupLabel(index);
            header.Visible(true);
            header.Width(frame.ScaleWidth());
        });
    resumeNext([&] { headers(0).Let(&gdxLabelProps::Caption, state_.GroupCollection.Item(1)->GroupName); });
    resumeNext([&] { headers(0).Width(frame.ScaleWidth()); });
    resumeNext([&] { headers(0).Left(kHeaderLeft); });
    for (long i = 1; i <= groups; ++i) {
        const std::string& name = state_.GroupCollection.Item(i)->GroupName;
        if (i > 1) {
            const auto header = static_cast<int16_t>(i - 1);
            resumeNext([&] { headers(header).Left(kHeaderLeft); });
            resumeNext([&] { headers(header).Top(y - kHeaderAbove); });
            resumeNext([&] { headers(header).Let(&gdxLabelProps::Caption, name); });
        }
        const int16_t n = buttons.UBound();
        // All buttons are scanned for each group, so the groups follow the collection's order and
        // the buttons within a group their index.
        for (int16_t j = 1; j <= n; ++j)
            resumeNext([&] {
                Button& button = buttons(j);
                if (button.Props().Group != name)
                    return;
                const int32_t width = twips(button.Width());
                // With buttons 3000 wide and a panel of 9500, x runs 80, 3130, 6180. The next
                // would be at 9230 and end at 12230, so it starts a new row at 80.
                if (x + width >= twips(panel.Width())) {
                    x = kRowLeft;
                    y += twips(buttons(0).Height()) + kRowGap;
                }
                if (button.Visible()) {
                    button.Move(x, y);
                    x += width + kButtonGap;
                }
            });
        // Steps past the group's last row: from y 1230 and a height of 900 to 2380. The next
        // header then sits at 2130, just where that row ends.
        resumeNext([&] { y += twips(buttons(buttons.UBound()).Height()) + kGroupGap; });
        x = kRowLeft;
    }
    resumeNext([&] { panel.Height(buttons(0).Height() + y); });
    resumeNext([&] {
        if (panel.Height() >= frame.Height()) {
            bar.Visible(true);
            showScrollRange(scrollRange());
        } else {
            // A panel smaller than the frame is stretched to cover it, including the strip the bar
            // would take.
            panel.Height(frame.Height());
            panel.Width(frame.Width());
            bar.Visible(false);
        }
    });
}

// A frame of 5000 and a panel of 8000 give -3000; a panel that fits gives 0.
int32_t MainProfilePanel::scrollRange() const
{
    return std::min(0, twips(form_.Frame_Makros->Height()) - twips(form_.PMakros->Height()));
}

// The bar's range reaches the panel's last row: a range beyond 16 bits is
// counted in steps of more than one twip.
void MainProfilePanel::showScrollRange(int32_t range)
{
    platform::forms::VScrollBar& bar = *form_.VScroll1;
    // Rounded up, so the steps always fit 16 bits: a range of -3000 gives unit 1, and -70000 gives
    // unit 3 with -23334 steps.
    const int32_t unit = std::max(1, (-range + kBarSteps - 1) / kBarSteps);
    const auto steps = static_cast<int16_t>(-((-range + unit - 1) / unit));
    if (bar.Max() != steps)
        bar.Max(steps);
    // With the same unit the bar's value still means the same place and needs no conversion.
    if (unit == scrollUnit_)
        return;
    // The same place of the panel in the new steps.
    const int32_t top = bar.Value() * scrollUnit_;
    // Replaced only after the old unit has turned the value into twips, and before the new value
    // is set. A value of -20000 at unit 1 becomes -6666 at unit 3.
    scrollUnit_ = unit;
    bar.Value(static_cast<int16_t>(std::clamp(top / unit, int32_t(steps), 0)));
}

// The larger of two negative numbers is the smaller shift. At -23334 steps of 3 twips the product
// is -70002, and the limit brings it back to -70000, so the panel's end stays at the frame's.
void MainProfilePanel::VScroll1_Scroll()
{
    resumeNext(
        [&] { form_.PMakros->Top(std::max(int32_t(form_.VScroll1->Value()) * scrollUnit_, scrollRange())); });
}

void MainProfilePanel::SetCaptureDelayInterval(int32_t milliseconds)
{
    // A delay of 0 becomes 1 and one of 70000 becomes 65535, without an error.
    form_.tmrCapture->Interval(std::clamp(milliseconds, 1, kLongestDelay));
}
