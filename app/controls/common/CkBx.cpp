/*
 * Implements a check box that shows one of its held pictures and draws the caption beside it. The
 * enabled flag, the colour and the value together choose the picture. Setters and input handlers
 * change that state, show the matching picture and then call DrawCaption, which redraws the text
 * and renews the mask from the finished image. Changes made by click or keyboard pass through
 * toggle() and so through Value().
 */
#include "app/controls/common/CkBx.h"
#include "platform/ole/ObjectVariants.h"

#include "platform/core/Convert.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/forms/LoadPicture.h"
#include "platform/gdi/Brushes.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/Text.h"
#include "platform/ole/OleColor.h"

#include <algorithm>
#include <limits>
#include <utility>

using platform::core::Variant;

namespace {

using H = CkBx::Holder;

constexpr int kCaptionLeft = 20;
constexpr int16_t kSpace = 32;

// Raises the overflow error before the caller assigns anything, so the member keeps its old value:
// 32767 passes, 32768 raises.
int16_t sixteenBits(int32_t value)
{
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        platform::core::raise(platform::core::vbErrOverflow);
    return static_cast<int16_t>(value);
}

// The unchecked and checked pictures of CheckRed, CheckGreen and CheckBlue.
constexpr std::array<std::pair<H, H>, 3> kColourPictures { {
    { H::imgBlankRed, H::imgRedCheck },
    { H::imgBlankCheck, H::imgGreenCheck },
    { H::imgBlankCheck, H::imgBlueCheck },
} };

} // namespace

// The names must stand in the order of the Holder enum, in which blue comes before green. They
// also form the file names the constructor loads.
const char* CkBx::holderName(Holder holder)
{
    static constexpr std::array<const char*, 8> kNames { "imgBlankRed", "imgRedCheck", "imgBlankCheck",
        "imgBlueCheck", "imgGreenCheck", "imgGrayUnChecked", "imgGrayChecked", "imgStore" };
    return kNames[static_cast<size_t>(holder)];
}

CkBx::CkBx(const platform::forms::ControlPlace& place)
    : UserControl(place)
{
    // Stops before imgStore, which has no file: UpdateStatePicture fills it with a copy of the
    // current checked picture.
    for (size_t i = 0; i < static_cast<size_t>(Holder::imgStore); ++i) {
        const std::string file = platform::core::programFolder() + "/res/checkbox/"
            + holderName(static_cast<Holder>(i)) + ".png";
        // A picture that cannot be read leaves its holder empty; the box
        // still works, without that look.
        try {
            holders_[i] = platform::forms::LoadPicture(file);
        } catch (const platform::core::VbError&) {
        }
    }
    ScaleMode(platform::forms::vbPixels);
    AutoRedraw(true);
    BackStyle(0);
    // The background and the mask share one colour, so whatever the picture, text and bar leave
    // unpainted counts as see-through. Changing only one of them would make the background
    // visible.
    UserControl::BackColor(kSeeThrough);
    MaskColor(kSeeThrough);
    setPixelGeometry(0, 0, 97, 20);
}

const platform::forms::PropertyTable& CkBx::properties() const
{
    using P = platform::forms::PropertyRows<CkBx>;
    // Interface order. Font and ForeColor are kept in the bag too, with the
    // host's ambient values as defaults (UserControl_WriteProperties).
    static const platform::forms::PropertyTable table(SurfaceControl::properties(),
        {
            P::value("Caption", &CkBx::Caption, &CkBx::Caption).savedWithDisplayName(),
            P::value("CheckColor", &CkBx::CheckColor, &CkBx::CheckColor).saved(int16_t(CheckRed)),
            P::value("Enabled", &CkBx::Enabled, &CkBx::Enabled).saved(true),
            { "Font",
                [](const Control& c) {
                    return platform::ole::fontVariant(static_cast<const CkBx&>(c).Font());
                },
                [](Control& c, const Variant& v) { static_cast<CkBx&>(c).Font(platform::ole::fontOf(v)); },
                {}, false },
            P::value("ForeColor", &CkBx::ForeColor, &CkBx::ForeColor),
            P::value("Value", &CkBx::Value, &CkBx::Value).saved(int16_t(0)),
        });
    return table;
}

void CkBx::Caption(std::string value)
{
    changeProperty(caption_, std::move(value), "Caption");
    DrawCaption();
}

// A colour outside 0 to 2 is stored all the same, but UpdateStatePicture then returns early and
// the picture on show stays.
void CkBx::CheckColor(int32_t value)
{
    checkColor_ = sixteenBits(value);
    UpdateStatePicture();
    PropertyChanged("CheckColor");
    DrawCaption();
}

// Going through Value() also reports "Value" as changed, besides "Enabled". With value 5,
// disabling shows the grey checked picture, although statePicture() has none for it. Enabling
// again shows imgStore for a moment, until the closing UpdateStatePicture puts the unchecked
// picture back, since only 1 counts as checked.
void CkBx::Enabled(bool value)
{
    enabled_ = value;
    Value(value_);
    if (value_ != 0)
        show(enabled_ ? Holder::imgStore : Holder::imgGrayChecked);
    else
        showStatePicture();
    UpdateStatePicture();
    PropertyChanged("Enabled");
    DrawCaption();
}

void CkBx::Font(platform::ole::Font font)
{
    UserControl::Font(std::move(font));
    PropertyChanged("Font");
    DrawCaption();
}

void CkBx::ForeColor(uint32_t color)
{
    UserControl::ForeColor(color);
    PropertyChanged("ForeColor");
    DrawCaption();
}

void CkBx::Value(int32_t value)
{
    value_ = sixteenBits(value);
    // UpdateStatePicture refreshes imgStore but does nothing on a disabled box; showStatePicture
    // then covers the grey pictures.
    UpdateStatePicture();
    showStatePicture();
    PropertyChanged("Value");
    DrawCaption();
}

void CkBx::UserControl_InitProperties()
{
    // Works on a clone, so the new size and weight do not reach others that share the font object.
    platform::ole::Font font = UserControl::Font()->Clone();
    font->Size(10);
    font->Bold(true);
    UserControl::Font(std::move(font));
    Enabled(true);
}

// Uses the base class setters, so loading does not report Font and ForeColor as changed or redraw
// for each one; a single DrawCaption follows once both are in place.
void CkBx::UserControl_ReadProperties(const platform::forms::PropertyBag& PropBag)
{
    const platform::forms::AmbientProperties ambient = Ambient();
    // The host's font is copied, so that the box's and the host's stay apart.
    UserControl::Font(platform::ole::fontOf(
        PropBag.ReadProperty("Font", platform::ole::fontVariant(ambient.Font->Clone()))));
    UserControl::ForeColor(static_cast<uint32_t>(
        platform::core::CLng(PropBag.ReadProperty("ForeColor", static_cast<int32_t>(ambient.ForeColor)))));
    DrawCaption();
    UpdateStatePicture();
}

// The defaults must agree with those in UserControl_ReadProperties: a setting equal to its default
// may be left out of the bag and is then restored from the default given there.
void CkBx::UserControl_WriteProperties(platform::forms::PropertyBag& PropBag)
{
    const platform::forms::AmbientProperties ambient = Ambient();
    PropBag.WriteProperty(
        "Font", platform::ole::fontVariant(Font()), platform::ole::fontVariant(ambient.Font));
    // Colours are kept as signed 32-bit numbers, so a system colour such as 0x80000012 is written
    // as -2147483630; the cast on reading restores it.
    PropBag.WriteProperty(
        "ForeColor", static_cast<int32_t>(ForeColor()), static_cast<int32_t>(ambient.ForeColor));
}

void CkBx::UserControl_Click()
{
    if (!enabled_)
        return;
    toggle();
    PropertyChanged("Value");
    // Comes after toggle(), so a Click handler already sees the new value.
    raiseClick();
    DrawCaption();
}

void CkBx::UserControl_KeyDown(int16_t& KeyCode, int16_t)
{
    // A disabled option must not change, whatever the key.
    if (KeyCode != kSpace || !enabled_)
        return;
    toggle();
    UpdateStatePicture();
    showStatePicture();
    PropertyChanged("Value");
    DrawCaption();
}

void CkBx::UserControl_Resize()
{
    showStatePicture();
    DrawCaption();
}

void CkBx::toggle()
{
    // Any value other than 1 becomes 1: 0 and 5 both turn into 1, and 1 turns into 0.
    Value(value_ == 1 ? 0 : 1);
}

void CkBx::UserControl_GotFocus()
{
    if (showsFocusMark())
        DrawCaption();
}

void CkBx::UserControl_LostFocus()
{
    // Redraws without asking showsFocusMark(), because a bar drawn earlier has to go even when the
    // mark no longer applies.
    DrawCaption();
}

// The order matters: the old text and bar are cleared first, and the mask is taken from Image()
// only after the new ones are drawn. Taken earlier, it would miss them.
void CkBx::DrawCaption()
{
    PictureBoxSurface::Cls();
    platform::gdi::RECT textRect { kCaptionLeft, 0, clientWidthPixels(), clientHeightPixels() };
    platform::gdi::DrawText(hDC(), caption_, &textRect, 0);
    if (showsFocusMark())
        drawFocusMark();
    MaskPicture(Image());
    Refresh();
}

// The caption sits at the top, with the host showing around it: the mark
// of the keyboard's focus is a bar two pixels high under it, in its colour.
void CkBx::drawFocusMark()
{
    platform::gdi::SIZE text {};
    if (caption_.empty() || !platform::gdi::GetTextExtentPoint32(hDC(), caption_, &text))
        return;
    // The bar stays inside the control. With text 16 high in a client height of 20, bottom is 19
    // and the bar fills rows 17 and 18, as FillRect leaves out the bottom row. With text 20 high,
    // bottom is held at 20 and the bar covers rows 18 and 19, over the foot of the text.
    const int32_t bottom = std::min(text.cy + 3, clientHeightPixels());
    const platform::gdi::RECT bar { kCaptionLeft, bottom - 2, kCaptionLeft + text.cx, bottom };
    platform::ole::COLORREF colour = 0;
    if (platform::ole::OleTranslateColor(ForeColor(), &colour) != platform::ole::S_OK)
        colour = 0;
    const platform::gdi::UniqueGdiObject brush(platform::gdi::CreateSolidBrush(colour));
    platform::gdi::FillRect(hDC(), &bar, brush.get());
}

void CkBx::UpdateStatePicture()
{
    if (!enabled_ || checkColor_ < CheckRed || checkColor_ > CheckBlue)
        return;
    // The rows of kColourPictures follow the eCheckColor numbers. CheckBlue is 2, so value 1 gives
    // imgBlueCheck and any other value gives imgBlankCheck, which green uses too.
    const auto& [unchecked, checked] = kColourPictures[static_cast<size_t>(checkColor_)];
    if (value_ == 1) {
        holders_[static_cast<size_t>(Holder::imgStore)] = holders_[static_cast<size_t>(checked)];
        show(Holder::imgStore);
    } else {
        show(unchecked);
    }
}

// When disabled the colour plays no part, and a value other than 0 or 1 yields nothing, so the
// current picture stays. When enabled, every value but 1 counts as unchecked.
std::optional<CkBx::Holder> CkBx::statePicture() const
{
    if (!enabled_) {
        if (value_ == 0)
            return Holder::imgGrayUnChecked;
        if (value_ == 1)
            return Holder::imgGrayChecked;
        return std::nullopt;
    }
    if (checkColor_ < CheckRed || checkColor_ > CheckBlue)
        return std::nullopt;
    const auto& [unchecked, checked] = kColourPictures[static_cast<size_t>(checkColor_)];
    return value_ == 1 ? checked : unchecked;
}

void CkBx::showStatePicture()
{
    if (const std::optional<Holder> holder = statePicture())
        show(*holder);
}

void CkBx::show(Holder holder)
{
    PictureBoxSurface::Picture(holders_[static_cast<size_t>(holder)]);
}
