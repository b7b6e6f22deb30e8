/*
 * Follows the PDF options from opening to closing as a window of the main window. The output
 * button opens it for a profile with ToPDF set, making another profile current closes it, and
 * unloading the main window takes it along. It has to be added to ShownWindows before the click
 * that shows it.
 */
#include "CaptureRunFixture.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/dialogs/DialogContext.h"
#include "app/dialogs/FrmOptionsPDF.h"
#include "app/mainwindow/MainWindowOfDialogs.h"
#include "app/profiles/MakroState.h"
#include "platform/forms/TextBox.h"

namespace {

// The main window with the program's PDF options among its windows.
class DialogWindows : public CaptureRunTest {
protected:
    // The order of these members matters: context is built from dialogs and services, and pdf from
    // context.
    MainWindowOfDialogs services { main, mainState };
    DialogsState dialogs;
    DialogContext context { state, makros, dialogs, main, services };
    FrmOptionsPDF pdf { context };
};

TEST_F(DialogWindows, TheOutputButtonShowsThePdfOptionsOwnedByTheWindowAndAnotherProfileClosesThem)
{
    main.ShownWindows.Add(MainWindows::FrmOptionsPDF, pdf);
    main.Load();
    ASSERT_GE(main.MButton.UBound(), 2);
    clsMakro& current = *makros.CurrentMakro;
    current.ToFile = 0;
    current.ToPDF = 1;
    current.Folder = "/home/u/PDFs/";
    main.btnSettings_Output->Click();
    ASSERT_TRUE(pdf.Loaded());
    EXPECT_TRUE(pdf.Visible());
    EXPECT_EQ(pdf.TPath->Text(), "/home/u/PDFs/");
    main.Windows->Show(MainWindows::FrmKonvert, &main);
    EXPECT_TRUE(pdf.Loaded()) << "the converter is not there yet and shows nothing";

    main.MButton_MouseDown(2, 1, 0, 0, 0);
    EXPECT_EQ(makros.CurrentMakro->Index, makros.MakroCollection.Item(2)->Index);
    EXPECT_FALSE(pdf.Loaded()) << "a profile button made another profile current";

    // Asked from makros again, because the reference current still names the first profile.
    makros.CurrentMakro->ToPDF = 1;
    main.btnSettings_Output->Click();
    EXPECT_TRUE(pdf.Loaded()) << "it shows for the second profile too";
    main.Unload(platform::forms::vbAppWindows);
    EXPECT_FALSE(pdf.Loaded()) << "it unloads with its owner";
}

} // namespace
