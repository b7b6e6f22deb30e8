#pragma once

// The jobs of the PDF-file printers, read back: the files in the order they
// were printed, a page rendered by poppler, the document's information and
// the box that ink covers on a page.
#include "tests/support/TempDir.h"

#include "platform/ole/StdPicture.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace capsilo::test {

inline std::filesystem::path printFolder()
{
    const char* folder = std::getenv("CAPSILO_PRINTER_FOLDER");
    return folder ? folder : "";
}

// Every job file, oldest first.
inline std::vector<std::filesystem::path> printedJobs()
{
    std::vector<std::filesystem::path> jobs;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(printFolder(), ec))
        if (entry.path().extension() == ".pdf")
            jobs.push_back(entry.path());
    std::sort(jobs.begin(), jobs.end(), [](const auto& a, const auto& b) {
        return std::filesystem::last_write_time(a) < std::filesystem::last_write_time(b);
    });
    return jobs;
}

// Removes every job file, so that the next job is the only one.
inline void clearPrintedJobs()
{
    for (const auto& job : printedJobs())
        std::filesystem::remove(job);
}

// The value of one line of pdfinfo ("Title", "Pages"); "" when it has none.
inline std::string pdfInfo(const std::filesystem::path& pdf, const std::string& key)
{
    const std::string out = runCommand("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const std::string prefix = key + ":";
    for (size_t at = 0; at < out.size();) {
        const size_t end = std::min(out.find('\n', at), out.size());
        const std::string line = out.substr(at, end - at);
        if (line.rfind(prefix, 0) == 0) {
            const size_t value = line.find_first_not_of(' ', prefix.size());
            return value == std::string::npos ? "" : line.substr(value);
        }
        at = end + 1;
    }
    return "";
}

// One page at dpi dots per inch, the paper's top-left corner at (0, 0).
inline QImage renderPage(const std::filesystem::path& pdf, int page = 1, int dpi = 72)
{
    const std::filesystem::path prefix = pdf.parent_path() / ("rendered-" + pdf.stem().string());
    runCommand("pdftoppm -png -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l "
        + std::to_string(page) + " -singlefile '" + pdf.string() + "' '" + prefix.string() + "' 2>&1");
    QImage image(QString::fromStdString(prefix.string() + ".png"));
    std::filesystem::remove(prefix.string() + ".png");
    return image.convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle holding every pixel that is not near white.
inline QRect inkBox(const QImage& page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x)
            if (qRed(row[x]) < 200 || qGreen(row[x]) < 200 || qBlue(row[x]) < 200)
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

} // namespace capsilo::test
