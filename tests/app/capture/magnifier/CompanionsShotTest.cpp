#include "app/capture/FrozenOverlay.h"
#include "app/capture/MagnifierPlace.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Label.h"
#include "platform/forms/Timer.h"
#include "platform/ui/Window.h"
#include "tests/app/capture/magnifier/MagnifierFixture.h"
#include "tests/support/GdiPictures.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>

#include <cstdlib>
#include <string>

using namespace platform;
using capsilo::test::MagnifierTest;

namespace {

constexpr int kScreenW = 480;
constexpr int kScreenH = 400;

// A desktop worth looking at through a lens: stripes, a grid and blocks of
// colour, 0xFFRRGGBB.
uint32_t testPattern(int x, int y)
{
    if (x % 40 == 0 || y % 40 == 0)
        return 0xFF303030;
    if ((x / 40 + y / 40) % 2 == 0)
        return 0xFFE8E0D0;
    const uint32_t r = static_cast<uint32_t>(x * 255 / kScreenW);
    const uint32_t b = static_cast<uint32_t>(y * 255 / kScreenH);
    return 0xFF000000 | (r << 16) | (0x90 << 8) | b;
}

class PictureOverlay : public FrozenOverlay {
public:
    gdi::HDC Picture1hDC() const override { return canvas.dc; }
    capsilo::test::Canvas canvas { kScreenW, kScreenH, testPattern };
};

// The window as it shows on the screen: its pixels inside its shape.
void paintWindow(QPainter& painter, forms::Form& form)
{
    QRegion shape;
    if (const auto rects = ui::ownWindowShape(form.hWnd()))
        for (const ui::RECT& r : *rects)
            shape += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    const QPoint at(forms::twipsToPixels(form.Left()), forms::twipsToPixels(form.Top()));
    painter.save();
    painter.setClipRegion(shape.translated(at));
    painter.drawPixmap(at, form.window()->grab());
    painter.restore();
}

// Both companions where placement 0 puts them beside the pointer of a
// frozen rectangle selection, over the frozen desktop with the overlay's
// cross-hair. Written to $CAPSILO_SHOT_DIR/companions.png when that is set.
TEST_F(MagnifierTest, ThePairLooksLikeOneLensInAFrame)
{
    PictureOverlay overlay;
    pictures.Overlay = &overlay;
    state.FrozenSelectionActive = true;
    const desktop::POINT cursor { 300, 170 };
    desktop->setPointer(cursor);
    koordinaten.Show();
    lupe.Show();
    koordinaten.LXY->Caption("300 X 170");
    PlaceMagnifier(0, cursor, false, lupe, koordinaten);
    lupe.Timer1->TimerEvent();

    QImage shot(kScreenW, kScreenH, QImage::Format_RGB32);
    for (int y = 0; y < kScreenH; ++y)
        for (int x = 0; x < kScreenW; ++x)
            shot.setPixel(x, y, testPattern(x, y));
    QPainter painter(&shot);
    painter.setPen(QPen(QColor(0, 255, 0), 2));
    painter.drawLine(0, cursor.y, kScreenW, cursor.y);
    painter.drawLine(cursor.x, 0, cursor.x, kScreenH);
    paintWindow(painter, koordinaten);
    paintWindow(painter, lupe);
    painter.end();

    // Through the opening only the lens shows: its centre is the pointer's
    // pixel, enlarged.
    const int lensX = forms::twipsToPixels(lupe.Left());
    const int lensY = forms::twipsToPixels(lupe.Top());
    EXPECT_EQ(
        shot.pixel(lensX + 30, lensY + 40) | 0xFF000000, testPattern(cursor.x - 37 + 15, cursor.y - 37 + 20));
    const int frameX = forms::twipsToPixels(koordinaten.Left());
    const int frameY = forms::twipsToPixels(koordinaten.Top());
    EXPECT_GT(QColor(shot.pixel(frameX + 2, frameY + 100)).blue(), 120) << "the blue frame";

    if (const char* dir = std::getenv("CAPSILO_SHOT_DIR")) {
        EXPECT_TRUE(shot.save(QString::fromStdString(std::string(dir) + "/companions.png")));
    }
}

} // namespace
