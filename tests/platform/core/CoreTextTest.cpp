/*
 * Checks the conversion between Windows-1252 and UTF-8, and the text form of a Guid. What cannot
 * be converted becomes a question mark and raises no error. A created Guid is checked character by
 * character, because its digits differ from call to call.
 */
#include "platform/core/Cp1252.h"
#include "platform/core/Guid.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace platform::core;

TEST(Cp1252, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // The five bytes without a character in the code page must come back unchanged too.
    EXPECT_EQ(toAnsi(fromAnsi(all)), all);
}

TEST(Cp1252, MapsTheHighCharacters)
{
    EXPECT_EQ(fromAnsi("\xE4"), "ä");
    EXPECT_EQ(fromAnsi("\x80"), "€");
    // The literal is split because the e would otherwise be read as another digit of the escape
    // \xDF.
    EXPECT_EQ(toAnsi("Größe €"),
        "Gr\xF6\xDF"
        "e \x80");
    EXPECT_EQ(toAnsi("日"), "?"); // not in the code page
    EXPECT_EQ(toAnsi("a\xC3"), "a?"); // truncated UTF-8
    // Each of the three malformed bytes gives its own question mark, and reading goes on at the x.
    EXPECT_EQ(toAnsi("\xED\xA0\x80x"), "???x"); // an encoded surrogate is malformed
}

TEST(Guid, TextFormAndParse)
{
    const Guid g = Guid::create();
    const std::string text = g.toString();
    // {XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX}: upper-case hex, version 4, RFC variant
    ASSERT_EQ(text.size(), 38u);
    for (size_t i = 1; i < 37; ++i) {
        if (i == 9 || i == 14 || i == 19 || i == 24)
            EXPECT_EQ(text[i], '-') << text;
        else
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(text[i]))
                && !std::islower(static_cast<unsigned char>(text[i])))
                << text;
    }
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.back(), '}');
    EXPECT_EQ(text[15], '4') << text;
    EXPECT_NE(std::string("89AB").find(text[20]), std::string::npos) << text;
    EXPECT_EQ(Guid::parse(text), g);
    EXPECT_NE(Guid::create(), g);
    // The last group is one digit short here; in the next line it has its full length but ends in
    // a letter that is no hexadecimal digit.
    EXPECT_FALSE(Guid::parse("{00000000-0000-0000-0000-00000000000}"));
    EXPECT_FALSE(Guid::parse("{00000000-0000-0000-0000-00000000000G}"));
}
