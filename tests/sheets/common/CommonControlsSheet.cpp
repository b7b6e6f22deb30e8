// A picture of the common controls for a person to look at, the sections one
// below the other. Writes common-controls.png into the folder given as the
// argument.
#include "tests/sheets/common/CommonControlsSheet.h"
#include "platform/ui/Application.h"

#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

// Takes a single folder argument, makes that folder, and stacks the section pictures from top to
// bottom on one white sheet saved as a PNG. The application has to exist before the sections, as
// they build widgets. The exit status is 2 for wrong usage, 1 when the picture can't be saved, and
// 0 once its path is printed.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder for the picture>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    // The last argument, 0, keeps a platform already set in the environment. Qt reads the variable
    // when the application is made, so this comes first.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::ensureApplication();

    const std::vector<QImage> sections
        = { checkBoxSelectorSection(), rulerSplitterSection(), labelProgressSection() };
    int width = 0;
    int height = 0;
    for (const QImage& s : sections) {
        width = std::max(width, s.width());
        height += s.height() + 8;
    }
    QImage sheet(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int y = 0;
    for (const QImage& s : sections) {
        painter.drawImage(0, y, s);
        y += s.height() + 8;
    }
    painter.end();

    const std::filesystem::path file = out / "common-controls.png";
    if (!sheet.save(QString::fromStdString(file.string()))) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("%s\n", file.c_str());
    return 0;
}
