/*
 * Runs the Like operator over a table of texts and patterns, then over patterns that are
 * malformed. A pattern has to account for the whole text, and case counts. A malformed pattern is
 * an error and not merely a failed match.
 */
#include "platform/core/Like.h"
#include "platform/core/VbError.h"

#include <gtest/gtest.h>

using platform::core::Like;

namespace {

struct LikeCase {
    const char* what;
    const char* text;
    const char* pattern;
    bool matches;
};

// In T*New*n the first star takes "imes " and the second " Roma", so that the n meets the last
// letter. Within brackets the signs *, # and [ lose their meaning, and an empty pair uses up no
// text, so a[]b matches ab. The ä is two bytes but one character for the question mark.
const LikeCase kLikeCases[] = {
    { "a plain pattern is the text itself", "Arial", "Arial", true },
    { "letter case counts", "arial", "Arial", false },
    { "a star takes any run, the empty one too", "Arial", "Ar*", true },
    { "a star alone takes everything", "", "*", true },
    { "stars backtrack", "Times New Roman", "T*New*n", true },
    { "the question mark takes exactly one", "Arial", "Aria?", true },
    { "the question mark wants a character", "Aria", "Aria?", false },
    { "the hash takes a digit", "Font 7", "Font #", true },
    { "the hash refuses a letter", "Font X", "Font #", false },
    { "a class takes one of its characters", "b", "[abc]", true },
    { "a range takes what lies in it", "m", "[a-z]", true },
    { "a negated class refuses its own", "m", "[!a-z]", false },
    { "a negated class takes the others", "M", "[!a-z]", true },
    { "a bracket in a class is the bracket", "[x]", "[[]x]", true },
    { "a star in a class is the star", "*", "[*]", true },
    { "a hash in a class is the hash", "Font#1", "Font[#]#", true },
    { "a closing bracket alone is itself", "a]", "a]", true },
    { "an empty class takes nothing", "ab", "a[]b", true },
    { "characters beyond ASCII count once", "Schrift ä", "Schrift ?", true },
    { "the whole text must be used", "Arial Black", "Arial", false },
};

} // namespace

TEST(Like, MatchesAsTheOperatorDoes)
{
    for (const LikeCase& c : kLikeCases)
        EXPECT_EQ(Like(c.text, c.pattern), c.matches) << c.what;
}

TEST(Like, AnOpenClassIsAnInvalidPattern)
{
    // In "abc[" the text is used up before the bracket, and the pattern must still be refused. A
    // range that runs backwards raises the same number.
    for (const char* pattern : { "[abc", "abc[", "[z-a]" }) {
        try {
            Like("abc", pattern);
            // This does not end the test, so the remaining patterns are still tried.
            ADD_FAILURE() << pattern << " was taken";
        } catch (const platform::core::VbError& e) {
            EXPECT_EQ(e.number(), 93) << pattern;
        }
    }
}
