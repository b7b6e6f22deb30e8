// The canvas's Redraw of 60 mixed objects (4 of them pictures from files) on
// 1024 x 768 at zoom 1 and 2, against QPainter drawing the same shapes into
// a QImage of the zoomed size; and the same Redraw against one of the
// drawing without its pictures, whose files the canvas keeps decoded. An
// undo step of 500 objects (their text and its push onto a ring of 40)
// against copying the 500 records. Saving and opening a project that holds
// a 10 MB PNG against cp of the project's bytes. Pointer moves of a
// rectangle being drawn, of ten selected objects being dragged and of a
// hover without a gesture, at zoom 1 and 4, each against one whole copy of
// the composite into the work buffer.
#include "app/canvas/MorvDraw.h"
#include "app/canvas/UndoRing.h"
#include "app/canvas/UndoSnapshot.h"
#include "bench/RatioReporter.h"
#include "bench/ScratchFolder.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Blit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Seconds of the fastest of the rounds, the one least disturbed by other work on the machine. Work
// needed only in the first round, such as filling a cache, drops out when there is more than one.
double best(int rounds, const std::function<void()>& f)
{
    double fastest = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        fastest = std::min(
            fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return fastest;
}

// A form whose one control is the canvas under test. The pointer is null until createControls has
// run, so Load comes before any use of it.
class Host : public platform::forms::Form {
public:
    Host()
        : Form("BenchCanvas")
    {
    }
    MorvDraw* canvas = nullptr;

protected:
    void createControls() override
    {
        canvas = &add<MorvDraw>("Draw");
        canvas->Move(0, 0, 1100 * 15, 800 * 15);
    }
};

constexpr int32_t kKinds[] = { KindRectangle, KindEllipse, KindLine, KindArrow, KindText, KindRoundRect,
    KindCallout, KindBezierArrow };

// The drawing: 56 shapes in a grid, and with pictures 4 images among them.
std::vector<CanvasObject> drawing(const std::vector<std::string>& pictures)
{
    std::vector<CanvasObject> objects;
    for (int i = 0; i < 56; ++i) {
        CanvasObject o;
        // The kind and the column both follow i % 8, so each column of the grid holds a single
        // kind. Object 9 is an ellipse at 20 + 122 = 142 from the left and 20 + 105 = 125 from the
        // top.
        o.tObjectType = kKinds[i % 8];
        o.tLeft = static_cast<float>(20 + (i % 8) * 122);
        o.tTop = static_cast<float>(20 + (i / 8) * 105);
        o.TWidth = 110;
        o.THeight = 80;
        o.tFillColor = 0x3060C0 + i * 0x10203;
        o.tFillColor2 = 0xC06030;
        o.tGradientAngle = 45;
        o.tBorderColor = 0x202020;
        o.tBorderWidth = 2;
        // The remainders by 3, 4 and 5 spread translucency, shadows and line styles differently,
        // so that the kinds meet them in changing combinations.
        o.tTransparenzlevel = i % 3 ? 255 : 200;
        o.AddShadow = i % 4 == 0;
        o.tStyle = i % 5 == 0 ? 1 : -1;
        o.tRadius = 12;
        o.tText = "Note " + std::to_string(i);
        o.tFontName = "Arial";
        o.tFontSize = 12;
        o.tCallX1 = static_cast<int32_t>(o.tLeft) + 20;
        o.tCallX2 = static_cast<int32_t>(o.tLeft) + 30;
        o.tCallY2 = static_cast<int32_t>(o.tTop) + 110;
        o.tCallX3 = static_cast<int32_t>(o.tLeft) + 40;
        objects.push_back(o);
    }
    for (size_t k = 0; k < pictures.size(); ++k) {
        CanvasObject image;
        image.tObjectType = KindImage;
        image.tLeft = static_cast<float>(60 + k * 230);
        image.tTop = 300;
        image.TWidth = 200;
        image.THeight = 150;
        image.TFilename = pictures[k];
        image.tTransparenzlevel = 255;
        image.AddShadow = false;
        // The pictures end up at the indexes 10, 22, 34 and 46. Inserting in rising order keeps
        // the earlier ones in place, and so they lie among the shapes in the drawing order instead
        // of on top of them all.
        objects.insert(objects.begin() + static_cast<long>(10 + k * 12), image);
    }
    return objects;
}

void fillCanvas(MorvDraw& canvas, const std::vector<CanvasObject>& objects)
{
    for (CanvasObject o : objects) {
        canvas.AddObject(o);
        // Bezier control points come from the mouse, not from AddObject.
        ObjectRecord& r = canvas.objects()[canvas.CurrentObject()];
        r.BezierX1 = r.Left + 20;
        r.BezierY1 = r.Top - 30;
        r.BezierX2 = r.Left + 80;
        r.BezierY2 = r.Top + 100;
    }
}

QColor qcolour(int32_t ole, int alpha)
{
    // Red is the low byte: 0x3060C0 becomes red 192, green 96 and blue 48.
    return QColor(ole & 0xFF, (ole >> 8) & 0xFF, (ole >> 16) & 0xFF, alpha);
}

// The same shapes drawn by QPainter straight into a QImage.
void paintWithQt(
    QImage& target, const std::vector<CanvasObject>& objects, const std::vector<QImage>& pictures, float z)
{
    target.fill(Qt::white);
    QPainter p(&target);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(z, z);
    // Counts the images met so far. The pictures must come in the same order as the image objects;
    // one too few makes at() throw.
    size_t picture = 0;
    for (const CanvasObject& o : objects) {
        const QRectF box(o.tLeft, o.tTop, o.TWidth, o.THeight);
        const int alpha = o.tTransparenzlevel;
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, qcolour(o.tFillColor, alpha));
        gradient.setColorAt(1, qcolour(o.tFillColor2, alpha));
        QPen pen(qcolour(o.tBorderColor, alpha), o.tBorderWidth);
        if (o.tStyle == 1)
            pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.setBrush(gradient);
        QPainterPath path;
        switch (o.tObjectType) {
        case KindRectangle:
            path.addRect(box);
            break;
        case KindEllipse:
            path.addEllipse(box);
            break;
        case KindRoundRect:
        case KindCallout:
            path.addRoundedRect(box, 12, 12);
            break;
        case KindText:
            // Text and images are drawn directly and skip the path, shadow and arrowhead steps
            // below.
            p.drawText(box, Qt::AlignHCenter | Qt::TextWordWrap, QString::fromStdString(o.tText));
            continue;
        case KindImage:
            p.drawImage(box, pictures.at(picture++));
            continue;
        case KindBezierArrow:
            path.moveTo(box.topLeft());
            // The same control point offsets as fillCanvas sets, so that both sides draw the same
            // curve.
            path.cubicTo(
                box.left() + 20, box.top() - 30, box.left() + 80, box.top() + 100, box.right(), box.bottom());
            p.setBrush(Qt::NoBrush);
            break;
        // Lines and straight arrows: a diagonal across the box, without a fill.
        default:
            path.moveTo(box.topLeft());
            path.lineTo(box.bottomRight());
            p.setBrush(Qt::NoBrush);
        }
        // Drawn before the shape, which then covers all but the offset edge. The restore brings
        // back the shape's own pen and position.
        if (o.AddShadow) {
            p.save();
            p.translate(2, 2);
            p.setPen(QPen(QColor(0, 0, 0, 90), o.tBorderWidth));
            p.drawPath(path);
            p.restore();
        }
        p.drawPath(path);
        if (o.tObjectType == KindArrow || o.tObjectType == KindBezierArrow) {
            const QPointF tip = box.bottomRight();
            // The brush stays changed after this, which does no harm because each object sets its
            // own before drawing.
            p.setBrush(pen.color());
            p.drawPolygon(QPolygonF({ tip, tip - QPointF(12, 4), tip - QPointF(4, 12) }));
        }
    }
}

// The canvas of the pointer benches, shown, with the 60 objects.
MorvDraw* moving = nullptr;

// The composite copied whole into the work buffer and shown again, so the
// next case starts from a work buffer like the composite.
void settle(MorvDraw& canvas)
{
    canvas.Redraw();
    // Handles the repaint here, so that its cost does not fall into the first timed iteration of
    // the next case.
    QApplication::processEvents();
}

// One whole copy of the composite into the work buffer: the reference.
void BM_WholeWorkBufferCopy(benchmark::State& state, float zoom)
{
    MorvDraw& canvas = *moving;
    canvas.ZoomFactor(zoom);
    settle(canvas);
    const OffscreenBuffer& from = canvas.buffers().CompositeBuffer;
    const OffscreenBuffer& to = canvas.buffers().WorkBuffer;
    // Only the copy is timed; the zoom change and both settle calls stay outside the loop.
    for (auto _ : state)
        platform::gdi::BitBlt(to.dc, 0, 0, to.width, to.height, from.dc, 0, 0, platform::gdi::SRCCOPY);
    settle(canvas);
}

// The pointer at move i of a drag that wanders over a 150 x 100 area.
QPointF wander(int i, float x, float y, float zoom)
{
    // Steps of 7 across and 3 down that wrap around: move 20 is at offset (140, 60), move 22 at
    // (4, 66). Scaling comes last, so the path over the drawing is the same at every zoom.
    return QPointF(
        (x + static_cast<float>(i * 7 % 150)) * zoom, (y + static_cast<float>(i * 3 % 100)) * zoom);
}

// Every iteration is one move with the left button held, and what the
// window shows of it.
void pointerMove(MorvDraw& canvas, int16_t button, QPointF at)
{
    canvas.DrawControl->MouseMove(button, 0, static_cast<float>(at.x()), static_cast<float>(at.y()));
    // Part of the timed work, so that the repaint a move asks for is counted with the move.
    QApplication::processEvents();
}

void BM_RectangleDrawn(benchmark::State& state, float zoom)
{
    MorvDraw& canvas = *moving;
    canvas.ZoomFactor(zoom);
    CanvasObject pending;
    pending.tObjectType = KindRectangle;
    pending.tFillColor = 0x40A040;
    pending.tFillColor2 = 0x204080;
    pending.tBorderColor = 0;
    pending.tBorderWidth = 2;
    pending.tTransparenzlevel = 255;
    // The pending object is handed over before the button goes down, and the press and release
    // stay outside the timed loop, which sees moves alone.
    canvas.AddObject(pending);
    settle(canvas);
    canvas.DrawControl->MouseDown(1, 0, 300 * zoom, 250 * zoom);
    int i = 0;
    for (auto _ : state)
        pointerMove(canvas, 1, wander(i++, 400, 330, zoom));
    canvas.DrawControl->MouseUp(1, 0, 400 * zoom, 330 * zoom);
    // Takes the drawn rectangle off again, so that the next case and repetition start from the
    // same 60 objects.
    canvas.objects().dropLast();
    settle(canvas);
}

// Ten selected objects, the rows 0 and 1 of the grid's first five columns,
// dragged by the first of them.
void BM_TenObjectsMoved(benchmark::State& state, float zoom)
{
    MorvDraw& canvas = *moving;
    canvas.ZoomFactor(zoom);
    ObjectStore& store = canvas.objects();
    std::vector<int32_t> chosen;
    for (int32_t i = 0; i < store.ObjectQty(); ++i)
        if (store[i].ObjectType != KindImage && store[i].Left < 600 && store[i].Top < 200)
            chosen.push_back(i);
    std::vector<ObjectRecord> before;
    // Whole records are kept, because the drag changes the objects in the store and the later
    // cases need them where they were.
    for (int32_t i : chosen)
        before.push_back(store[i]);
    store.AddToSelection(-1);
    for (int32_t i : chosen)
        store.AddToSelection(i);
    store.CurrentObject = chosen.front();
    settle(canvas);
    const ObjectRecord& grabbed = store[chosen.front()];
    // Taken as plain numbers before the drag, since grabbed refers to a record that moves with it.
    // The middle of the first object is (75, 60).
    const float cx = grabbed.Left + grabbed.Width / 2, cy = grabbed.Top + grabbed.Height / 2;
    // A move without a button comes first, as with a real mouse, which reaches the object before
    // it presses.
    canvas.DrawControl->MouseMove(0, 0, cx * zoom, cy * zoom);
    canvas.DrawControl->MouseDown(1, 1, cx * zoom, cy * zoom);
    int i = 0;
    for (auto _ : state)
        pointerMove(canvas, 1, wander(i++, cx, cy, zoom));
    canvas.DrawControl->MouseUp(1, 0, cx * zoom, cy * zoom);
    // Puts the dragged objects back where they were before the selection is cleared and the
    // buffers are drawn again.
    for (size_t k = 0; k < chosen.size(); ++k)
        store[chosen[k]] = before[k];
    store.AddToSelection(-1);
    store.CurrentObject = -1;
    settle(canvas);
}

// Moves without a button over a selected object, its grips included.
void BM_Hover(benchmark::State& state, float zoom)
{
    MorvDraw& canvas = *moving;
    canvas.ZoomFactor(zoom);
    ObjectStore& store = canvas.objects();
    store.CurrentObject = 0;
    store.AddToSelection(-1);
    store.AddToSelection(0);
    settle(canvas);
    const ObjectRecord& o = store[0];
    int i = 0;
    // The offsets run from -20 to 129 across and from -40 to 59 down over an object of 110 x 80,
    // so the pointer crosses its left, top and right edges and also its inside.
    for (auto _ : state)
        pointerMove(canvas, 0, wander(i++, o.Left - 20, o.Top - 40, zoom));
    store.AddToSelection(-1);
    store.CurrentObject = -1;
    settle(canvas);
}

// The best repetition of the case named by its prefix.
double bestOf(const RatioReporter& reporter, const std::string& prefix)
{
    // A prefix is used because the library appends its settings, such as the iteration count, to
    // the registered name. Without a match the result is 0, which the caller tests before
    // dividing.
    for (const auto& [name, seconds] : reporter.times)
        if (name.starts_with(prefix))
            return seconds;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the library's own flags, so what is left first is the number of
    // rounds. It applies to the cases timed with best(); text that is no number gives 1 round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    // The last argument 0 keeps a platform the caller has already chosen. It has to be set before
    // QApplication is made, which reads it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::filesystem::path dir = makeScratchFolder("canvas");
    if (dir.empty())
        return 2;

    // The same pixels in two forms: files, which the canvas loads by name, and images in memory,
    // which QPainter draws without any decoding.
    std::vector<std::string> files;
    std::vector<QImage> pictures;
    for (int k = 0; k < 4; ++k) {
        QImage shot(800, 600, QImage::Format_RGB32);
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                shot.setPixel(x, y, qRgb((x * 7 + k * 50) % 256, (y * 3) % 256, ((x ^ y) + k * 40) % 256));
        const std::string file = (dir / ("shot" + std::to_string(k) + ".png")).string();
        shot.save(QString::fromStdString(file));
        files.push_back(file);
        pictures.push_back(shot);
    }
    const std::vector<CanvasObject> objects = drawing(files);
    const std::vector<CanvasObject> shapesOnly = drawing({});

    Host withPictures, withoutPictures;
    withPictures.Load();
    withoutPictures.Load();
    fillCanvas(*withPictures.canvas, objects);
    fillCanvas(*withoutPictures.canvas, shapesOnly);

    for (float zoom : { 1.0f, 2.0f }) {
        withPictures.canvas->ZoomFactor(zoom);
        withoutPictures.canvas->ZoomFactor(zoom);
        // As large as the zoomed drawing, 2048 x 1536 at zoom 2, so that QPainter fills a
        // comparable number of pixels.
        QImage target(
            static_cast<int>(1024 * zoom), static_cast<int>(768 * zoom), QImage::Format_ARGB32_Premultiplied);
        // The first Redraw may have to decode the files; with more than one round the best time
        // leaves that out.
        const double ours = best(rounds, [&] { withPictures.canvas->Redraw(); });
        const double qt = best(rounds, [&] { paintWithQt(target, objects, pictures, zoom); });
        const double noPictures = best(rounds, [&] { withoutPictures.canvas->Redraw(); });
        std::printf(
            "zoom %.0f, %zu objects, best of %d: Redraw %.2f ms, QPainter into a QImage %.2f ms, Redraw "
            "without the %zu pictures %.2f ms\n",
            zoom, objects.size(), rounds, ours * 1000, qt * 1000, files.size(), noPictures * 1000);
        std::printf("zoom %.0f: Redraw / QPainter = %.2f\n", zoom, ours / qt);
        std::printf(
            "zoom %.0f: Redraw with cached pictures / without pictures = %.2f\n", zoom, ours / noPictures);
    }
    withPictures.Unload();
    withoutPictures.Unload();

    ObjectStore five;
    for (int i = 0; i < 500; ++i) {
        // Goes through the 56 shapes again and again, shifting each copy by another 0.3: object 57
        // is shape 1 at 142 + 17.1. The positions therefore have fractions, as after drags with a
        // mouse.
        const CanvasObject& from = shapesOnly[static_cast<size_t>(i) % shapesOnly.size()];
        ObjectRecord& o = five.append();
        o.ObjectType = from.tObjectType;
        o.Left = from.tLeft + static_cast<float>(i) * 0.3f;
        o.Top = from.tTop;
        o.Width = from.TWidth;
        o.Height = from.THeight;
        o.FillColor = from.tFillColor;
        o.Text = from.tText;
        o.FontName = from.tFontName;
        o.FontSize = from.tFontSize;
    }
    UndoRing ring(40);
    const double push = best(rounds, [&] { ring.push(writeUndoSnapshot(five, 768, 1024, 3)); });
    std::vector<ObjectRecord> copies;
    const double copy = best(rounds, [&] {
        // clear() keeps the vector's capacity, so from the second round on the time is for copying
        // records and not for growing the vector.
        copies.clear();
        for (int32_t i = 0; i < five.ObjectQty(); ++i)
            copies.push_back(five[i]);
    });
    std::printf(
        "undo step of 500 objects, best of %d: %.3f ms (%zu characters), copying the records %.3f ms\n",
        rounds, push * 1000, ring.entry(0).size(), copy * 1000);
    std::printf("undo step / copying the records = %.2f\n", push / copy);

    // A PNG of noise compresses to about its raw 10 MB.
    QImage noise(1900, 1800, QImage::Format_RGB888);
    // The fixed seed gives the same picture in each run. The unsigned arithmetic wraps at 32 bits,
    // and the top byte is taken because the low bits of such a generator repeat after few steps.
    uint32_t seed = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        uchar* line = noise.scanLine(y);
        for (int x = 0; x < noise.width() * 3; ++x) {
            seed = seed * 1664525u + 1013904223u;
            line[x] = static_cast<uchar>(seed >> 24);
        }
    }
    const std::string png = (dir / "big.png").string();
    noise.save(QString::fromStdString(png), "PNG", 0);
    Host project;
    project.Load();
    // Kept inside the scratch folder, so that the removal at the end takes the project's working
    // files along.
    project.canvas->DataFolder = (dir / "data").string();
    std::filesystem::create_directories(dir / "data" / "temp");
    CanvasObject image;
    image.tObjectType = KindImage;
    image.tLeft = 10;
    image.tTop = 10;
    image.TFilename = png;
    project.canvas->AddObject(image);
    CanvasObject note;
    note.tObjectType = KindRectangle;
    note.tLeft = note.tTop = 40;
    note.TWidth = note.THeight = 100;
    project.canvas->AddObject(note);
    const std::string file = (dir / "big.cap").string();
    // The order matters: the save makes the file that the open and the cp then read.
    const double save = best(rounds, [&] { project.canvas->SaveProjects(file); });
    const double open = best(rounds, [&] { project.canvas->OpenProjects(file); });
    const std::string cp = "cp '" + file + "' '" + (dir / "copy.cap").string() + "'";
    // The time includes starting a shell and cp. A failed copy ends the program, because its time
    // would make the ratios meaningless.
    const double copied = best(rounds, [&] {
        if (std::system(cp.c_str()) != 0)
            std::abort();
    });
    // The open redraws, which decodes the unpacked picture afresh.
    const double decode = best(rounds, [&] { QImage(QString::fromStdString(png)).isNull(); });
    std::printf(
        "project with a %.1f MB PNG, best of %d: save %.2f ms, open %.2f ms, cp %.2f ms, decoding the PNG "
        "alone %.2f ms\n",
        static_cast<double>(std::filesystem::file_size(png)) / 1e6, rounds, save * 1000, open * 1000,
        copied * 1000, decode * 1000);
    // The last ratio takes one decoding of the PNG off the open time, which leaves the cost of
    // unpacking and reading the project.
    std::printf(
        "project save / cp = %.2f\nproject open / cp = %.2f\nproject open less decoding / cp = %.2f\n",
        save / copied, open / copied, (open - decode) / copied);
    project.Unload();

    Host pointer;
    pointer.Load();
    fillCanvas(*pointer.canvas, objects);
    // The window has to be shown for the moves to cause repaints, which the pointer cases count.
    pointer.Show();
    // Registering only stores the cases; they read this pointer when they run, so it must stay set
    // until RunSpecifiedBenchmarks has returned.
    moving = pointer.canvas;
    for (float zoom : { 1.0f, 4.0f }) {
        // The names built here are looked up again by prefix when the ratios are printed, so both
        // places have to agree on "/zoom:1" and "/zoom:4".
        const std::string at = "/zoom:" + std::to_string(static_cast<int>(zoom));
        benchmark::RegisterBenchmark(("BM_WholeWorkBufferCopy" + at).c_str(), BM_WholeWorkBufferCopy, zoom)
            ->Repetitions(3)
            ->UseRealTime();
        using Case = void (*)(benchmark::State&, float);
        const std::pair<const char*, Case> cases[] = { { "BM_RectangleDrawn", BM_RectangleDrawn },
            { "BM_TenObjectsMoved", BM_TenObjectsMoved }, { "BM_Hover", BM_Hover } };
        for (const auto& [name, run] : cases)
            benchmark::RegisterBenchmark((name + at).c_str(), run, zoom)
                ->Iterations(1000)
                ->Repetitions(3)
                ->UseRealTime();
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOne pointer move against one whole copy of the work buffer, %zu objects on 1024 x 768:\n",
        objects.size());
    for (const char* zoom : { "1", "4" }) {
        const double copy = bestOf(reporter, std::string("BM_WholeWorkBufferCopy/zoom:") + zoom);
        std::printf("zoom %s: whole copy %.3f ms\n", zoom, copy * 1000);
        for (const char* name : { "BM_RectangleDrawn", "BM_TenObjectsMoved", "BM_Hover" }) {
            const double move = bestOf(reporter, std::string(name) + "/zoom:" + zoom);
            if (copy > 0)
                std::printf(
                    "zoom %s: %s move / whole copy = %.3f (%.3f ms)\n", zoom, name, move / copy, move * 1000);
        }
    }
    // Cleared before the form unloads, so that it does not point at a canvas that is gone.
    moving = nullptr;
    pointer.Unload();
    benchmark::Shutdown();
    std::filesystem::remove_all(dir);
    return 0;
}
