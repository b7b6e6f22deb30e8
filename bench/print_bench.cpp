// A 1920 x 1080 capture printed by PrintPicture to a PDF-file printer,
// against Qt drawing the same picture on a page of a PDF writer.
#include "app/delivery/ModPrint.h"
#include "bench/ScratchFolder.h"
#include "platform/ole/StdPicture.h"
#include "platform/ui/internal/GdiImage.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

// main uses these for the aspect ratio on the reference page as well, so both printers work from a
// picture of this shape.
constexpr int kW = 1920, kH = 1080;

// Tiles of 40 x 30 pixels in flat red and green, with a fine blue pattern from 0 to 189 over them,
// give the PDF coders both even areas and detail.
QImage screenLike()
{
    QImage image(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kW; ++x)
            row[x] = qRgb((x / 40) * 13 % 256, (y / 30) * 29 % 256, ((x ^ y) & 0x3F) * 3);
    }
    return image;
}

// Takes the fastest round, since other load on the machine can only add time. With rounds below 1
// the starting value would come back; main passes at least 1.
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

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::filesystem::path dir = makeScratchFolder("print");
    if (dir.empty())
        return 2;
    // Both variables are set before QApplication is created, which reads the platform when it
    // starts. The 0 leaves a platform chosen by the caller in place.
    setenv("CAPSILO_PRINTER_FOLDER", (dir / "printed").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);

    const QImage image = screenLike();
    const platform::ole::Picture picture = platform::ole::OleCreatePictureIndirect(
        { 16, platform::ole::PICTYPE_BITMAP, platform::ui::toDibSection(image), 0 }, true);
    DeliveryState state;
    PrintRequest request;
    request.PrintPosition = 4;

    int n = 0;
    const double ours = best(rounds, [&] { ModPrint::PrintPicture(state, picture, "", request); });
    // Each round writes a file of its own. Painter and writer are destroyed at the end of the
    // round, painter first, so finishing the PDF is part of the time.
    const double reference = best(rounds, [&] {
        QPdfWriter writer(QString::fromStdString((dir / ("qt-" + std::to_string(++n) + ".pdf")).string()));
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        // Full page width, with the height following as w * 1080 / 1920. The width depends on the
        // resolution and page size set above.
        const double w = writer.width();
        painter.drawImage(QRectF(0, 0, w, w * kH / kW), image);
    });
    std::printf(
        "1920 x 1080 to a PDF page, best of %d rounds: PrintPicture %.1f ms, QPdfWriter drawImage %.1f ms\n",
        rounds, ours * 1000, reference * 1000);
    // Above 1 means that PrintPicture takes longer than Qt.
    std::printf("PrintPicture / drawImage = %.2f\n", ours / reference);
    std::filesystem::remove_all(dir);
    return 0;
}
