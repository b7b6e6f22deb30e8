#include "app/mainwindow/CapsiloProgram.h"
#include "tests/app/mainwindow/capturerun/CaptureRunFixture.h"

// The program's capture run calls the sources by their Quelle; the others
// stay empty until they exist.
TEST_F(CaptureRunTest, TheProgramsRunCallsTheSourcesByTheirQuelle)
{
    CapsiloProgram program;
    const SourceTable& table = program.mainWindow.Sources;
    for (int16_t quelle = 0; quelle < SourceTable::kCount; ++quelle) {
        const bool built = quelle <= 11;
        EXPECT_EQ(static_cast<bool>(table.ByQuelle[quelle]), built) << "Quelle " << quelle;
    }
    EXPECT_TRUE(table.CapChosenWindow);
    EXPECT_TRUE(table.ShowWindowPicker);
}
