// The editor page's canvas on a private X server, driven by xdotool's
// pointer: a rectangle drawn as xwd shows it, the grip and body drags, and
// the cursor over each grip as XFixes reads it from the server.
#include "app/canvas/MorvDraw.h"
#include "app/foundation/clsRegistry.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "platform/ui/MsgBox.h"
#include "tests/app/canvas/CanvasHost.h"
#include "tests/support/GuiTest.h"
#include "tests/support/MainWindowParts.h"
#include "tests/support/TempDir.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using capsilo::test::runCommand;
using capsilo::test::waitFor;
using namespace platform::forms;

class Display : public ::testing::Environment {
public:
    void SetUp() override
    {
        session = std::make_unique<capsilo::test::X11Session>("1280x1024x24");
        capsilo::test::startGui();
    }
    void TearDown() override { session.reset(); }
    std::unique_ptr<capsilo::test::X11Session> session;
};
const auto* const display = ::testing::AddGlobalTestEnvironment(new Display);

// The server's cursor: its picture and hot spot.
struct ServerCursor {
    unsigned long serial = 0;
    int width = 0, height = 0, xhot = 0, yhot = 0;
    std::vector<unsigned long> pixels;
    bool samePicture(const ServerCursor& o) const
    {
        return width == o.width && height == o.height && xhot == o.xhot && yhot == o.yhot
            && pixels == o.pixels;
    }
};

ServerCursor serverCursor(::Display* x)
{
    ServerCursor c;
    if (XFixesCursorImage* image = XFixesGetCursorImage(x)) {
        c.serial = image->cursor_serial;
        c.width = image->width;
        c.height = image->height;
        c.xhot = image->xhot;
        c.yhot = image->yhot;
        c.pixels.assign(image->pixels, image->pixels + image->width * image->height);
        XFree(image);
    }
    return c;
}

// A window of the test that drags one file as a file manager would.
class FileDragSource : public QWidget {
public:
    explicit FileDragSource(std::string file)
        : file_(std::move(file))
    {
        setWindowTitle("file drag source");
        setGeometry(20, 40, 120, 120);
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* data = new QMimeData;
        data->setUrls({ QUrl::fromLocalFile(QString::fromStdString(file_)) });
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    }

private:
    std::string file_;
};

class CanvasPointerX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
        clsRegistry().RegDelTree(platform::registry::HKEY_CURRENT_USER, "Software\\MORVIDA");
        previousMsgBox_
            = platform::ui::setMsgBoxHandler([](const std::string&, int, const std::string&) { return 1; });
        main.Load();
        main.Show();
        main.ShowEditorView();
        canvas = &dynamic_cast<MorvDraw&>(*main.Draw);
        canvas->MouseMove = [this](int16_t&, int16_t&, float& x, float& y) {
            ++moves;
            seen = QPointF(x, y);
        };
        canvas->MouseDown = [this](int16_t&, int16_t&, float&, float&) { ++downs; };
        canvas->MouseUp = [this](int16_t&, int16_t&, float&, float&) { ++ups; };
        ASSERT_TRUE(waitFor([&] { return surface()->isVisible(); }));
        // The window's layout runs on a timer after it shows and moves the
        // canvas.
        ASSERT_TRUE(waitFor([&] { return !main.TResize->Enabled(); }));
        ASSERT_TRUE(calibrate());
    }
    void TearDown() override
    {
        runCommand("xdotool mouseup 1");
        platform::forms::UnloadAllForms();
        capsilo::test::flushDeletes();
        platform::ui::setMsgBoxHandler(previousMsgBox_);
    }
    QWidget* surface() { return canvas->DrawControl->widget(); }

    // Where the picture box's widget shows canvas pixel (0, 0): the window
    // manager may still place the window, so until a second hover reports
    // its pixel.
    bool calibrate()
    {
        return waitFor(
            [&] {
                const QPoint target = surface()->mapToGlobal(QPoint(200, 150));
                const int before = moves;
                runCommand(
                    "xdotool mousemove " + std::to_string(target.x()) + " " + std::to_string(target.y()));
                if (!waitFor([&] { return moves > before; }, 500))
                    return false;
                offset_ = target - surface()->mapToGlobal(QPoint(0, 0)) - seen.toPoint();
                const int again = moves;
                pointTo(210, 160);
                return waitFor([&] { return moves > again; }, 500) && seen == QPointF(210, 160);
            },
            10000);
    }
    // The layout may still move the canvas after it shows.
    QPoint origin() { return surface()->mapToGlobal(QPoint(0, 0)) + offset_; }
    void pointTo(int x, int y)
    {
        const QPoint at = origin() + QPoint(x, y);
        runCommand("xdotool mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()));
    }
    // A hover move that the canvas has seen. Now and then a jump of the
    // pointer reaches no widget; a nudge sends it again.
    void hover(int x, int y)
    {
        const int before = moves;
        bool shown = false;
        for (int attempt = 0; attempt < 10 && !shown; ++attempt) {
            if (attempt > 0)
                pointTo(x + 1, y);
            pointTo(x, y);
            shown = waitFor([&] { return moves > before && seen == QPointF(x, y); }, 500);
        }
        ASSERT_TRUE(shown) << x << "," << y << " seen " << seen.x() << "," << seen.y();
    }
    // The server hands the press on before the moves that follow it.
    void press() { runCommand("xdotool mousedown 1"); }
    void release()
    {
        const int before = ups;
        runCommand("xdotool mouseup 1");
        ASSERT_TRUE(waitFor([&] { return ups > before; }));
    }
    // A drag with the left button from the pointer's place through the
    // points; each step waits until the canvas has done its part.
    void dragThrough(const std::vector<QPoint>& points, const std::function<bool(const QPoint&)>& stepDone)
    {
        press();
        for (const QPoint& p : points) {
            pointTo(p.x(), p.y());
            ASSERT_TRUE(waitFor([&] { return stepDone(p); })) << p.x() << "," << p.y();
        }
        release();
    }
    bool seenAt(const QPoint& p) const { return seen == QPointF(p); }
    void select(int x, int y)
    {
        hover(x, y);
        press();
        release();
    }
    int32_t placeRectangle(float left, float top, float width, float height)
    {
        CanvasObject o = placedAt(KindRectangle, left, top, width, height);
        canvas->AddObject(o);
        return canvas->ObjectQty() - 1;
    }
    const ObjectRecord& object(int32_t i) { return canvas->objects()[i]; }

    capsilo::test::MainWindowParts parts;
    FrmCapsilo& main = parts.main;
    MorvDraw* canvas = nullptr;
    int moves = 0, downs = 0, ups = 0;
    QPointF seen;
    QPoint offset_;

private:
    platform::ui::MsgBoxHandler previousMsgBox_;
};

TEST_F(CanvasPointerX11, ARectangleDrawnWithThePointerShowsWhereItsMaskLies)
{
    CanvasObject tool;
    tool.tObjectType = KindRectangle;
    // Flat green: both gradient colours and the border alike, no shadow.
    tool.tFillColor = tool.tFillColor2 = tool.tBorderColor = 0x20B040;
    tool.tBorderWidth = 1;
    tool.tTransparenzlevel = 255;
    tool.AddShadow = false;
    canvas->AddObject(tool);
    ASSERT_TRUE(canvas->NewObj);
    hover(100, 80);
    dragThrough({ { 150, 120 }, { 250, 180 }, { 300, 220 } }, [&](const QPoint& p) { return seenAt(p); });
    const ObjectRecord& r = object(canvas->ObjectQty() - 1);
    EXPECT_FLOAT_EQ(r.Left, 100);
    EXPECT_FLOAT_EQ(r.Top, 80);
    EXPECT_FLOAT_EQ(r.Width, 200);
    EXPECT_FLOAT_EQ(r.Height, 140);

    // A click on empty canvas takes the selection frame off.
    select(550, 380);
    ASSERT_EQ(canvas->SelectionQty(), 0);
    capsilo::test::settle(100);
    capsilo::test::TempDir dir;
    const std::string crop = (dir / "crop.png").string();
    // 40 pixels of canvas around the box.
    const QPoint at = origin() + QPoint(60, 40);
    int status = -1;
    runCommand("xwd -root -silent | convert xwd:- -crop 280x220+" + std::to_string(at.x()) + "+"
            + std::to_string(at.y()) + " +repage png:" + crop,
        &status);
    ASSERT_EQ(status, 0);
    const std::string iou = runCommand(
        "/usr/bin/python3 " CAPSILO_TEST_DATA_DIR "/shown_mask.py " + crop + " 40 40 240 180 40b020",
        &status);
    ASSERT_EQ(status, 0) << iou;
    EXPECT_GE(std::stod(iou), 0.95);
}

TEST_F(CanvasPointerX11, ACornerGripTheRotationGripAndTheBodyDragTheRectangle)
{
    const int32_t r = placeRectangle(200, 150, 160, 100);
    select(280, 200);
    ASSERT_EQ(canvas->CurrentObject(), r);

    // Grip 7, the bottom-right corner.
    hover(360, 250);
    ASSERT_EQ(canvas->DrawControl->MousePointer(), vbSizeNWSE);
    dragThrough({ { 380, 270 }, { 400, 300 } }, [&](const QPoint& p) { return seenAt(p); });
    EXPECT_FLOAT_EQ(object(r).Left, 200);
    EXPECT_FLOAT_EQ(object(r).Width, 200);
    EXPECT_FLOAT_EQ(object(r).Height, 150);

    // The rotation grip, 30 pixels above the middle of the top edge: one
    // degree per move right of the press.
    hover(300, 120);
    ASSERT_TRUE(canvas->Rotate);
    float expected = 0;
    std::vector<QPoint> right;
    for (int i = 1; i <= 5; ++i)
        right.push_back({ 300 + 3 * i, 120 });
    dragThrough(right, [&](const QPoint&) {
        const bool done = object(r).Angle == expected + 1;
        if (done)
            ++expected;
        return done;
    });
    EXPECT_FLOAT_EQ(object(r).Angle, 5);
    EXPECT_FALSE(canvas->DoRotate);

    // The body, pressed on its centre.
    hover(300, 225);
    dragThrough({ { 320, 240 }, { 340, 255 } }, [&](const QPoint& p) { return seenAt(p); });
    EXPECT_FLOAT_EQ(object(r).Left, 240);
    EXPECT_FLOAT_EQ(object(r).Top, 180);
    EXPECT_FLOAT_EQ(object(r).Width, 200);
    EXPECT_FLOAT_EQ(object(r).Angle, 5);
}

TEST_F(CanvasPointerX11, TheServerShowsEachGripsCursor)
{
    placeRectangle(200, 150, 160, 100);
    select(280, 200);
    ::Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    struct Place {
        const char* name;
        QPoint at;
        int16_t pointer;
    };
    // The release left the arrow; neighbours differ, so that each step
    // changes the server's cursor.
    const Place places[] = {
        { "grip 0", { 200, 150 }, vbSizeNWSE },
        { "grip 1", { 280, 150 }, vbSizeNS },
        { "grip 2", { 360, 150 }, vbSizeNESW },
        { "grip 3", { 200, 200 }, vbSizeWE },
        { "the centre", { 280, 200 }, vbSizeAll },
        { "grip 4", { 360, 200 }, vbSizeWE },
        { "grip 5", { 200, 250 }, vbSizeNESW },
        { "grip 6", { 280, 250 }, vbSizeNS },
        { "grip 7", { 360, 250 }, vbSizeNWSE },
        { "the rotation grip", { 280, 120 }, vbCustom },
        { "empty canvas", { 550, 380 }, vbDefault },
    };
    ServerCursor last = serverCursor(x);
    std::map<int16_t, ServerCursor> byPointer { { vbDefault, last } };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        hover(p.at.x(), p.at.y());
        EXPECT_EQ(canvas->DrawControl->MousePointer(), p.pointer);
        ServerCursor now;
        EXPECT_TRUE(waitFor([&] {
            now = serverCursor(x);
            return now.serial != last.serial;
        })) << "the server's cursor changes";
        last = now;
        if (const auto seenBefore = byPointer.find(p.pointer); seenBefore != byPointer.end())
            EXPECT_TRUE(now.samePicture(seenBefore->second)) << "as over the other place of that cursor";
        else
            for (const auto& [pointer, other] : byPointer)
                EXPECT_FALSE(now.samePicture(other)) << "the same picture as pointer " << pointer;
        byPointer.emplace(p.pointer, now);
    }
    const ServerCursor& rotation = byPointer[vbCustom];
    EXPECT_EQ(rotation.width, 32);
    EXPECT_EQ(rotation.height, 32);
    EXPECT_EQ(rotation.xhot, 15) << "the circular arrow's hot spot";
    EXPECT_EQ(rotation.yhot, 14);
    XCloseDisplay(x);
}

TEST_F(CanvasPointerX11, AFileDraggedFromAnotherWindowBecomesAnImageAtTheDropPoint)
{
    capsilo::test::TempDir dir;
    const std::string file = (dir / "dropped.png").string();
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));
    FileDragSource source(file);
    source.show();
    ASSERT_TRUE(waitFor([&] { return source.isVisible(); }));
    const int32_t before = canvas->ObjectQty();

    // The drag's loop runs inside the source's press; the pointer goes on
    // from there to canvas pixel (200, 150) and lets go.
    const QPoint from = source.mapToGlobal(source.rect().center());
    runCommand("xdotool mousemove " + std::to_string(from.x()) + " " + std::to_string(from.y()));
    int step = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        const QPoint to = origin() + QPoint(200, 150);
        if (++step <= 10) {
            const QPoint at = from + (to - from) * step / 10;
            runCommand("xdotool mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()));
        } else if (step == 14) {
            runCommand("xdotool mouseup 1");
            driver.stop();
        }
    });
    driver.start(40);
    press();
    ASSERT_TRUE(waitFor([&] { return canvas->ObjectQty() > before; }, 8000));
    const ObjectRecord& image = object(canvas->ObjectQty() - 1);
    EXPECT_EQ(image.ObjectType, KindImage);
    EXPECT_EQ(image.Filename, file);
    EXPECT_FLOAT_EQ(image.Left, 200);
    EXPECT_FLOAT_EQ(image.Top, 150);
    EXPECT_FLOAT_EQ(image.Width, 30);
    EXPECT_FLOAT_EQ(image.Height, 20);
}

} // namespace
