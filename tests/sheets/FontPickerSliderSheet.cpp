// A picture of the font picker and the image slider for a person to look
// at: the closed face in its looks and borders, the open list with recent
// and used fonts, its highlight and the preview beside it, and sliders in
// each rail style, both orientations and with a picture rail. Writes
// font-picker-slider.png into the folder given as the argument.
#include "app/controls/common/fontpicker/FontCombo.h"
#include "app/controls/common/slider/ucSlider.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DibBits.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kLabel = 130; // room for the row labels
constexpr int kFaceTop = 30;
constexpr int kFaceStep = 34;

// faceState goes straight to DrawFace and border to the control's BorderStyle; enabled is
// separate, so the disabled look uses face state 0.
struct FaceLook {
    const char* label;
    int32_t faceState;
    int32_t border;
    bool enabled;
};
const FaceLook kFaces[] = {
    { "normal", 0, 10, true },
    { "hot", 1, 10, true },
    { "pressed", 2, 10, true },
    { "disabled", 0, 10, false },
    { "border 0", 0, 0, true },
    { "border 2", 0, 2, true },
};
constexpr int kFaceCount = sizeof kFaces / sizeof kFaces[0];

// A railStyle of 99 marks the row that gets pictures for its slider and rail. The values are
// repeated by hand in the caption main draws, so change both together.
struct SliderLook {
    const char* label;
    int32_t orientation;
    int32_t railStyle;
    int32_t value;
};
const SliderLook kSliders[] = {
    { "rail 0 sunken", 0, 0, 3 },
    { "rail 1 raised", 0, 1, 5 },
    { "rail 2 sunken outer", 0, 2, 7 },
    { "rail 3 raised inner", 0, 3, 10 },
    { "rail 4 no edge", 0, 4, 0 },
    { "picture rail", 0, 99, 6 },
};
constexpr int kSliderCount = sizeof kSliders / sizeof kSliders[0];

int slidersTop()
{
    // With six faces this is 30 + 6 * 34 + 20 = 254, so the sliders move down by themselves when a
    // face is added.
    return kFaceTop + kFaceCount * kFaceStep + 20;
}

platform::ole::Picture gradientPicture(int w, int h, uint32_t from, uint32_t to)
{
    platform::ole::PICTDESC desc;
    platform::gdi::BITMAPINFO info {};
    info.bmiHeader.biWidth = w;
    // Negative for a top-down bitmap, in line with the y * w + x indexing below.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    desc.hbitmap
        = platform::gdi::CreateDIBSection(0, &info, platform::gdi::DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* p = static_cast<uint32_t*>(bits);
    // bits stays null when the bitmap could not be created; testing p then skips the fill.
    for (int y = 0; y < h && p; ++y)
        for (int x = 0; x < w; ++x) {
            // t runs from 0 in the first column to 1 in the last; a picture one pixel wide takes
            // the from colour instead of dividing by zero.
            const double t = w > 1 ? static_cast<double>(x) / (w - 1) : 0;
            uint32_t c = 0xFF000000;
            // Each colour byte is blended on its own and cut to a whole number. From 0x20 to 0x80
            // over 12 columns, column 5 gives 32 + 96 * 5 / 11 = 75.6, stored as 75.
            for (int shift : { 0, 8, 16 }) {
                const double a = (from >> shift) & 0xFF;
                const double b = (to >> shift) & 0xFF;
                c |= static_cast<uint32_t>(a + (b - a) * t) << shift;
            }
            p[static_cast<size_t>(y) * w + x] = c;
        }
    // Passing true gives the bitmap to the picture, which deletes it when it is released; it must
    // not be deleted here too.
    return platform::ole::OleCreatePictureIndirect(desc, true);
}

class SheetHost : public platform::forms::Form {
public:
    SheetHost()
        : Form("FontPickerSlider")
    {
        BackColor(0xF0F0F0);
        BorderStyle(platform::forms::vbBSNone);
    }
    // Plain pointers to controls that the form holds, not owned here. They are filled by
    // createControls, so main uses them only after Show and before Unload.
    std::vector<FontCombo*> faces;
    FontCombo* listCombo = nullptr;
    std::vector<ucSlider*> sliders;
    ucSlider* vertical = nullptr;

protected:
    void createControls() override
    {
        const platform::forms::PropertyBag runMode;
        for (int i = 0; i < kFaceCount; ++i) {
            FontCombo& c = add<FontCombo>("Face" + std::to_string(i), runMode);
            // The height of 300 twips is 20 pixels, which fits the step of 34 pixels between
            // faces.
            c.Move(kLabel * 15.0, (kFaceTop + i * kFaceStep) * 15.0, 200 * 15.0, 300);
            faces.push_back(&c);
        }
        listCombo = &add<FontCombo>("ListCombo", runMode);
        listCombo->Move(400 * 15.0, kFaceTop * 15.0, 200 * 15.0, 300);
        for (int i = 0; i < kSliderCount; ++i) {
            // The sliders get no position here; dressSlider and main place them after the form is
            // shown.
            ucSlider& s = add<ucSlider>("Slider" + std::to_string(i));
            sliders.push_back(&s);
        }
        vertical = &add<ucSlider>("Vertical");
    }
};

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // Keeps handling events until the time is up instead of sleeping, so that timers and repaints
    // of the controls take place in the meantime.
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void dressFace(FontCombo& c, const FaceLook& look)
{
    c.Let(&FontComboProps::BorderStyle, look.border);
    // The index is capped at the number of fonts, for a machine with fewer than three.
    c.SelectedFont(c.ListFont(static_cast<int16_t>(std::min<int>(3, c.ListCount()))));
    c.Let(&FontComboProps::Enabled, look.enabled);
    // Drawn last and with the state given outright, because no real pointer hovers over or presses
    // the control. Border, font and enabled state have to be in place by then.
    c.DrawFace(look.faceState, true);
}

void dressSlider(ucSlider& s, const SliderLook& look, int row)
{
    s.Orientation(look.orientation);
    // For the picture rail both pictures are set before the style that goes with them.
    if (look.railStyle == 99) {
        s.SliderImage(gradientPicture(12, 20, 0x2060C0, 0x80C0FF));
        s.RailImage(gradientPicture(200, 10, 0xC0C0C0, 0x404040));
    }
    s.RailStyle(look.railStyle);
    s.Move(kLabel * 15.0, (slidersTop() + row * 30) * 15.0, 200 * 15.0, 20 * 15.0);
    s.Value(look.value);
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
    std::filesystem::create_directories(out, ec);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::ensureApplication();

    const int width = 1000;
    const int height = slidersTop() + kSliderCount * 30 + 20;
    SheetHost host;
    host.Move(0, 0, width * 15.0, height * 15.0);
    host.Show();
    for (int i = 0; i < kFaceCount; ++i)
        dressFace(*host.faces[i], kFaces[i]);
    for (int i = 0; i < kSliderCount; ++i)
        dressSlider(*host.sliders[i], kSliders[i], i);
    // Starts at x = 360, to the right of the horizontal sliders, which end at 130 + 200 = 330.
    host.vertical->Move(360 * 15.0, slidersTop() * 15.0, 20 * 15.0, 170 * 15.0);
    host.vertical->Value(7);

    // The open list: three recent fonts, two used ones, the highlight on the
    // fourth page row and the preview of its font.
    FontCombo& list = *host.listCombo;
    list.Let(&FontComboProps::ComboFontCount, int16_t(12));
    using Action = platform::forms::Control::MouseAction;
    // Recent fonts are made the way a user makes them, by picking from the open list. The recent
    // rows stand above the page, so the click must skip them: with two recent fonts and rows 20
    // pixels high, y is 2 * 20 + 4 = 44, just inside the first page row.
    for (int16_t pick : { 5, 2, 7 }) {
        // The page starts at the selection: its first row is the pick.
        list.SelectedFont(list.ListFont(pick));
        list.OpenList();
        const int y = list.RecentCount() * list.rowHeight() + 4;
        list.PicList().widgetMouse(Action::Down, 1, 0, 30, y);
        // Down and Up at the same point make up one click.
        list.PicList().widgetMouse(Action::Up, 1, 0, 30, y);
    }
    list.AddToUsedList(list.ListFont(3));
    list.AddToUsedList(list.ListFont(7));
    // Moves the selection, and with it the top of the page, before the list is opened for the
    // picture.
    list.SelectedFont(list.ListFont(1));
    settle(50);
    list.OpenList();
    settle(50);
    // Rows count from 0, so three past the recent ones is the fourth page row. Half a row is added
    // to hit its middle: with three recent fonts and 20 pixel rows, y is 6 * 20 + 10 = 130.
    const int hoverRow = list.RecentCount() + 3;
    list.PicList().widgetMouse(Action::Move, 0, 0, 30, hoverRow * list.rowHeight() + list.rowHeight() / 2);
    // Gives the preview time to appear before it is grabbed.
    settle(100);

    QImage sheet = host.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The list and the preview are grabbed on their own and pasted onto the picture of the form,
    // below the combo at x = 400 and side by side.
    const QImage listImage = list.PicList().widget()->grab().toImage();
    const QImage previewImage = list.PicPreview().widget()->grab().toImage();
    QPainter painter(&sheet);
    const int listLeft = 400;
    const int listTop = kFaceTop + 26;
    painter.drawImage(listLeft, listTop, listImage);
    painter.drawImage(listLeft + listImage.width(), listTop, previewImage);

    painter.setPen(Qt::black);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    painter.setFont(font);
    painter.drawText(4, 14, "FontCombo face (selected font, looks and border styles; themes off)");
    for (int i = 0; i < kFaceCount; ++i)
        painter.drawText(4, kFaceTop + i * kFaceStep + 15, kFaces[i].label);
    painter.drawText(listLeft, 14,
        QString("open list: %1 recent fonts, used fonts highlighted, pointer on page row 4; preview beside")
            .arg(list.RecentCount()));
    painter.drawText(4, slidersTop() - 6, "ucSlider: horizontal rail styles, values 3 5 7 10 0 6 of 0..10");
    for (int i = 0; i < kSliderCount; ++i)
        painter.drawText(4, slidersTop() + i * 30 + 14, kSliders[i].label);
    painter.drawText(386, slidersTop() + 110, "vertical,");
    painter.drawText(386, slidersTop() + 124, "value 7 of 0..10");
    painter.end();

    const std::filesystem::path file = out / "font-picker-slider.png";
    // The list is closed before its form is unloaded; by now all pictures have been taken, so
    // saving no longer needs the controls.
    list.CloseList();
    host.Unload();
    if (!sheet.save(QString::fromStdString(file.string()))) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("%s\n", file.c_str());
    return 0;
}
