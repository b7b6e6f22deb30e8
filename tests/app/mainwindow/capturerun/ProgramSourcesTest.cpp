#include "app/mainwindow/CapsiloProgram.h"
#include "tests/app/mainwindow/capturerun/CaptureRunFixture.h"

// The program's capture run calls the sources that need no selection; the
// others stay empty until their overlays exist.
TEST_F(CaptureRunTest, TheProgramsRunCallsTheSourcesWithoutSelectionByTheirQuelle)
{
    CapsiloProgram program;
    const SourceTable& table = program.mainWindow.Sources;
    for (int16_t quelle = 0; quelle < SourceTable::kCount; ++quelle) {
        const bool built = quelle == 4 || quelle == 5 || quelle == 6 || quelle == 7 || quelle == 11;
        EXPECT_EQ(static_cast<bool>(table.ByQuelle[quelle]), built) << "Quelle " << quelle;
    }
    EXPECT_TRUE(table.CapChosenWindow);
    EXPECT_FALSE(table.ShowWindowPicker);
}
