// The GIF route (reduction to 8 bits and the LZW writer) for each palette
// and dither method, against ImageMagick's `convert in.ppm out.gif` of the
// same picture, on two 1920 x 1080 pictures: a window rendered offscreen (a
// real screenshot of menus, tool bar, tree, text and table) and a smooth
// synthetic photo. ImageMagick's time is without its process start and
// reading: a warm `convert in.ppm null:` is taken from it. Each round times
// every case once, in turn; the best of the rounds counts. Beside the times:
// ours / ImageMagick, the file's size, its PSNR against the picture and the
// number of colours it shows.
//
//   bench_gif [rounds]
#include "app/writers/GifRouteState.h"
#include "app/writers/ModGifReduction.h"
#include "app/writers/ModGifWriter.h"
#include "app/writers/cDib1.h"
#include "bench/RunProgram.h"
#include "bench/ScratchFolder.h"
#include "platform/gdi/Gdi.h"
#include "platform/ole/StdPicture.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

using namespace platform::gdi;
namespace fs = std::filesystem;

namespace {

constexpr int kW = 1920, kH = 1080;

// A file manager and editor window of the Fusion style, as it would be
// captured.
QImage renderedWindow()
{
    QMainWindow window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    for (const char* menu :
        { "&Datei", "&Bearbeiten", "&Ansicht", "&Einfügen", "Format", "E&xtras", "&Hilfe" })
        window.menuBar()->addMenu(QString::fromUtf8(menu));
    QToolBar* tools = window.addToolBar("Werkzeuge");
    const QStyle::StandardPixmap icons[] = { QStyle::SP_FileIcon, QStyle::SP_DirOpenIcon,
        QStyle::SP_DialogSaveButton, QStyle::SP_TrashIcon, QStyle::SP_ArrowBack, QStyle::SP_ArrowForward,
        QStyle::SP_BrowserReload, QStyle::SP_FileDialogDetailedView, QStyle::SP_MessageBoxInformation };
    for (const QStyle::StandardPixmap icon : icons)
        tools->addAction(window.style()->standardIcon(icon), "");
    tools->setToolButtonStyle(Qt::ToolButtonIconOnly);

    auto* splitter = new QSplitter;
    auto* tree = new QTreeWidget;
    tree->setHeaderLabels({ "Name", "Größe", "Geändert" });
    for (int folder = 0; folder < 8; ++folder) {
        auto* item = new QTreeWidgetItem(tree, { QString("Ordner %1").arg(folder + 1), "", "05.08.2011" });
        item->setIcon(0, window.style()->standardIcon(QStyle::SP_DirIcon));
        for (int file = 0; file < 6; ++file) {
            auto* child = new QTreeWidgetItem(item,
                { QString("Bild_2011_08_05_14_%1_%2.jpg").arg(folder, 2, 10, QChar('0')).arg(file * 7),
                    QString("%1 KB").arg(120 + folder * 37 + file * 11), "05.08.2011 14:03" });
            child->setIcon(0, window.style()->standardIcon(QStyle::SP_FileIcon));
        }
        item->setExpanded(folder < 5);
    }
    tree->header()->resizeSection(0, 300);
    splitter->addWidget(tree);

    auto* text = new QTextEdit;
    QString html = "<h2>Bericht über die Aufnahmen</h2>";
    for (int paragraph = 0; paragraph < 14; ++paragraph)
        html
            += QString("<p><b>Abschnitt %1.</b> Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed "
                       "do eiusmod tempor incididunt ut labore et dolore magna aliqua. <i>Ut enim ad minim "
                       "veniam</i>, quis nostrud exercitation ullamco laboris nisi ut aliquip ex ea commodo "
                       "consequat. <span style='color:#c03030'>Duis aute irure dolor</span> in reprehenderit "
                       "in voluptate velit esse cillum dolore eu fugiat nulla pariatur.</p>")
                   .arg(paragraph + 1);
    text->setHtml(html);
    splitter->addWidget(text);

    auto* table = new QTableWidget(40, 4);
    table->setHorizontalHeaderLabels({ "Profil", "Format", "Qualität", "Ziel" });
    for (int row = 0; row < 40; ++row) {
        table->setItem(row, 0, new QTableWidgetItem(QString("Profil %1").arg(row + 1)));
        table->setItem(row, 1, new QTableWidgetItem(row % 3 ? "JPEG" : "PNG"));
        table->setItem(row, 2, new QTableWidgetItem(QString::number(60 + row % 40)));
        table->setItem(row, 3, new QTableWidgetItem(QString("/home/anna/Bilder/Aufnahmen/%1").arg(row)));
    }
    splitter->addWidget(table);
    splitter->setSizes({ 520, 860, 540 });
    window.setCentralWidget(splitter);
    window.statusBar()->showMessage("48 Dateien, 3 ausgewählt (1,2 MB)");
    window.resize(kW, kH);
    window.show();
    QApplication::processEvents();
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Smooth light over a landscape-like field with texture from octaves of
// interpolated lattice noise down to a few pixels, and a faint grain: many
// colours, no hard edges.
QImage synthesisedPhoto()
{
    const auto lattice = [](int x, int y, int seed) {
        uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u
            + static_cast<uint32_t>(seed) * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
    };
    const auto noise = [&](double x, double y, int seed) {
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
        const double top = lattice(x0, y0, seed) * (1 - sx) + lattice(x0 + 1, y0, seed) * sx;
        const double bottom = lattice(x0, y0 + 1, seed) * (1 - sx) + lattice(x0 + 1, y0 + 1, seed) * sx;
        return top * (1 - sy) + bottom * sy;
    };
    QImage image(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < kW; ++x) {
            double texture = 0, amplitude = 0.5;
            for (int octave = 0; octave < 7; ++octave, amplitude /= 2)
                texture
                    += amplitude * noise(x / (160.0 / (1 << octave)), y / (160.0 / (1 << octave)), octave);
            const double sky = std::clamp(1.0 - y / (kH * 0.45), 0.0, 1.0);
            const double light = 0.75 + 0.25 * std::sin(x * 0.002 + 0.7) * std::cos(y * 0.003);
            const double r = light * (sky * 120 + (1 - sky) * (70 + 120 * texture));
            const double g
                = light * (sky * 170 + (1 - sky) * (90 + 110 * texture * texture + 30 * std::sin(x * 0.01)));
            const double b = light * (sky * 235 + (1 - sky) * (40 + 60 * texture));
            const double grain = 6 * (lattice(x, y, 99) - 0.5);
            const auto level = [&](double v) { return std::clamp(static_cast<int>(v + grain), 0, 255); };
            row[x] = qRgb(level(r), level(g), level(b));
        }
    }
    return image;
}

struct Picture {
    std::string name;
    QImage image;
    platform::ole::Picture picture;
    fs::path ppm;
};

platform::ole::Picture toPicture(const QImage& image)
{
    BITMAPINFO info {};
    info.bmiHeader.biWidth = image.width();
    info.bmiHeader.biHeight = -image.height();
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    platform::ole::PICTDESC desc;
    desc.hbitmap = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(static_cast<uint32_t*>(bits) + static_cast<size_t>(y) * image.width(), image.scanLine(y),
            static_cast<size_t>(image.width()) * 4);
    return platform::ole::OleCreatePictureIndirect(desc, true);
}

bool writePpm(const QImage& image, const fs::path& file)
{
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << image.width() << " " << image.height() << "\n255\n";
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const char rgb[3] = { static_cast<char>(qRed(row[x])), static_cast<char>(qGreen(row[x])),
                static_cast<char>(qBlue(row[x])) };
            out.write(rgb, 3);
        }
    }
    return static_cast<bool>(out);
}

struct Quality {
    double psnr = 0;
    size_t colours = 0;
};

size_t colourCount(const QImage& image)
{
    std::unordered_set<uint32_t> colours;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            colours.insert(row[x] & 0xFFFFFF);
    }
    return colours.size();
}

// The GIF file decoded against the picture; PSNR 0 when it does not decode.
Quality measure(const fs::path& gif, const QImage& original)
{
    const QImage decoded = QImage(QString::fromStdString(gif.string())).convertToFormat(QImage::Format_RGB32);
    if (decoded.size() != original.size())
        return {};
    double sum = 0;
    for (int y = 0; y < original.height(); ++y) {
        const auto* a = reinterpret_cast<const uint32_t*>(original.constScanLine(y));
        const auto* b = reinterpret_cast<const uint32_t*>(decoded.constScanLine(y));
        for (int x = 0; x < original.width(); ++x)
            for (const int shift : { 16, 8, 0 }) {
                const double d = static_cast<double>((a[x] >> shift) & 0xFF) - ((b[x] >> shift) & 0xFF);
                sum += d * d;
            }
    }
    const double mse = sum / (3.0 * original.width() * original.height());
    return { mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99.0, colourCount(decoded) };
}

void writeWithRoute(const Picture& p, int32_t palette, int32_t dither, const fs::path& out)
{
    GifRouteState route;
    ModGifWriter::GifInitMasks();
    ModGifReduction::InitDitherTables(route);
    ModGifReduction::SetPaletteType(route, palette);
    ModGifReduction::SetDitherMethod(route, dither);
    cDib1 loaded;
    loaded.CreateFromStdPicture(p.picture, false);
    ModGifReduction::PrepareGif(route, loaded);
    ModGifWriter::WriteGif(out.string(), route.GifImageDib, route.GifPalette, -1, true, "");
}

struct Case {
    std::string label;
    std::function<bool()> run;
    fs::path out; // empty: no file to measure
    double best = 1e9;
};

double secondsOf(const std::function<bool()>& f, bool& ok)
{
    const auto start = std::chrono::steady_clock::now();
    ok = f() && ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");

    const fs::path dir = makeScratchFolder("gif");
    if (dir.empty())
        return 2;

    std::vector<Picture> pictures;
    pictures.push_back({ "screenshot", renderedWindow(), nullptr, dir / "screenshot.ppm" });
    pictures.push_back({ "photo", synthesisedPhoto(), nullptr, dir / "photo.ppm" });
    for (Picture& p : pictures) {
        p.picture = toPicture(p.image);
        if (p.image.size() != QSize(kW, kH) || !writePpm(p.image, p.ppm)) {
            std::fprintf(stderr, "cannot make the %s picture\n", p.name.c_str());
            return 2;
        }
    }

    std::printf(
        "ours (the GIF route from the picture in memory to the file) / ImageMagick (`convert in.ppm "
        "out.gif` less a warm `convert in.ppm null:`, i.e. without its start and reading)\n1920 x 1080, "
        "files in %s, best of %d rounds in ms; PSNR of the file against the picture, colours it shows\n",
        dir.parent_path().c_str(), rounds);
    std::printf(
        "%-11s %-28s %9s %9s %8s %8s %8s\n", "picture", "case", "ms", "ours/IM", "KiB", "PSNR", "colours");
    const char* paletteNames[] = { "browser", "optimal" };
    const char* ditherNames[] = { "none", "ordered", "Floyd-Steinberg" };
    for (const Picture& p : pictures) {
        std::vector<Case> cases;
        const fs::path imageMagickGif = dir / (p.name + "-convert.gif");
        cases.push_back({ "ImageMagick convert",
            [&] {
                return runProgram({ "convert", p.ppm.string(), imageMagickGif.string() });
            },
            imageMagickGif });
        cases.push_back({ "convert in.ppm null:",
            [&] {
                return runProgram({ "convert", p.ppm.string(), "null:" });
            },
            {} });
        for (const int32_t palette : { ipBrowser, ipOptimal })
            for (const int32_t dither : { idmNone, idmOrdered, idmFloydSteinberg }) {
                const fs::path out
                    = dir / (p.name + "-" + std::to_string(palette) + std::to_string(dither) + ".gif");
                cases.push_back({ std::string(paletteNames[palette]) + ", " + ditherNames[dither],
                    [&p, palette, dither, out] {
                        fs::remove(out);
                        writeWithRoute(p, palette, dither, out);
                        return fs::exists(out);
                    },
                    out });
            }
        bool ok = true;
        for (int r = 0; r < rounds; ++r)
            for (Case& c : cases)
                c.best = std::min(c.best, secondsOf(c.run, ok));
        if (!ok) {
            std::fprintf(stderr, "a case of the %s picture failed\n", p.name.c_str());
            return 1;
        }
        const double imageMagick = cases[0].best - cases[1].best;
        std::printf("%-11s %-28s %9s %9s %8s %8s %8zu\n", p.name.c_str(), "the picture", "", "", "", "",
            colourCount(p.image));
        for (const Case& c : cases) {
            const bool reference = &c == &cases[0];
            const double ms = (reference ? imageMagick : c.best) * 1000;
            if (c.out.empty()) {
                std::printf("%-11s %-28s %9.1f\n", p.name.c_str(), c.label.c_str(), ms);
                continue;
            }
            const Quality q = measure(c.out, p.image);
            std::printf("%-11s %-28s %9.1f %9.3f %8.0f %8.2f %8zu\n", p.name.c_str(),
                (reference ? c.label + " (net)" : c.label).c_str(), ms, ms / (imageMagick * 1000),
                static_cast<double>(fs::file_size(c.out)) / 1024, q.psnr, q.colours);
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
