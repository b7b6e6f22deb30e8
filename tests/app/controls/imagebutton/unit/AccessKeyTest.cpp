/*
 * Runs a table of captions through AccessKeyOf, which returns the marked character in lower case,
 * or 0 when the ampersands mark none.
 */
#include "app/controls/common/imagebutton/rxbuttonAccessKey.h"

#include <gtest/gtest.h>

TEST(ImageButtonAccessKey, TheCaptionsAmpersandsGiveTheKey)
{
    struct Case {
        const char* shows;
        const char* caption;
        char key;
    };
    // One doubled ampersand is skipped at most: the search in "Text && &Bild" goes on to b, while
    // the second pair in "A && B && &C" stops it before the C.
    const Case cases[] = {
        { "the character after the first ampersand, in lower case", "&Speichern", 's' },
        { "a mark inside the word", "Ab&brechen", 'b' },
        { "no ampersand, no key", "OK", 0 },
        { "a trailing ampersand marks nothing", "Drucken&", 0 },
        { "a caption of one character has none", "&", 0 },
        { "a doubled ampersand is skipped for the next mark", "Text && &Bild", 'b' },
        { "only the first pair is skipped: a second pair ends the search", "A && B && &C", 0 },
        { "a pair with no mark behind it gives none", "Fish && Chips", 0 },
        { "a mark right behind the pair", "&&&x", 'x' },
        { "a pair as the last characters", "Kopf&&", 0 },
        { "the first single mark wins over a later one", "&Datei &Neu", 'd' },
        { "a digit", "Profil &2", '2' },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccessKeyOf(c.caption), c.key) << c.shows;
}
