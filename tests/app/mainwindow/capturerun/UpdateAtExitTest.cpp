/*
 * Checks what becomes of a downloaded setup program when the main window really closes, and how
 * the update window is reached. The first test signs a small shell script as the setup, varies the
 * ready mark, the key and the script's bytes, then unloads the window and looks for the file the
 * script writes. The second opens the update window through the main window's windows and from the
 * toast.
 */
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/delivery/ModUpdateSetup.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "platform/forms/Constants.h"
#include "tests/app/mainwindow/capturerun/CaptureRunFixture.h"
#include "tests/support/GuiTest.h"
#include "tests/support/SigningKey.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

bool anyRunFolder(const fs::path& updates)
{
    // The folder must exist, as the iterator throws otherwise.
    for (const auto& entry : fs::directory_iterator(updates))
        if (entry.path().filename().string().starts_with("run-"))
            return true;
    return false;
}

// At the real exit a setup program marked ready starts only when its
// signature verifies once more; what starts is the bytes that verified.
TEST_F(CaptureRunTest, AtTheExitOnlyASetupWhoseSignatureStillVerifiesRuns)
{
    const capsilo::test::SigningKey key;
    struct Case {
        const char* shows;
        bool ready;
        bool withKey;
        bool replacedAfterCheck;
        bool runs;
    };
    const Case cases[] = {
        { "verified", true, true, false, true },
        { "replaced after its check", true, true, true, false },
        { "a build without a key", true, false, false, false },
        { "not marked ready", false, true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        main.Load();
        const fs::path updates = settings.DataFolder + "/Updates";
        fs::remove_all(updates);
        fs::create_directories(updates);
        const fs::path marker = updates / "ran";
        const fs::path setup = main.UpdateWindow.SetupFile();
        capsilo::test::writeFile(setup, "#!/bin/sh\necho ran > '" + marker.string() + "'\n");
        // The signature covers the script as first written, so the replacement below leaves one
        // that no longer matches.
        key.sign(setup, ModUpdateSetup::SignatureFile(setup.string()));
        if (c.replacedAfterCheck)
            capsilo::test::writeFile(setup, "#!/bin/sh\necho other > '" + marker.string() + "'\n");
        main.UpdateWindow.PublicKey = c.withKey ? key.publicKey : "";
        mainState.UpdateReady = c.ready;
        // Makes this close a real exit; it is reset at the end of the case, before the window
        // loads again.
        mainState.ExitRequested = true;
        EXPECT_TRUE(main.Unload(platform::forms::vbFormControlMenu));
        if (c.runs) {
            // The script runs as a separate process, so its file may appear only after Unload has
            // returned.
            EXPECT_TRUE(capsilo::test::waitFor([&] { return fs::exists(marker); }, 10000));
            EXPECT_EQ(capsilo::test::readFile(marker), "ran\n");
        } else {
            // No run folder means the setup was not even prepared for starting, which a missing
            // marker alone could not show.
            EXPECT_FALSE(anyRunFolder(updates)) << "nothing was made to run";
            EXPECT_FALSE(fs::exists(marker));
        }
        EXPECT_TRUE(fs::exists(setup)) << "the download itself stays";
        mainState.ExitRequested = false;
    }
}

// The update window comes through the main window's windows (command 1016
// and the toast's OK).
TEST_F(CaptureRunTest, TheUpdateWindowShowsThroughTheMainWindowsWindowsAndTheToast)
{
    main.Load();
    main.Windows->Show(MainWindows::FrmUpdate);
    EXPECT_TRUE(main.UpdateWindow.Loaded());
    EXPECT_TRUE(main.UpdateWindow.Visible());
    main.UpdateWindow.Unload();
    main.UpdateHinweis.ShowNotice();
    main.UpdateHinweis.btnOK->Click();
    EXPECT_TRUE(main.UpdateWindow.Loaded()) << "the toast's OK opens it";
    EXPECT_FALSE(main.UpdateHinweis.Loaded());
    main.UpdateWindow.Unload();
    main.Unload(platform::forms::vbAppWindows);
}

} // namespace
