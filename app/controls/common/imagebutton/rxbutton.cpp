/*
 * Sets up the button and carries its properties between the host, the model m_ and the property
 * bag, all driven by one table of rows. A let stores its value in the model or the host control,
 * then the row's After kind decides what is derived again, whether the button is redrawn and which
 * name is announced. Loading goes around the lets: it fills the model directly and ends in
 * resizeHandling, which applies the region and redraws. Where several steps follow a change, the
 * style scheme comes first, then the scheme colours, the host's text colour, the region and at
 * last the redraw, since the painters read what the earlier steps left in m_.
 */
#include "app/controls/common/imagebutton/rxbutton.h"

#include "app/controls/common/imagebutton/rxbuttonPaint.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PropertyBag.h"
#include "platform/shell/ShellExecute.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/SystemCursors.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using platform::core::Variant;
using rxbuttonProperties::After;
using rxbuttonProperties::Row;

namespace {

constexpr int32_t kStyleFlatHighlight = 4;
constexpr int16_t kPointerCustom = 99;
constexpr int32_t kNewWidth = 75;
constexpr int32_t kNewHeight = 25;

bool startsWithNoCase(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(),
            [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

} // namespace

rxbutton::rxbutton(const platform::forms::ControlPlace& place)
    : UserControl(place)
{
    ScaleMode(platform::forms::vbPixels);
    setPixelGeometry(0, 0, kNewWidth, kNewHeight);
    // The model keeps a plain pointer back to this control, through which the painters can reach
    // its drawing steps.
    m_.drawing = this;
    m_.hwnd = hWnd();
    m_.Font = Control::Font();
    // The tables depend on nothing but the level 0 to 255, so building them once per button is
    // enough.
    rxbuttonPaint::BuildPictureTables(m_);
    // Every system here is of the wide-character kind.
    m_.UnicodeText = true;
    // The default call takes client pixels and turns them into screen pixels before it opens the
    // menu; popupCall can put another in its place.
    popup_ = [this](platform::forms::Menu& menu, uint32_t flags, int32_t x, int32_t y,
                 platform::forms::Menu* defaultItem) {
        platform::gdi::POINT at { x, y };
        platform::ui::ClientToScreen(hWnd(), &at);
        platform::forms::PopupMenu(menu, flags, at, defaultItem);
    };
    // Without a window there is no hook, and timerHook_ stays 0, which the destructor tests.
    // Timers with other ids are passed over.
    if (hWnd())
        timerHook_ = platform::ui::HookMessage(hWnd(), platform::ui::WM_TIMER, platform::ui::HookTime::After,
            [this](bool, bool&, platform::ui::LRESULT&, platform::ui::Hwnd, uint32_t, platform::ui::WPARAM id,
                platform::ui::LPARAM) {
                if (id == kOverTimerId)
                    hoverTick();
            });
}

rxbutton::~rxbutton()
{
    // The hook's function holds this, so the timer is stopped and the hook removed before the
    // members go.
    overTimer(false);
    if (timerHook_)
        platform::ui::UnhookMessage(timerHook_);
}

const platform::forms::PropertyTable& rxbutton::properties() const
{
    // Built at the first call and shared by every button. The accessors therefore take the control
    // as an argument and hold only a reference to their row, so the rows must live as long as this
    // table.
    static const platform::forms::PropertyTable table = [this] {
        std::vector<platform::forms::PropertyRow> rows;
        for (const Row& row : rxbuttonProperties::rows()) {
            platform::forms::PropertyRow named { row.name,
                [&row](const platform::forms::Control& c) {
                    return static_cast<const rxbutton&>(c).getByRow(row);
                },
                {}, {}, false };
            // A read-only row keeps an empty let.
            if (row.after != After::ReadOnly)
                named.let = [&row](platform::forms::Control& c, const Variant& v) {
                    static_cast<rxbutton&>(c).letByRow(row, v);
                };
            rows.push_back(std::move(named));
        }
        return platform::forms::PropertyTable(SurfaceControl::properties(), std::move(rows));
    }();
    return table;
}

Variant rxbutton::getByRow(const Row& row) const
{
    // The pointer and its icon live in the host control, not in the model, so they are asked for
    // there. A read-only row answers with the window handle whatever its name.
    switch (row.after) {
    case After::ReadOnly:
        return Variant(static_cast<int32_t>(hWnd()));
    case After::MousePointer:
        return Variant(Control::MousePointer());
    case After::MouseIcon:
        return rxbuttonProperties::pictureVariant(Control::MouseIcon());
    default:
        return rxbuttonProperties::toVariant(m_, row.field);
    }
}

void rxbutton::letByRow(const Row& row, const Variant& value)
{
    switch (row.after) {
    case After::ReadOnly:
        platform::core::raise(383, {}, "Property is read-only");
    case After::MousePointer:
        MousePointer(platform::core::CInt(value));
        PropertyChanged(row.name);
        return;
    case After::MouseIcon:
        MouseIcon(rxbuttonProperties::pictureOf(value));
        return;
    case After::PictureNormal: {
        m_.PictureNormal = rxbuttonProperties::pictureOf(value);
        if (!m_.PictureNormal) {
            resizeHandling();
            m_.PictureHot = m_.PictureDown = nullptr;
            PropertyChanged("PictureHot");
            PropertyChanged("PictureDown");
        } else {
            RedrawButton();
            PropertyChanged("PictureNormal");
        }
        return;
    }
    // A hot or down picture given while there is no normal one becomes the normal picture instead.
    // Together with the clearing above, this keeps those two from standing alone.
    case After::OtherPicture: {
        platform::ole::Picture picture = rxbuttonProperties::pictureOf(value);
        if (!m_.PictureNormal) {
            m_.PictureNormal = std::move(picture);
            PropertyChanged("PictureNormal");
            return;
        }
        // The row's field must be a picture member; std::get throws for any other kind.
        m_.*std::get<platform::ole::Picture rxbuttonModel::*>(row.field) = std::move(picture);
        PropertyChanged(row.name);
        RedrawButton();
        return;
    }
    case After::Value: {
        const bool v = platform::core::CBool(value);
        // A command button keeps no value: the let only brings it back to the normal state. In the
        // other modes the value is stored, and false also releases a button that was held down.
        if (m_.Mode != ModeCommand) {
            m_.Value = v;
            if (!v)
                m_.ButtonState = StateNormal;
            RedrawButton();
            PropertyChanged("Value");
        } else {
            m_.ButtonState = StateNormal;
            RedrawButton();
        }
        return;
    }
    default:
        rxbuttonProperties::fromVariant(m_, row.field, value);
        afterLet(row);
    }
}

void rxbutton::afterLet(const Row& row)
{
    switch (row.after) {
    case After::Store:
        break;
    // The property shows only in a picture, so without one a redraw would change nothing.
    case After::RedrawWithPicture:
        if (m_.PictureNormal)
            RedrawButton();
        break;
    case After::StyleScheme:
        rxbuttonPaint::ApplyStyleScheme(m_);
        rxbuttonPaint::ApplySchemeColors(m_);
        hostForeColor();
        ApplyButtonRegion();
        RedrawButton();
        break;
    case After::SchemeColors:
        rxbuttonPaint::ApplySchemeColors(m_);
        hostForeColor();
        RedrawButton();
        break;
    case After::BackColor:
        // A back colour of one's own turns the scheme to custom, except in the flat highlight
        // style, which keeps the scheme it has.
        if (m_.ButtonStyle != kStyleFlatHighlight)
            m_.ColorScheme = SchemeCustom;
        RedrawButton();
        break;
    // The access key is part of the caption, so it is worked out again with each new text.
    case After::Caption:
        SetAccessKeys();
        RedrawButton();
        break;
    case After::HostForeColor: {
        const uint32_t colour = m_.*std::get<uint32_t rxbuttonModel::*>(row.field);
        // A translated colour of -1 counts as no colour, and the host then keeps the one it has.
        if (rxbuttonPaint::TranslateColor(colour) != -1)
            SurfaceControl::ForeColor(colour);
        RedrawButton();
        break;
    }
    case After::Mode:
        // A button held down by check or option behaviour must not stay so once it is a command
        // button. Value is announced here as well as the name sent at the end.
        if (m_.Mode == ModeCommand)
            m_.ButtonState = StateNormal;
        RedrawButton();
        PropertyChanged("Value");
        break;
    case After::HandPointer:
        // The host's pointer goes back to the default and the hand cursor is loaded now, so that
        // showHandCursor has one to set.
        if (m_.HandPointer) {
            Control::MousePointer(platform::forms::vbDefault);
            loadHandCursor();
        }
        RedrawButton();
        break;
    case After::Enabled:
        Control::Enabled(m_.Enabled);
        RedrawButton();
        break;
    case After::Font:
        // The host's font change handling redraws and notifies.
        Control::Font(m_.Font);
        Refresh();
        // Returns early because fontChanged already announces the font; going on would announce it
        // twice.
        return;
    default:
        RedrawButton();
        break;
    }
    PropertyChanged(rxbuttonProperties::notified(row));
}

void rxbutton::fontChanged()
{
    SurfaceControl::fontChanged();
    // The font is taken back from the host, so that model and host agree whichever side the change
    // came from.
    m_.Font = Control::Font();
    RedrawButton();
    PropertyChanged("Font");
}

void rxbutton::hostForeColor()
{
    if (rxbuttonPaint::TranslateColor(m_.ForeColor) != -1)
        SurfaceControl::ForeColor(m_.ForeColor);
}

void rxbutton::MousePointer(int16_t value)
{
    Control::MousePointer(value);
}

void rxbutton::MouseIcon(const platform::ole::Picture& picture)
{
    // An icon the host refuses is no error for the caller; the pointer settings below are still
    // made.
    try {
        Control::MouseIcon(picture);
    } catch (const platform::core::VbError&) {
    }
    // A picture and the hand pointer exclude each other: a picture switches the hand off and
    // selects the custom pointer, no picture brings back the default one.
    if (picture) {
        m_.HandPointer = false;
        PropertyChanged("HandPointer");
        Control::MousePointer(kPointerCustom);
    } else {
        Control::MousePointer(platform::forms::vbDefault);
    }
    PropertyChanged("MouseIcon");
}

void rxbutton::loadHandCursor()
{
    // Loaded at the first need and kept. A failed load leaves 0, so the next call tries again.
    if (!handCursor_)
        handCursor_ = platform::ui::LoadCursor(0, platform::ui::IDC_HAND);
}

void rxbutton::showHandCursor()
{
    if (m_.HandPointer && handCursor_)
        platform::ui::SetCursor(handCursor_);
}

void rxbutton::refreshCachedSize()
{
    cachedWidth_ = static_cast<int32_t>(std::lround(ScaleWidth()));
    cachedHeight_ = static_cast<int32_t>(std::lround(ScaleHeight()));
}

Variant rxbutton::readDefault(const Row& row) const
{
    // The font and the system colours have no fixed default: they are asked for at each call and
    // follow the surroundings and the desktop of that moment.
    if (row.after == After::Font)
        return rxbuttonProperties::fontVariant(Ambient().Font);
    if (row.systemColorDefault)
        return Variant(rxbuttonPaint::TranslateColor(row.systemColorDefault));
    return row.readDefault;
}

Variant rxbutton::writtenDefault(const Row& row) const
{
    // Only rows with a fixed default can have a different one for writing than for reading.
    if (row.after == After::Font || row.systemColorDefault)
        return readDefault(row);
    return row.writtenDefault;
}

void rxbutton::UserControl_InitProperties()
{
    m_.ShowFocusRect = true;
    m_.Enabled = true;
    Control::Enabled(true);
    m_.ButtonStyle = StyleThemed;
    m_.Caption = Ambient().DisplayName;
    // A clone, so that the change of name does not reach other users of the host's font object.
    // Model and host then share this one clone.
    platform::ole::Font tahoma = Control::Font()->Clone();
    tahoma->Name("Tahoma");
    m_.Font = tahoma;
    Control::Font(std::move(tahoma));
    // 255 is full opacity: the picture's pixels are copied, not blended.
    m_.PictureOpacity = m_.PictureOpacityOnOver = 255;
    m_.PictureAlign = 1;
    m_.CaptionAlign = 1;
    m_.UseMaskColor = true;
    m_.MaskColor = 0xE0E0E0;
    refreshCachedSize();
    rxbuttonPaint::ApplyStyleScheme(m_);
    rxbuttonPaint::ApplySchemeColors(m_);
    hostForeColor();
    SetAccessKeys();
    RedrawButton();
}

void rxbutton::UserControl_ReadProperties(const platform::forms::PropertyBag& PropBag)
{
    for (const Row& row : rxbuttonProperties::rows()) {
        if (!row.bagKey)
            continue;
        // A key missing from the bag yields the row's read default, so every row with a key gets a
        // value.
        const Variant value = PropBag.ReadProperty(row.bagKey, readDefault(row));
        switch (row.after) {
        case After::MousePointer:
            Control::MousePointer(platform::core::CInt(value));
            break;
        case After::MouseIcon:
            // Goes straight to the host, since this class's own MouseIcon would also change
            // HandPointer and the pointer just read.
            try {
                Control::MouseIcon(rxbuttonProperties::pictureOf(value));
            } catch (const platform::core::VbError&) {
            }
            break;
        case After::Font:
            m_.Font = rxbuttonProperties::fontOf(value);
            Control::Font(m_.Font);
            break;
        default:
            rxbuttonProperties::fromVariant(m_, row.field, value);
            // hostForeColor reads ForeColor, so that row has to stand before this one for the
            // loaded colour to reach the host.
            if (row.field == rxbuttonProperties::Field(&rxbuttonModel::ForeColorHover))
                hostForeColor();
            break;
        }
    }
    Control::Enabled(m_.Enabled);
    SetAccessKeys();
    refreshCachedSize();
    if (m_.HandPointer) {
        loadHandCursor();
        // The hand pointer stays on only if its cursor could be loaded.
        m_.HandPointer = handCursor_ != 0;
    }
    resizeHandling();
}

void rxbutton::UserControl_WriteProperties(platform::forms::PropertyBag& PropBag)
{
    for (const Row& row : rxbuttonProperties::rows())
        if (row.bagKey)
            PropBag.WriteProperty(row.bagKey, getByRow(row), writtenDefault(row));
}

void rxbutton::UserControl_AmbientChanged(const std::string& PropertyName)
{
    // The flag is refreshed at every ambient change, but only the two names below lead to a
    // redraw.
    m_.DefaultFlag = Ambient().DisplayAsDefault;
    if (PropertyName == "DisplayAsDefault" || PropertyName == "BackColor")
        RedrawButton();
}

void rxbutton::resizeHandling()
{
    // 220 twips, on whole pixels.
    constexpr int32_t kMinimum = (220 + kTwipsPerPixel - 1) / kTwipsPerPixel;
    // Only the side that is too small grows. If the new size brings another resize, that call
    // finds the minimum met and sets no size again, so it ends there.
    if (pixelWidth() < kMinimum || pixelHeight() < kMinimum)
        setPixelGeometry(
            pixelLeft(), pixelTop(), std::max(pixelWidth(), kMinimum), std::max(pixelHeight(), kMinimum));
    ApplyButtonRegion();
    RedrawButton();
}

void rxbutton::UserControl_Resize()
{
    resizeHandling();
}

void rxbutton::UserControl_Show()
{
    // The button has a tooltip window of its own; the host's tip is emptied so that two do not
    // show.
    Control::ToolTipText("");
    m_.hwnd = hWnd();
}

void rxbutton::UserControl_Terminate()
{
    terminated_ = true;
    // No timer tick or menu of the host may be left behind once the control has ended.
    overTimer(false);
    UnsetPopupMenu();
}

void rxbutton::Subclass_WndProc(bool, bool&, platform::ui::LRESULT&, int32_t, int32_t, int32_t, int32_t) { }

void rxbutton::OpenWebsite(const std::string& sAddress)
{
    if (startsWithNoCase(sAddress, "http://") || startsWithNoCase(sAddress, "https://")
        || startsWithNoCase(sAddress, "mailto:"))
        platform::shell::startDetached("xdg-open", { sAddress });
}
