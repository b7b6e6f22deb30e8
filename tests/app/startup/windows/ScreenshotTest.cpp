// Pictures of the start-up windows in the build folder, for a person to
// look at: screenshots/chooser.png, splash.png and problem-report.png.
#include "StartupFixture.h"

#include "app/foundation/FrmError.h"
#include "app/foundation/FrmSelectLanguage.h"
#include "app/foundation/FrmSplash.h"
#include "app/foundation/ModErrorReport.h"
#include "platform/core/VbError.h"
#include "platform/forms/FormWindow.h"

#include <QImage>
#include <QPixmap>

#include <filesystem>

namespace {

// Shows the form, lets it settle and writes what the window then displays as an image. The folder
// is created on demand, and an existing picture of the same name is replaced. Returns false when
// the grab is empty or the file cannot be saved.
bool saveShot(platform::forms::Form& form, const std::string& name)
{
    form.Show();
    capsilo::test::settle(50);
    const std::filesystem::path folder = std::filesystem::path(CAPSILO_PROGRAM_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    const QImage shot = form.window()->grab().toImage();
    return !shot.isNull() && shot.save(QString::fromStdString((folder / name).string()));
}

} // namespace

TEST_F(StartupTest, ScreenshotsOfTheStartWindows)
{
    // Language and skin go into the shared state before the windows are built from it.
    state.LanguageFile = "german.dll";
    int32_t black = ModSkin::SkinBlack;
    ModSkin::ApplySkin(state.Skin, black);
    FrmSelectLanguage chooser(state);
    EXPECT_TRUE(saveShot(chooser, "chooser.png"));
    MainWindowProbe main;
    FrmSplash splash(state, main);
    EXPECT_TRUE(saveShot(splash, "splash.png"));
    // No mail callback is needed, as nothing here presses the send button.
    FrmError report(state, {});
    // A finished chain of two blocks, so the picture shows a report with an inner and an outer
    // handler.
    platform::core::Err().set(platform::core::VbError(13,
        "\nModul:Capture\nError:13\nDescription:Typen "
        "unverträglich\nLocation:40\n\n\nSource:tmrCapture\nLocation:120\n"));
    ModErrorReport::ShowErrorReport(report);
    EXPECT_TRUE(saveShot(report, "problem-report.png"));
}
