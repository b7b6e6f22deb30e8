// A picture of the shaped button for a person to look at: the twelve shapes
// in border styles 0 to 8, each normal, hovered, pressed, focused and
// disabled, then the fills 0 to 7 and the themes 1 to 8 in the same five
// looks, all on magenta. Writes shaped-buttons.png into the folder given as
// the argument.
#include "app/controls/button/Button.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The position in this list is the look's number, which dress compares with 1 to 4. Both must
// change together.
constexpr int kLooks = 5;
constexpr const char* kLookNames[kLooks] = { "normal", "hover", "pressed", "focused", "disabled" };
// Indexed by the number that is passed as ButtonShape, so the order must follow the shapes'
// numbers.
constexpr const char* kShapeNames[12]
    = { "rectangle", "round rect", "ellipse", "diamond", "triangle up", "triangle left", "triangle right",
          "triangle down", "arrow up", "arrow left", "arrow right", "arrow down" };

constexpr int kCell = 40; // a shape button and its gap
// Also the mark that tells the two kinds of button apart: dress takes anything wider than this for
// a fill or theme button, so kWide must stay larger.
constexpr int kShape = 36;
constexpr int kLeft = 100; // room for the row labels
constexpr int kTop = 34; // room for the column labels
constexpr int kGroupGap = 12;
constexpr int kWideCell = 84; // a fill or theme button and its gap
constexpr int kWide = 78;
constexpr int kWideHeight = 30;

// A group is five cells and a gap, 5 * 40 + 12 = 212 pixels, so style 0 starts at 100 and style 1
// at 312.
int groupLeft(int style)
{
    return kLeft + style * (kLooks * kCell + kGroupGap);
}

int shapesBottom()
{
    return kTop + 12 * kCell;
}

// Leaves the height of the column labels free again below the shapes: 34 + 12 * 40 = 514, and 514
// + 34 = 548.
int wideTop()
{
    return shapesBottom() + kTop;
}

// Place and size are in pixels of the sheet. A theme of 0 means no theme, and dress then looks at
// the fill's colours.
struct Cell {
    int x, y, w, h;
    int shape, style, fill, theme, look;
};

// Gives 12 * 9 * 5 = 540 shape cells and then 8 * 5 * 2 = 80 wide ones. SheetHost and main each
// call this and pair buttons with cells by index, so the order must be the same on each call.
std::vector<Cell> cells()
{
    std::vector<Cell> all;
    for (int shape = 0; shape < 12; ++shape)
        for (int style = 0; style <= 8; ++style)
            for (int look = 0; look < kLooks; ++look)
                all.push_back({ groupLeft(style) + look * kCell, kTop + shape * kCell, kShape, kShape, shape,
                    style, 1, 0, look });
    for (int row = 0; row < 8; ++row)
        for (int look = 0; look < kLooks; ++look) {
            const int y = wideTop() + row * (kWideHeight + 6);
            all.push_back(
                { kLeft + look * kWideCell, y, kWide, kWideHeight, ShapeRoundRect, 1, row, 0, look });
            // The themes stand right of the fills with one empty wide cell between, which holds
            // their row labels: 100 + 6 * 84 = 604.
            all.push_back({ kLeft + (kLooks + 1) * kWideCell + look * kWideCell, y, kWide, kWideHeight,
                ShapeRoundRect, 8, 3, row + 1, look });
        }
    return all;
}

class SheetHost : public platform::forms::Form {
public:
    SheetHost()
        : Form("ShapedButtons")
    {
        BackColor(0xFF00FF);
        BorderStyle(platform::forms::vbBSNone);
    }
    // Points to the controls that add made, in the order of cells(). The list is empty until
    // createControls has run, so main uses it only after Show.
    std::vector<Button*> buttons;

protected:
    void createControls() override
    {
        const std::vector<Cell> all = cells();
        for (size_t i = 0; i < all.size(); ++i)
            buttons.push_back(&add<Button>("Button" + std::to_string(i + 1)));
    }
};

// Keeps running events until the time is up, even when none are waiting, so that delayed repaints
// and timers get their turn too.
void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void dress(Button& b, const Cell& c)
{
    // Move takes 15 units to the pixel, so a shape of 36 pixels is 540 wide.
    b.Move(c.x * 15.0, c.y * 15.0, c.w * 15.0, c.h * 15.0);
    b.Let(&ButtonProps::ButtonShape, c.shape);
    b.Let(&ButtonProps::ButtonStyle, c.style);
    b.Let(&ButtonProps::ButtonStyleColors, c.fill);
    // A theme is left to its own colours. The small shape buttons get neither a theme nor colours
    // here and keep their defaults.
    if (c.theme) {
        b.Let(&ButtonProps::ButtonTheme, c.theme);
    } else if (c.w > kShape) {
        // Three colours of their own, so that the gradients show.
        b.Let(&ButtonProps::BackColor, ButtonColors::rgb(250, 250, 250));
        b.Let(&ButtonProps::BackColorPressed, ButtonColors::rgb(90, 140, 220));
        b.Let(&ButtonProps::BackColorHover, ButtonColors::rgb(255, 200, 90));
    }
    b.Let(&ButtonProps::Caption, std::string(c.w > kShape ? "Profil" : "Ab"));
    if (c.look == 4)
        b.Enabled(false);
    // The look is written straight into the state, as no pointer or key is at work here, and Paint
    // comes last so that it draws with everything set above.
    Button::State& state = b.state();
    state.IsHover = c.look == 1;
    state.IsPressed = c.look == 2;
    state.HasFocus = c.look == 3;
    b.Paint();
}

void label(QPainter& painter, int x, int y, const QString& text)
{
    painter.drawText(x, y, text);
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
    // The last argument keeps a platform the caller has already chosen. Qt reads the variable when
    // the application is made, so this must come first.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::ensureApplication();

    const std::vector<Cell> all = cells();
    // There is no style 9; the place where its group would start, 100 + 9 * 212 = 2008, is the
    // right edge of the sheet.
    const int width = groupLeft(9);
    const int height = wideTop() + 8 * (kWideHeight + 6) + 10;
    SheetHost host;
    host.Move(0, 0, width * 15.0, height * 15.0);
    host.Show();
    // Dressed after Show, when the buttons exist.
    for (size_t i = 0; i < all.size(); ++i)
        dress(*host.buttons[i], all[i]);
    settle(100);
    // A copy of the window's picture. The labels are drawn on this copy, so they need no controls
    // of their own.
    QImage sheet = host.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);

    QPainter painter(&sheet);
    painter.setPen(Qt::black);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    painter.setFont(font);
    for (int style = 0; style <= 8; ++style) {
        label(painter, groupLeft(style), 12, QString("style %1").arg(style));
        // Names are cut to five letters to fit the 40 pixel columns, so "disabled" reads "disab".
        for (int look = 0; look < kLooks; ++look)
            label(painter, groupLeft(style) + look * kCell, 26, QString(kLookNames[look]).left(5));
    }
    // drawText takes the baseline, and 22 pixels down puts the text near the middle of the 36
    // pixel button.
    for (int shape = 0; shape < 12; ++shape)
        label(painter, 4, kTop + shape * kCell + 22, kShapeNames[shape]);
    label(painter, kLeft, wideTop() - 18, "fills 0-7 (style 1, round rect, backs white / blue / orange)");
    label(painter, kLeft + (kLooks + 1) * kWideCell, wideTop() - 18, "themes 1-8 (style 8, fill 3)");
    for (int look = 0; look < kLooks; ++look) {
        label(painter, kLeft + look * kWideCell, wideTop() - 4, kLookNames[look]);
        label(painter, kLeft + (kLooks + 1 + look) * kWideCell, wideTop() - 4, kLookNames[look]);
    }
    for (int row = 0; row < 8; ++row) {
        const int y = wideTop() + row * (kWideHeight + 6) + 19;
        label(painter, 4, y, QString("fill %1").arg(row));
        label(painter, kLeft + kLooks * kWideCell + 4, y, QString("theme %1").arg(row + 1));
    }
    painter.end();

    // Each shape of style 0 as the keyboard's focus leaves it, one at a time.
    QApplication::setActiveWindow(host.window());
    settle(50);
    std::vector<QImage> focused;
    for (size_t i = 0; i < all.size(); ++i) {
        // Leaves the twelve cells of style 0 in the normal look, one for each shape.
        if (all[i].style != 0 || all[i].look != 0 || all[i].w != kShape)
            continue;
        QWidget* w = host.buttons[i]->widget();
        // The first button may hold the window's first focus, which is no
        // keyboard's.
        host.window()->setFocus();
        // The reason tells the button that the focus came by keyboard, and the short settling
        // after it lets the mark be painted before the picture is taken.
        w->setFocus(Qt::TabFocusReason);
        settle(20);
        // Taken from the window and not the button, so that the form's background around the shape
        // is in the picture.
        focused.push_back(
            host.window()->grab(QRect(w->mapTo(host.window(), QPoint(0, 0)), w->size())).toImage());
    }
    // One row with 6 pixels after each picture: twelve shapes give 12 * 42 = 504 by 36.
    QImage marks(static_cast<int>(focused.size()) * (kShape + 6), kShape, QImage::Format_RGB32);
    marks.fill(Qt::white);
    QPainter marksPainter(&marks);
    for (size_t i = 0; i < focused.size(); ++i)
        marksPainter.drawImage(static_cast<int>(i) * (kShape + 6), 0, focused[i]);
    marksPainter.end();
    const std::filesystem::path marksFile = out / "shaped-buttons-keyboard-focus.png";
    // Failing to write this second picture is only reported; the exit code depends on the main
    // sheet below.
    if (!marks.save(QString::fromStdString(marksFile.string())))
        std::fprintf(stderr, "cannot write %s\n", marksFile.c_str());

    const std::filesystem::path file = out / "shaped-buttons.png";
    // Both pictures are images of their own by now, so the form and its buttons can go before the
    // sheet is saved.
    host.Unload();
    if (!sheet.save(QString::fromStdString(file.string()))) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("%s\n", file.c_str());
    return 0;
}
