// A picture of the image button for a person to look at: the styles 0 to 13
// in rows; in columns the schemes 0 to 3, each in seven looks (normal, hot,
// down, checked, disabled, focused while held, default), every button with
// a picture, its shadow and the drop-down glyph. Writes image-buttons.png
// into the folder given as the argument.
#include "app/controls/common/imagebutton/rxbutton.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kLooks = 7;
// The position of a name is the Cell::look that dress() compares with plain numbers: 1 hot, 2
// down, 3 checked, 4 disabled, 5 held, 6 default. A new order here needs the same change there, or
// the headings no longer match the buttons below them.
constexpr const char* kLookNames[kLooks]
    = { "normal", "hot", "down", "checked", "disabled", "held", "default" };
constexpr int kStyles = 14;
constexpr int kSchemes = 4;
constexpr const char* kSchemeNames[kSchemes] = { "blue", "olive", "silver", "custom (BackColor)" };

// These sizes are in pixels. Move() takes twips, so dress() and main() multiply by 15, the twips
// in a pixel at 96 dots per inch.
constexpr int kWidth = 80;
constexpr int kHeight = 30;
constexpr int kCellX = kWidth + 4;
constexpr int kCellY = kHeight + 6;
constexpr int kLeft = 110;
constexpr int kTop = 40;
constexpr int kGroupGap = 16;

// Left edge of a scheme's group of columns. A group takes 7 * 84 + 16 = 604 pixels, so scheme 1
// starts at 110 + 604 = 714. main() also asks for the group after the last one, 2526, and uses it
// as the sheet's width.
int groupLeft(int scheme)
{
    return kLeft + scheme * (kLooks * kCellX + kGroupGap);
}

struct Cell {
    int x, y, style, scheme, look;
};

// The order is style, then scheme, then look, so a cell's index is style * 28 + scheme * 7 + look.
// Style 2, scheme 1, look 3 is index 66 and lies at x = 714 + 3 * 84 = 966, y = 40 + 2 * 36 = 112.
// SheetHost and main() each call this and pair button i with cell i, so the result must stay the
// same from call to call.
std::vector<Cell> cells()
{
    std::vector<Cell> all;
    for (int style = 0; style < kStyles; ++style)
        for (int scheme = 0; scheme < kSchemes; ++scheme)
            for (int look = 0; look < kLooks; ++look)
                all.push_back(
                    { groupLeft(scheme) + look * kCellX, kTop + style * kCellY, style, scheme, look });
    return all;
}

// A 16-pixel disc with a soft alpha edge, as icons have.
platform::ole::Picture disc()
{
    using namespace platform::gdi;
    BITMAPINFO info {};
    info.bmiHeader.biWidth = 16;
    // A negative height makes the bitmap top-down, so row 0 of the bits is the top row of the
    // picture.
    info.bmiHeader.biHeight = -16;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* p = static_cast<uint32_t*>(bits);
    // The test of p skips the drawing when no bits were handed out.
    for (int y = 0; y < 16 && p; ++y)
        for (int x = 0; x < 16; ++x) {
            // The centre lies between pixels 7 and 8. Pixel (7, 7) is 0.7 away and opaque, (1, 7)
            // is 6.52 away and half transparent, and the corner (0, 0) at 10.6 stays clear.
            const double d = std::hypot(x - 7.5, y - 7.5);
            const int a = d < 6.5 ? 255 : d < 7.5 ? 128 : 0;
            // Premultiplied blue with a light spot.
            const int light = d < 3 && x < 8 && y < 8 ? 200 : 40;
            // Red and green are scaled by alpha and blue is alpha itself, a full 255 scaled. On
            // the edge, 40 becomes 40 * 128 / 255 = 20 and blue becomes 128.
            p[y * 16 + x] = static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(light * a / 255) << 16
                | static_cast<uint32_t>(light * a / 255) << 8 | static_cast<uint32_t>(a);
        }
    return std::make_shared<platform::ole::StdPicture>(bitmap, 0, true);
}

class SheetHost : public platform::forms::Form {
public:
    SheetHost()
        : Form("ImageButtons")
    {
        BackColor(0xFF00FF);
        // Without a border the size given to Move() is all drawing area, so the cells' pixel
        // positions fit the window exactly.
        BorderStyle(platform::forms::vbBSNone);
    }
    // Filled by createControls() in the order of cells(); main() indexes it only after Show().
    std::vector<rxbutton*> buttons;

protected:
    void createControls() override
    {
        const std::vector<Cell> all = cells();
        for (size_t i = 0; i < all.size(); ++i)
            buttons.push_back(&add<rxbutton>("rxbutton" + std::to_string(i + 1)));
    }
};

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // processEvents() can return as soon as the queue is empty, so it is called again until the
    // time is up; timers that fall due meanwhile still fire.
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void dress(rxbutton& b, const Cell& c, const platform::ole::Picture& picture)
{
    b.Move(c.x * 15.0, c.y * 15.0, kWidth * 15.0, kHeight * 15.0);
    b.Let(&rxbuttonModel::ButtonStyle, int32_t(c.style));
    // The custom scheme is shown through a background colour of its own; the other three are
    // chosen by number.
    if (c.scheme == SchemeCustom)
        b.BackColor(0xB0E0C0);
    else
        b.Let(&rxbuttonModel::ColorScheme, int32_t(c.scheme));
    b.Caption("Profil");
    b.PictureNormal(picture);
    b.Let(&rxbuttonModel::PictureShadow, true);
    b.Let(&rxbuttonModel::DropDownSymbol, int32_t(6));
    b.Let(&rxbuttonModel::ShowFocusRect, true);
    if (c.look == 3) {
        b.Let(&rxbuttonModel::Mode, int32_t(ModeCheck));
        b.Value(true);
    }
    if (c.look == 4)
        b.Enabled(false);
    // Checked and disabled come from the properties set above and arrive here as StateNormal with
    // the three flags false. Held sets the two middle flags, default the last one.
    const int32_t state = c.look == 1 ? StateHot : c.look == 2 ? StateDown : StateNormal;
    b.showLook(state, c.look == 5, c.look == 5, c.look == 6);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder for the picture>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    // An error here is not reported at once; a folder that could not be made shows up when saving
    // the picture fails.
    std::filesystem::create_directories(out, ec);
    // Must come before the application is created, since Qt chooses its platform then. The final 0
    // keeps a platform that the caller has already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::ensureApplication();

    const std::vector<Cell> all = cells();
    const int width = groupLeft(kSchemes);
    const int height = kTop + kStyles * kCellY + 8;
    const platform::ole::Picture picture = disc();
    SheetHost host;
    host.Move(0, 0, width * 15.0, height * 15.0);
    host.Show();
    for (size_t i = 0; i < all.size(); ++i)
        dress(*host.buttons[i], all[i], picture);
    settle(100);
    QImage sheet = host.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);

    QPainter painter(&sheet);
    painter.setPen(Qt::black);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    painter.setFont(font);
    for (int scheme = 0; scheme < kSchemes; ++scheme) {
        // The y values are text baselines: 14 for the scheme, 32 for the looks, both above the
        // first row of buttons at 40.
        painter.drawText(
            groupLeft(scheme), 14, QString("scheme %1: %2").arg(scheme).arg(kSchemeNames[scheme]));
        for (int look = 0; look < kLooks; ++look)
            painter.drawText(groupLeft(scheme) + look * kCellX, 32, kLookNames[look]);
    }
    for (int style = 0; style < kStyles; ++style)
        painter.drawText(4, kTop + style * kCellY + 19,
            style == 13 ? QString("style 13 (as 2)") : QString("style %1").arg(style));
    painter.end();

    const std::filesystem::path file = out / "image-buttons.png";
    // The sheet is an image of its own by now, so the window can go before it is saved.
    host.Unload();
    if (!sheet.save(QString::fromStdString(file.string()))) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("%s\n", file.c_str());
    return 0;
}
