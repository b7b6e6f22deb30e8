// Pictures of the main window's editor view for a person to look at, one per
// skin: the editor ribbon on its drawing tab over the canvas with a few
// objects, a rectangle selected, so that the ribbon shows its values. Writes
// editorview-<skin>.png into the folder given as the argument. Settings go
// to a private folder of its own.
#include "app/canvas/MorvDraw.h"
#include "app/foundation/ModSkin.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Forms.h"
#include "platform/ribbon/CommandBarsFrame.h"
#include "tests/sheets/MainWindowSheet.h"
#include "tests/support/MainWindowParts.h"

#include <QImage>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using capsilo::sheets::settle;

namespace {

void drawSome(MorvDraw& canvas)
{
    const struct {
        int32_t kind;
        float left, top, width, height;
        int32_t fill, border, width_;
        const char* text;
    } objects[] = {
        { KindEllipse, 260, 60, 160, 110, 0x80FF80, 0x008000, 2, "" },
        { KindText, 40, 220, 200, 40, -1, 0x000000, 0, "Hallo Welt" },
        { KindRectangle, 40, 40, 180, 120, 0x40C0FF, 0x0000C0, 3, "" },
    };
    for (const auto& o : objects) {
        CanvasObject c;
        c.tObjectType = o.kind;
        c.tLeft = o.left, c.tTop = o.top, c.TWidth = o.width, c.THeight = o.height;
        c.tFillColor = o.fill;
        c.tBorderColor = o.border;
        c.tBorderWidth = o.width_;
        c.tText = o.text;
        c.tFontSize = 16;
        c.tTransparenzlevel = 255;
        canvas.AddObject(c);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const auto folders = capsilo::sheets::startMainWindowSheet(argc, argv, "capsilo-editorview-sheet");
    if (!folders)
        return 2;
    const std::pair<int32_t, const char*> skins[] = { { ModSkin::SkinBlack, "black" },
        { ModSkin::SkinBlue, "blue" }, { ModSkin::SkinSilver, "silver" }, { ModSkin::SkinAqua, "aqua" } };
    int written = 0;
    for (const auto& [skin, name] : skins) {
        capsilo::test::MainWindowParts window;
        window.state.SkinStyle = skin;
        FrmCapsilo& main = window.main;
        main.Load();
        main.Show();
        main.Move(0, 0, 18000, 11250);
        main.ShowEditorView();
        settle(200);
        if (MorvDraw* canvas = main.DrawControl()) {
            drawSome(*canvas);
            canvas->SelectAllObjects();
        }
        main.RibbonEdit->UpdateControls();
        settle(200);

        const QImage shot = main.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const fs::path file = folders->out / (std::string("editorview-") + name + ".png");
        if (shot.save(QString::fromStdString(file.string()))) {
            std::printf("%s\n", file.c_str());
            ++written;
        } else {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
        }
        platform::forms::UnloadAllForms();
    }
    std::error_code ec;
    fs::remove_all(folders->privateFolder, ec);
    return written == static_cast<int>(std::size(skins)) ? 0 : 1;
}
