#include "platform/core/Cp1252.h"
#include "platform/core/Guid.h"

#include <gtest/gtest.h>

#include <regex>

using namespace platform::core;

TEST(Cp1252, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(toAnsi(fromAnsi(all)), all);
}

TEST(Cp1252, MapsTheHighCharacters)
{
    EXPECT_EQ(fromAnsi("\xE4"), "ä");
    EXPECT_EQ(fromAnsi("\x80"), "€");
    EXPECT_EQ(toAnsi("Größe €"), "Gr\xF6\xDF" "e \x80");
    EXPECT_EQ(toAnsi("日"), "?");             // not in the code page
    EXPECT_EQ(toAnsi("a\xC3"), "a?");         // truncated UTF-8
    EXPECT_EQ(toAnsi("\xED\xA0\x80x"), "???x"); // an encoded surrogate is malformed
}

TEST(Guid, TextFormAndParse)
{
    const Guid g = Guid::create();
    const std::string text = g.toString();
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\})")))
        << text;
    EXPECT_EQ(Guid::parse(text), g);
    EXPECT_NE(Guid::create(), g);
    EXPECT_FALSE(Guid::parse("{00000000-0000-0000-0000-00000000000}"));
    EXPECT_FALSE(Guid::parse("{00000000-0000-0000-0000-00000000000G}"));
}
