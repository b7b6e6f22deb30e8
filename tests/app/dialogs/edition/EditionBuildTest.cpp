/*
 * Checks that the edition name equals the one the build defines and that the about box shows the
 * web address belonging to it. The context is put together by hand, and the dialog is loaded
 * without being shown, which is enough to fill the label.
 */
#include "app/dialogs/FrmInfo.h"
#include "app/foundation/Edition.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/Label.h"
#include "tests/support/DialogFixture.h"

#include <gtest/gtest.h>

#include <string>

TEST(EditionBuild, TheAboutBoxLinksTheBuildsEdition)
{
    capsilo::test::startGui();
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    EXPECT_EQ(EditionName, CAPSILO_EDITION);
    FoundationState foundation;
    foundation.LanguageFile = "german.dll";
    ModSkin::ApplySkin(foundation.Skin, foundation.SkinStyle);
    MakroState makros { foundation };
    DialogsState dialogs;
    capsilo::test::RecordingDialogRun run;
    RecordedMainWindowServices main;
    DialogContext context { foundation, makros, dialogs, run, main };
    FrmInfo about { context };
    about.Load();
    const std::string expected
        = EditionName == "Morvida" ? CAPSILO_MAKER_WEB_ADDRESS : CAPSILO_DISTRIBUTOR_WEB_ADDRESS;
    EXPECT_EQ(about.LBSupport->Caption(), expected);
    about.Unload();
    capsilo::test::flushDeletes();
}
