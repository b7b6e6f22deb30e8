// The program's icons for a person to look at: every picture of the hidden
// picture form and the pictures beside the program, each at its own size and
// doubled, labelled by its index, on a light ground and on the dark skin's
// back colour. Writes icons.png into the folder given as the argument.
#include "app/mainwindow/FrmPics.h"
#include "platform/core/ProgramInfo.h"
#include "platform/ui/Application.h"
#include "tests/support/GdiPictures.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string label;
    QImage image;
    // Shown over this colour, as the control that holds it fills its back.
    QColor back = Qt::transparent;
};

struct Section {
    std::string title;
    std::vector<Entry> entries;
};

QImage toImage(const platform::ole::Picture& picture)
{
    // A missing picture gives a null image. The entry stays in its section, and layOut then draws
    // its label with no picture, so gaps remain visible.
    if (!platform::ole::hasPicture(picture))
        return {};
    const int w = picture->pixelWidth();
    const int h = picture->pixelHeight();
    const std::vector<uint32_t> pixels = capsilo::test::readBitmap(picture->Handle(), w, h);
    QImage image(w, h, QImage::Format_ARGB32);
    // Copied row by row through scanLine, since the rows of a QImage are located by its own
    // stride.
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(y) * w, w,
            reinterpret_cast<uint32_t*>(image.scanLine(y)));
    return image;
}

Section arraySection(
    const std::string& title, const platform::forms::ControlArray<platform::forms::Image>& array)
{
    Section s { title, {} };
    // Both bounds are included and the label is the control's real index, even if an array does
    // not start at 0.
    for (int16_t i = array.LBound(); i <= array.UBound(); ++i)
        s.entries.push_back({ std::to_string(i), toImage(array(i).Picture()) });
    return s;
}

std::vector<Section> sections(FrmPics& pics)
{
    std::vector<Section> out;
    out.push_back(arraySection("ICap48", pics.ICap48));
    out.push_back(arraySection("ICap32", pics.ICap32));
    out.push_back(arraySection("IZiel", pics.IZiel));
    out.push_back(arraySection("IZiel3232", pics.IZiel3232));
    Section list { "IconList", {} };
    // The list counts from 1, so Count() itself is the last valid index.
    for (int32_t i = 1; i <= pics.IconList.Count(); ++i)
        list.entries.push_back({ std::to_string(i), toImage(pics.IconList.Picture(i)) });
    out.push_back(list);
    const std::string folder = platform::core::programFolder();
    Section files { "IChanged, IPipette and the files beside the program", {} };
    files.entries.push_back({ "IChanged", toImage(pics.IChanged->Picture()) });
    files.entries.push_back({ "IPipette", toImage(pics.IPipette->Picture()) });
    // A file that cannot be read yields a null image, which shows up as a label without a picture.
    for (const char* name : { "res/Undo.png", "res/Redo.png", "Bereit1616.png" })
        files.entries.push_back({ name, QImage(QString::fromStdString(folder + "/" + name)) });
    QImageReader save(QString::fromStdString(folder + "/res/Save.ico"));
    // An icon file holds several sizes. The reader already stands on the first image, so only
    // later ones need a jump, and the loop ends at the first jump that fails.
    for (int i = 0, n = save.imageCount(); i < n && (i == 0 || save.jumpToImage(i)); ++i) {
        const QImage image = save.read();
        files.entries.push_back({ "Save.ico " + std::to_string(image.width()), image });
    }
    // The same picture three times, on white, red and green, to show how the colour behind it
    // comes through.
    for (QColor back : { QColor(Qt::white), QColor(220, 40, 40), QColor(40, 160, 90) })
        files.entries.push_back(
            { "PicColor", QImage(QString::fromStdString(folder + "/res/PicColor.png")), back });
    out.push_back(files);
    return out;
}

constexpr int kPanelWidth = 1180;
constexpr int kGap = 10;
constexpr int kLabel = 14;
constexpr int kTitle = 22;

int cellWidth(const Entry& e)
{
    const int label = QFontMetrics(QFont()).horizontalAdvance(QString::fromStdString(e.label));
    // Room for the picture, a gap, its double and two more gaps: 48 pixels wide gives 3 * 48 + 30
    // = 174. A null or tiny image counts as 16, and a long label widens the cell. Measuring text
    // needs the application object to exist.
    return std::max(3 * std::max(e.image.width(), 16) + 3 * kGap, label + 2 * kGap);
}

int cellHeight(const Section& s)
{
    // The tallest picture sets the height for the whole section, so wrapped lines stay even: 48
    // pixels high gives 2 * 48 + 14 + 10 = 120.
    int size = 16;
    for (const Entry& e : s.entries)
        size = std::max(size, e.image.height());
    return 2 * size + kLabel + kGap;
}

// Lays out the sections on one ground; draws them when the painter is given.
int layOut(const std::vector<Section>& all, QPainter* p, int left, QColor text)
{
    // Called once without a painter to learn the height and then once per ground. Every step of x
    // and y must stay outside the painter tests, or the measured height no longer fits what is
    // drawn.
    int y = kGap;
    for (const Section& s : all) {
        if (p) {
            p->setPen(text);
            p->drawText(left + kGap, y + 14, QString::fromStdString(s.title));
        }
        y += kTitle;
        int x = left + kGap;
        const int h = cellHeight(s);
        for (const Entry& e : s.entries) {
            const int w = cellWidth(e);
            // Wraps when the cell would cross the panel's right edge. Cells 174 wide start at 10,
            // six end at 1054, and the seventh would reach 1228, past 1180.
            if (x + w > left + kPanelWidth) {
                x = left + kGap;
                y += h;
            }
            if (p) {
                p->setPen(text);
                p->drawText(x, y + 11, QString::fromStdString(e.label));
                if (!e.image.isNull()) {
                    const QRect one(x, y + kLabel, e.image.width(), e.image.height());
                    const QRect two(
                        x + e.image.width() + kGap, y + kLabel, 2 * e.image.width(), 2 * e.image.height());
                    // The second rectangle is twice as large each way, and drawImage scales the
                    // picture to fill it.
                    for (const QRect& r : { one, two }) {
                        if (e.back.alpha())
                            p->fillRect(r, e.back);
                        p->drawImage(r, e.image);
                    }
                }
            }
            x += w;
        }
        // Steps past the section's last line, which the wrapping above has not yet counted.
        y += h + kGap;
    }
    return y;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder for the picture>\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    platform::ui::ensureApplication();
    FrmPics pics;
    pics.Load();
    // The form must be loaded while its pictures are read. The entries hold images of their own,
    // so it can be unloaded once the sheet is drawn.
    const std::vector<Section> all = sections(pics);

    const int height = layOut(all, nullptr, 0, Qt::black);
    QImage sheet(2 * kPanelWidth, height, QImage::Format_ARGB32);
    QPainter p(&sheet);
    // The two fills cover the sheet completely, which also replaces the undefined pixels of a new
    // QImage.
    p.fillRect(0, 0, kPanelWidth, height, QColor(0xf4, 0xf4, 0xf4));
    p.fillRect(kPanelWidth, 0, kPanelWidth, height, QColor(0x40, 0x40, 0x40));
    layOut(all, &p, 0, QColor(0x40, 0x40, 0x40));
    layOut(all, &p, kPanelWidth, QColor(0xe0, 0xe0, 0xe0));
    p.end();
    pics.Unload();

    std::error_code ec;
    // An error here is not looked at; if the folder is not there, the save below fails and reports
    // it.
    std::filesystem::create_directories(argv[1], ec);
    const std::string file = std::string(argv[1]) + "/icons.png";
    if (!sheet.save(QString::fromStdString(file))) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("%s\n", file.c_str());
    return 0;
}
