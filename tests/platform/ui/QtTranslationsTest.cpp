// Qt's own dialogs in the language asked for, from the system's Qt
// translations.
#include "platform/ui/QtTranslations.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QPushButton>

#include <string>

namespace {

// The texts of the colour dialog's buttons, joined.
std::string colourDialogButtons()
{
    QColorDialog dialog;
    std::string texts;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        texts += button->text().toStdString() + "|";
    return texts;
}

} // namespace

TEST(QtTranslations, QtsDialogsSpeakTheLanguageAskedForUntilAnotherIs)
{
    capsilo::test::startGui();
    struct Case {
        const char* language;
        bool loaded;
        const char* cancel;
    } cases[] = {
        { "german", true, "Abbrechen" },
        { "English", false, "Cancel" },
        { "GERMAN", true, "Abbrechen" },
        { "no such language", false, "Cancel" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ui::UseQtTranslations(c.language), c.loaded) << c.language;
        EXPECT_NE(colourDialogButtons().find(std::string(c.cancel) + "|"), std::string::npos)
            << c.language << ": " << colourDialogButtons();
    }
}
