/*
 * Checks how a printer is chosen by name or in the dialog, and how the print options window hands
 * back its choice. Both printer tests work on a DeliveryState whose current printer changes only
 * when a name is found. The dialog's result is a name in the form SelectPrinterByName takes, and
 * an empty one selects nothing. The options window writes to the caller's variable on OK and drops
 * its ShowPrinterOptions flag however it is closed.
 */
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/delivery/FrmPrint.h"
#include "app/delivery/ModPrinter.h"
#include "app/foundation/ModSkin.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/ComboBox.h"
#include "platform/print/Printers.h"
#include "tests/support/GuiTest.h"
#include "tests/support/NextDialog.h"

#include <QPrintDialog>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

using namespace platform::print;

class PrinterChoice : public ::testing::Test {
protected:
    void SetUp() override { capsilo::test::startGui(); }
    DeliveryState state;
};

TEST_F(PrinterChoice, ANameChoosesThePrinterWhateverItsLetterCase)
{
    struct Case {
        const char* name;
        const char* given;
        bool found;
        const char* current;
    };
    const Case cases[] = {
        { "exact", kPdfLetter, true, kPdfLetter },
        { "upper case", "PDF MONO", true, kPdfMono },
        { "lower case", "pdf laser", true, kPdfLaser },
        { "empty", "", false, kPdfLaser },
        { "unknown", "Büro", false, kPdfLaser },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A name that is found stays selected, so each row starts again from the default, PDF
        // Laser, which the two misses must leave current.
        state.Printer.Select(*DefaultPrinter());
        EXPECT_EQ(ModPrinter::SelectPrinterByName(state, c.given), c.found);
        EXPECT_EQ(state.Printer.DeviceName(), c.current);
    }
}

TEST_F(PrinterChoice, TheDialogHandsBackTheNameInUpperCaseOrNothingWhenCancelled)
{
    ASSERT_TRUE(ModPrinter::SelectPrinterByName(state, kPdfLetter));
    state.Printer.Orientation(vbPRORLandscape);
    // The reaction is set up first, because ShowPrinterDialog returns only once the dialog has
    // been closed.
    capsilo::test::onNextDialog<QPrintDialog>([](QPrintDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(ModPrinter::ShowPrinterDialog(state, 0), "");
    EXPECT_EQ(state.Printer.DeviceName(), kPdfLetter);
    EXPECT_FALSE(ModPrinter::SelectPrinterByName(state, "")) << "so a cancelled dialog prints nothing";

    // Starts as portrait, so landscape can only come from the printer the dialog was given.
    QPageLayout::Orientation shown = QPageLayout::Portrait;
    capsilo::test::onNextDialog<QPrintDialog>([&](QPrintDialog& dialog) {
        shown = dialog.printer()->pageLayout().orientation();
        dialog.accept();
    });
    // The upper case does no harm, as names are matched whatever their case.
    EXPECT_EQ(ModPrinter::ShowPrinterDialog(state, 0), "PDF LETTER");
    EXPECT_EQ(shown, QPageLayout::Landscape);
    EXPECT_EQ(state.Printer.DeviceName(), kPdfLetter);
    EXPECT_EQ(state.Printer.Orientation(), vbPRORLandscape);
}

class PrintOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        capsilo::test::startGui();
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
        foundation.LanguageFile = "german.dll";
        int32_t black = ModSkin::SkinBlack;
        ModSkin::ApplySkin(foundation.Skin, black);
    }
    // Declared before the window, which is built from it; members are constructed in this order.
    FoundationState foundation;
    FrmPrint window { foundation };
};

TEST_F(PrintOptions, OkStoresTheChoiceAndEveryCloseEndsTheWait)
{
    int16_t value = 0;
    // Open returns while the window is still showing, and the flag stays true until it closes.
    window.Open(value);
    EXPECT_TRUE(window.ShowPrinterOptions);
    EXPECT_EQ(window.Caption(), "Druckoptionen");
    ASSERT_EQ(window.CoOptionen->ListCount(), 2);
    EXPECT_EQ(window.CoOptionen->List(0), "Auf Seite einpassen");
    EXPECT_EQ(window.CoOptionen->List(1), "Auf Seitenbreite einpassen");
    EXPECT_EQ(window.CoOptionen->ListIndex(), 0);
    EXPECT_EQ(window.btnCancel->Caption(), "Abbrechen");
    window.CoOptionen->ListIndex(1);
    window.btnOK->raiseClick();
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(window.ShowPrinterOptions);

    window.Open(value);
    // Picks the entry that differs from the stored 1, so a Cancel that stored it would show up as
    // 0.
    window.CoOptionen->ListIndex(0);
    window.btnCancel->raiseClick();
    EXPECT_FALSE(window.ShowPrinterOptions);
    EXPECT_EQ(value, 1) << "Cancel keeps the choice before";

    window.Open(value);
    // Closing from the window's own menu has to clear the flag too, or whoever waits on it would
    // never go on.
    window.Unload(platform::forms::vbFormControlMenu);
    EXPECT_FALSE(window.ShowPrinterOptions);
    EXPECT_EQ(value, 1);
}

} // namespace
