// Pictures of the start-up windows for a person to look at: writes chooser.png,
// splash.png, problem-report.png and the main window in each skin
// (main-window-black.png and so on) into the folder given as the argument.
// It runs with HOME and the XDG folders in a private folder of its own, so the
// user's settings stay untouched.
#include "app/capture/CaptureState.h"
#include "app/capture/FrmHotkey.h"
#include "app/controls/button/Button.h"
#include "app/controls/common/CkBx.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/delivery/FrmPrint.h"
#include "app/foundation/FoundationState.h"
#include "app/foundation/FrmError.h"
#include "app/foundation/FrmSelectLanguage.h"
#include "app/foundation/FrmSplash.h"
#include "app/foundation/ModErrorReport.h"
#include "app/foundation/ModSkin.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/mainwindow/FrmPics.h"
#include "app/mainwindow/MainWindowState.h"
#include "app/profiles/MakroState.h"
#include "platform/core/Locale.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/desktop/FakeDesktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Timer.h"
#include "platform/ui/Application.h"
#include "tests/sheets/SheetSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;
using capsilo::sheets::settle;

namespace {

// A main window for the splash that does nothing when loaded.
class IdleMainWindow : public platform::forms::Form {
public:
    IdleMainWindow()
        : Form("FrmCapsilo")
    {
        StartUpPosition(platform::forms::vbStartUpManual);
    }
};

bool saveShot(platform::forms::Form& form, const fs::path& file)
{
    form.Show();
    settle(50);
    const QImage shot = form.window()->grab().toImage();
    if (shot.isNull() || !shot.save(QString::fromStdString(file.string()))) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

// The main window's painted controls, each as the keyboard's focus leaves
// it, side by side: a profile button (the current one, then another), an
// option toggle and a side-panel command.
bool saveFocusMarks(FrmCapsilo& main, const fs::path& file)
{
    QWidget* window = main.window();
    QApplication::setActiveWindow(window);
    settle(50);
    std::vector<QImage> parts;
    for (platform::forms::Control* control : std::initializer_list<platform::forms::Control*> {
             &main.MButton(1), &main.MButton(2), main.BShadow, main.btnOptionen }) {
        QWidget* w = control->widget();
        w->setFocus(Qt::TabFocusReason);
        settle(30);
        const QRect around = QRect(w->mapTo(window, QPoint(0, 0)), w->size()).adjusted(-6, -6, 6, 6);
        parts.push_back(window->grab(around).toImage());
    }
    int width = 0, height = 0;
    for (const QImage& part : parts) {
        width += part.width() + 8;
        height = std::max(height, part.height());
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int x = 0;
    for (const QImage& part : parts) {
        painter.drawImage(x, 0, part);
        x += part.width() + 8;
    }
    painter.end();
    if (!sheet.save(QString::fromStdString(file.string()))) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

// The main window in each skin, on a screen large enough for its design
// size; the hot keys and the tray go to a desktop in memory.
bool saveMainWindowShots(const fs::path& out)
{
    platform::desktop::setBackend(std::make_unique<platform::desktop::FakeDesktop>());
    bool ok = true;
    FoundationState state;
    state.LanguageFile = "german.dll";
    MakroState makros { state };
    MainWindowState mainState { makros };
    FrmError errorWindow { state, {} };
    FrmPics pictures;
    CaptureState capture;
    CaptureRunState runState;
    FrmCapsilo main { state, mainState, runState, errorWindow, pictures, capture };
    const std::pair<int32_t, const char*> skins[] = { { ModSkin::SkinBlack, "black" },
        { ModSkin::SkinBlue, "blue" }, { ModSkin::SkinSilver, "silver" }, { ModSkin::SkinAqua, "aqua" } };
    for (const auto& [skin, name] : skins) {
        state.SkinStyle = skin;
        ModSkin::ApplySkin(state.Skin, state.SkinStyle);
        if (!main.Loaded()) {
            main.Load();
            main.Show();
            settle(300);
        }
        main.SetColors();
        ok &= saveShot(main, out / (std::string("main-window-") + name + ".png"));
        ok &= saveFocusMarks(main, out / (std::string("focus-marks-") + name + ".png"));
        {
            // The hot-key dialog with the keyboard on its Ctrl box.
            FrmHotkey hotkey(state, makros, main);
            hotkey.Show();
            QApplication::setActiveWindow(hotkey.window());
            settle(50);
            hotkey.ckCtrl->widget()->setFocus(Qt::TabFocusReason);
            ok &= saveShot(hotkey, out / (std::string("hotkey-focus-") + name + ".png"));
            hotkey.Unload();
        }
    }
    platform::forms::UnloadAllForms();
    return ok;
}

// A screen of 1600 x 1000 pixels at 96 dots per inch.
bool useLargeScreen(const fs::path& root)
{
    const fs::path config = root / "screen.json";
    std::ofstream(config) << R"({ "screens": [ { "name": "sheet", "x": 0, "y": 0, "width": 1600,)"
                          << R"( "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })";
    return setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 0) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path out, privateFolder;
    if (!capsilo::sheets::startSheet(argc, argv, "capsilo-sheets", out, privateFolder))
        return 2;
    std::error_code ec;
    useLargeScreen(privateFolder);
    platform::core::setUserLocale(platform::core::Locale::german());
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    platform::ui::ensureApplication();

    bool ok = true;
    {
        FoundationState state;
        state.LanguageFile = "german.dll";
        int32_t black = ModSkin::SkinBlack;
        ModSkin::ApplySkin(state.Skin, black);
        FrmSelectLanguage chooser(state);
        ok &= saveShot(chooser, out / "chooser.png");
        IdleMainWindow main;
        FrmSplash splash(state, main);
        ok &= saveShot(splash, out / "splash.png");
        FrmError report(state, {});
        platform::core::Err().set(platform::core::VbError(13,
            "\nModul:Capture\nError:13\nDescription:Typen "
            "unverträglich\nLocation:40\n\n\nSource:tmrCapture\nLocation:120\n"));
        ModErrorReport::ShowErrorReport(report);
        ok &= saveShot(report, out / "problem-report.png");
        platform::forms::UnloadAllForms();
    }
    {
        FoundationState state;
        state.LanguageFile = "german.dll";
        int16_t option = 0;
        const std::pair<int32_t, const char*> skins[] = { { ModSkin::SkinBlack, "black" },
            { ModSkin::SkinBlue, "blue" }, { ModSkin::SkinSilver, "silver" }, { ModSkin::SkinAqua, "aqua" } };
        for (const auto& [skin, name] : skins) {
            state.SkinStyle = skin;
            ModSkin::ApplySkin(state.Skin, state.SkinStyle);
            FrmPrint options(state);
            options.Open(option);
            ok &= saveShot(options, out / (std::string("print-options-") + name + ".png"));
            options.Unload();
        }
    }
    ok &= saveMainWindowShots(out);
    fs::remove_all(privateFolder, ec);
    return ok ? 0 : 1;
}
