/*
 * Connects the button's values with its host: by name through a property table, through typed
 * setters, and through the property bag that saves and restores them. A row marked Setter::Surface
 * stands for a value held by the surface or by mouseIcon_ and is picked by name; the other rows
 * address a field of props_. Setters end in afterLet, which announces the change, runs a preset if
 * the row asks for one, and paints unless the row is store-only. Restoring writes the props_
 * fields directly, so no preset runs over them.
 */
#include "app/controls/button/Button.h"

#include "app/controls/button/ButtonPresets.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"

#include <limits>

using ButtonProperties::Row;
using ButtonProperties::Setter;
using platform::core::Variant;

Button::Button(const platform::forms::ControlPlace& place)
    : UserControl(place)
{
}

Button::~Button() = default;

const platform::forms::PropertyTable& Button::properties() const
{
    // Built on the first call and shared by all buttons, so the accessors work on the control they
    // are given, not on this. They keep references to the rows, which must outlive the table.
    static const platform::forms::PropertyTable table = [this] {
        std::vector<platform::forms::PropertyRow> rows;
        for (const Row& row : ButtonProperties::rows()) {
            platform::forms::PropertyRow named { row.name,
                [&row](const platform::forms::Control& c) {
                    return static_cast<const Button&>(c).getByRow(row);
                },
                {}, {}, false };
            if (!row.readOnly)
                named.let = [&row](platform::forms::Control& c, const Variant& v) {
                    static_cast<Button&>(c).letByRow(row, v);
                };
            rows.push_back(std::move(named));
        }
        return platform::forms::PropertyTable(SurfaceControl::properties(), std::move(rows));
    }();
    return table;
}

Variant Button::getByRow(const Row& row) const
{
    const std::string_view name = row.name;
    if (row.setter != Setter::Surface)
        return ButtonProperties::toVariant(props_, row.field);
    if (name == "hDC")
        return Variant(static_cast<int32_t>(hDC()));
    if (name == "hwnd")
        return Variant(static_cast<int32_t>(hWnd()));
    if (name == "Enabled")
        return Variant(Enabled());
    if (name == "Font")
        return platform::ole::fontVariant(Font());
    if (name == "MousePointer")
        return Variant(MousePointer());
    // A Surface row not named above ends up here, as in the last branch of letByRow, so another
    // such row needs a branch in both.
    return ButtonProperties::pictureVariant(mouseIcon_);
}

void Button::letByRow(const Row& row, const Variant& value)
{
    const std::string_view name = row.name;
    if (row.setter != Setter::Surface) {
        ButtonProperties::fromVariant(props_, row.field, value);
        // The Surface branches below call setters that end in afterLet themselves; calling it for
        // them too would announce and paint twice.
        afterLet(row);
    } else if (name == "Enabled") {
        Enabled(platform::core::CBool(value));
    } else if (name == "Font") {
        Font(platform::ole::fontOf(value));
    } else if (name == "MousePointer") {
        MousePointer(platform::core::CLng(value));
    } else {
        MouseIcon(ButtonProperties::pictureOf(value));
    }
}

void Button::afterLet(const Row& row)
{
    // The announcement precedes the preset, and a preset gets only props_, so the further values
    // it changes are not announced here.
    PropertyChanged(row.name);
    switch (row.setter) {
    case Setter::StoreOnly:
        return;
    case Setter::StylePreset:
        ButtonPresets::applyStylePreset(props_);
        break;
    case Setter::ThemePreset:
        ButtonPresets::applyThemePreset(props_);
        break;
    case Setter::Repaint:
    case Setter::Surface:
        break;
    }
    Paint();
}

void Button::Enabled(bool value)
{
    UserControl::Enabled(value);
    // Hover tracking holds the mouse capture while the pointer is inside; a disabled button that
    // kept it would go on drawing other windows' mouse input to itself.
    if (!value)
        giveUpCapture();
    afterLet(*ButtonProperties::byName("Enabled"));
}

void Button::Font(platform::ole::Font font)
{
    UserControl::Font(std::move(font));
    afterLet(*ButtonProperties::byName("Font"));
}

void Button::MousePointer(int32_t value)
{
    // Checked before the cast, which would turn 40000 into -25536.
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        platform::core::raise(platform::core::vbErrOverflow);
    UserControl::MousePointer(static_cast<int16_t>(value));
    afterLet(*ButtonProperties::byName("MousePointer"));
}

void Button::MouseIcon(platform::ole::Picture picture)
{
    mouseIcon_ = std::move(picture);
    afterLet(*ButtonProperties::byName("MouseIcon"));
}

void Button::Refresh()
{
    UserControl::Refresh();
    Paint();
}

void Button::UserControl_InitProperties()
{
    setPixelGeometry(pixelLeft(), pixelTop(), 1200 / kTwipsPerPixel, 500 / kTwipsPerPixel);
    props_ = ButtonProps {};
    Let(&ButtonProps::IsMakroButton, false);
    props_.Caption = Ambient().DisplayName;
    UserControl::Enabled(true);
    // Cloned before renaming, so whoever else holds the surface's font object keeps its name.
    platform::ole::Font tahoma = UserControl::Font()->Clone();
    tahoma->Name("Tahoma");
    UserControl::Font(std::move(tahoma));
    Paint();
}

void Button::UserControl_ReadProperties(const platform::forms::PropertyBag& PropBag)
{
    // Enabled and MousePointer go straight to the surface, without announcement or paint; Font and
    // MouseIcon use the setters, which ask for a paint with whatever has been restored by then.
    for (const std::string_view key : ButtonProperties::restoreOrder()) {
        const Row& row = *ButtonProperties::byBagKey(key);
        if (key == "Enabled")
            UserControl::Enabled(platform::core::CBool(PropBag.ReadProperty(key, row.bagDefault)));
        else if (key == "Font")
            Font(
                platform::ole::fontOf(PropBag.ReadProperty(key, platform::ole::fontVariant(Ambient().Font))));
        else if (key == "MouseIcon")
            MouseIcon(ButtonProperties::pictureOf(PropBag.ReadProperty(key, row.bagDefault)));
        else if (key == "MousePointer")
            UserControl::MousePointer(platform::core::CInt(PropBag.ReadProperty(key, row.bagDefault)));
        else
            ButtonProperties::fromVariant(props_, row.field, PropBag.ReadProperty(key, row.bagDefault));
    }
}

void Button::UserControl_WriteProperties(platform::forms::PropertyBag& PropBag)
{
    // Each default must be the one UserControl_ReadProperties passes for the key, or a value left
    // out as default would come back changed.
    for (const std::string_view key : ButtonProperties::saveOrder()) {
        const Row& row = *ButtonProperties::byBagKey(key);
        if (key == "Enabled")
            PropBag.WriteProperty(key, Variant(Enabled()), row.bagDefault);
        else if (key == "Font")
            PropBag.WriteProperty(
                key, platform::ole::fontVariant(Font()), platform::ole::fontVariant(Ambient().Font));
        else if (key == "MouseIcon")
            PropBag.WriteProperty(key, ButtonProperties::pictureVariant(mouseIcon_), row.bagDefault);
        else if (key == "MousePointer")
            PropBag.WriteProperty(key, Variant(UserControl::MousePointer()), row.bagDefault);
        else
            PropBag.WriteProperty(key, ButtonProperties::toVariant(props_, row.field), row.bagDefault);
    }
}
