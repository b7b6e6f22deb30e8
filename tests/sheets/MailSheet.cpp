// Pictures of the mail windows for a person to look at: the compose window,
// the recipient manager and its add window in each skin
// (mail-compose-black.png and so on) in the folder given as the argument.
#include "app/delivery/DeliveryState.h"
#include "app/delivery/MailAccounts.h"
#include "app/delivery/MailWindows.h"
#include "app/foundation/FoundationState.h"
#include "app/foundation/FrmDialog.h"
#include "app/foundation/ModSkin.h"
#include "platform/core/Locale.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Forms.h"
#include "platform/forms/TextBox.h"
#include "platform/net/WinsockControl.h"
#include "platform/ui/Application.h"
#include "tests/sheets/SheetSupport.h"

#include <QImage>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Stands in for both interfaces that MailWindows asks for: the mail accounts, which are empty
// here, and the status bar, whose calls do nothing. Only DataFolder() gives real data, so folder
// must be set before the windows use it.
struct SheetAccounts : MailAccounts, MailStatusBar {
    std::string folder;
    int16_t GlobalEMail() const override { return 1; }
    MailAccount GlobalAccount() const override { return {}; }
    MailAccount ProfileAccount() const override { return {}; }
    std::string DataFolder() const override { return folder; }
    void PaneStatus(const std::string&) override { }
    void ProgressRange(int32_t, int32_t) override { }
    void ProgressValue(int32_t) override { }
    void RecalcLayout() override { }
};

// Shows the form, lets its events run for 50 ms and then grabs it. A failure is printed and
// returned, not thrown, so the caller can go on with the next picture.
bool saveShot(platform::forms::Form& form, const fs::path& file)
{
    form.Show();
    capsilo::sheets::settle(50);
    const QImage shot = form.window()->grab().toImage();
    if (shot.isNull() || !shot.save(QString::fromStdString(file.string()))) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path out, privateFolder;
    if (!capsilo::sheets::startSheet(argc, argv, "capsilo-mail-sheet", out, privateFolder))
        return 2;
    std::error_code ec;
    // Set before ensureApplication(), as Qt reads it when the application is created; a value
    // already in the environment wins.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::core::setUserLocale(platform::core::Locale::german());
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    platform::ui::ensureApplication();

    bool ok = true;
    {
        // The inner block makes the windows and their state end before the private folder is
        // deleted below.
        SheetAccounts accounts;
        accounts.folder = privateFolder.string();
        // Two recipients in the folder that DataFolder() returns. The unnamed stream closes at the
        // end of this statement, so the file is complete before the windows are built.
        std::ofstream(privateFolder / "EMAIL.txt") << "anna@example.org;bert@example.org;\r\n";
        FoundationState state;
        state.LanguageFile = "german.dll";
        FrmDialog dialog;
        platform::net::WinsockControl socket;
        DeliveryState delivery;
        // The same object is passed twice, once as the accounts and once as the status bar.
        MailWindows windows { state, accounts, accounts, dialog, socket, delivery };
        const std::pair<int32_t, const char*> skins[] = { { ModSkin::SkinBlack, "black" },
            { ModSkin::SkinBlue, "blue" }, { ModSkin::SkinSilver, "silver" }, { ModSkin::SkinAqua, "aqua" } };
        for (const auto& [skin, name] : skins) {
            // The skin is applied before the windows open, so each round shows them in its own
            // colours.
            state.SkinStyle = skin;
            ModSkin::ApplySkin(state.Skin, state.SkinStyle);
            windows.ShowMailWindow("ich@example.org", "Screenshot", "/home/anna/Bilder/Screenshot7.jpg");
            windows.EMail.RTFMessage->Text("Hallo Bert,\r\nhier die Aufnahme von heute.");
            // With &= the call is made even after an earlier failure: one bad picture does not
            // stop the rest, but the program still ends with 1.
            ok &= saveShot(windows.EMail, out / (std::string("mail-compose-") + name + ".png"));
            windows.Empfänger.Show();
            ok &= saveShot(windows.Empfänger, out / (std::string("mail-recipients-") + name + ".png"));
            windows.AddEMail.Show();
            windows.AddEMail.TEmpfänger->Text("carla@example.org");
            ok &= saveShot(windows.AddEMail, out / (std::string("mail-add-recipient-") + name + ".png"));
            // Closes the three windows so that the next round opens them afresh under the next
            // skin instead of reusing ones already dressed.
            platform::forms::UnloadAllForms();
        }
    }
    // Errors go into ec and are ignored, so a folder left behind does not change the exit code.
    fs::remove_all(privateFolder, ec);
    return ok ? 0 : 1;
}
