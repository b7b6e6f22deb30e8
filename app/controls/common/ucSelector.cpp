/*
 * Keeps a typed number and a pair of arrows in step, with the value held in tenths. A change on
 * either side is carried to the other: new text moves the scroll position, and a moved position
 * rewrites the text. The cycle ends because setPosition leaves an equal position alone. Changed is
 * raised by the scroll handler and by the Wert setter, so typing raises it only when the position
 * moves.
 */
#include "app/controls/common/ucSelector.h"

#include "platform/core/Convert.h"
#include "platform/core/Locale.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TextBox.h"

#include <optional>

namespace {

constexpr double kMostTenths = 1000;
constexpr int16_t kBackspace = 8;

} // namespace

ucSelector::ucSelector(const platform::forms::ControlPlace& place)
    : UserControl(place)
{
    PictureBoxSurface::BackColor(0xFFFFFF);
    setPixelGeometry(0, 0, 930 / kTwipsPerPixel, 330 / kTwipsPerPixel);
    tValue = &constituent<platform::forms::TextBox>("tValue");
    tValue->Move(15, 15, 630, 280);
    VScroll1 = &constituent<platform::forms::VScrollBar>("VScroll1");
    VScroll1->Move(645, 15, 270, 270);
    scroll_.Client(VScroll1);
    scroll_.Min(0);
    scroll_.Max(static_cast<int32_t>(kMostTenths));
    scroll_.SmallChange(1);
    scroll_.LargeChange(1);
    // Hooked up after the range is set, so VScroll1_Change cannot run while the scroll is half
    // prepared.
    scroll_.Change = [this] { VScroll1_Change(); };
    tValue->Change = [this] { tValue_Change(); };
    tValue->KeyPress = [this](int16_t& KeyAscii) { tValue_KeyPress(KeyAscii); };
    tValue->Text(platform::core::formatDouble(0));
}

ucSelector::~ucSelector()
{
    scroll_.Client(nullptr);
}

const platform::forms::PropertyTable& ucSelector::properties() const
{
    using P = platform::forms::PropertyRows<ucSelector>;
    static const platform::forms::PropertyTable table(
        SurfaceControl::properties(), { P::value("Wert", &ucSelector::Wert, &ucSelector::Wert) });
    return table;
}

void ucSelector::Wert(double value)
{
    // The arrows' range starts at 0; what lies below it (or is no number)
    // counts as 0.
    const double tenths = value * 10;
    tenths_ = tenths > kMostTenths ? kMostTenths : tenths >= 0 ? tenths : 0;
    setPosition(tenths_);
    raiseChanged();
}

void ucSelector::raiseChanged()
{
    double value = tenths_ / 10;
    Changed(value);
}

void ucSelector::setPosition(double tenths)
{
    // Ties go to the even tenth: 0.25 gives 2.5 and position 2, 0.75 gives 7.5 and position 8.
    const auto position = static_cast<int32_t>(platform::core::roundHalfEven(tenths));
    if (position != scroll_.Value())
        scroll_.Value(position);
}

void ucSelector::VScroll1_Change()
{
    // The position is a whole number, so a fraction in tenths_ ends here: 23.4 becomes 23 and the
    // text shows 2.3. Setting the text runs tValue_Change, which finds the position already right
    // and stops.
    tenths_ = scroll_.Value();
    tValue->Text(platform::core::formatDouble(tenths_ / 10));
    raiseChanged();
}

void ucSelector::tValue_Change()
{
    // Each replacement below runs this again for the new text, and the
    // steps after it read the text as that run left it.
    if (tValue->Text().empty())
        tValue->Text("0");
    const std::string text = tValue->Text();
    if (text.size() > 2 && text.back() == platform::core::userLocale().decimalSeparator)
        tValue->Text(text.substr(0, text.size() - 1));
    std::optional<double> number = platform::core::parseLocaleNumber(tValue->Text());
    if (!number) {
        // Pasted text, or a separator without digits: the field goes back
        // to the last number it showed.
        tValue->Text(lastNumberText_);
        return;
    }
    if (*number > 100)
        tValue->Text("100");
    else if (*number < 0)
        tValue->Text("0");
    // Read again, because the runs started above may have replaced the text: "250" is "100" by
    // now.
    number = platform::core::parseLocaleNumber(tValue->Text());
    if (!number)
        return;
    lastNumberText_ = tValue->Text();
    tenths_ = *number * 10;
    setPosition(tenths_);
}

void ucSelector::tValue_KeyPress(int16_t& KeyAscii)
{
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    if (!digit && KeyAscii != platform::core::userLocale().decimalSeparator && KeyAscii != kBackspace)
        KeyAscii = 0;
}
