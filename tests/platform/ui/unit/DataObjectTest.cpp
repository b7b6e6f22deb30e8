/*
 * Feeds raw bytes, as a drop or the clipboard would supply them, to the URI list parser and to
 * DataObject. The first test covers the parser alone; the second shows DataObject mapping MIME
 * types to clipboard formats and giving a file list both parsed and raw. No window or application
 * is needed.
 */
#include "platform/ui/DataObject.h"

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Passes the size along with the pointer, so zero bytes inside the text reach the parser.
std::vector<std::string> filesOf(const std::string& text)
{
    return LocalFilesFromUriList(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace

TEST(UriList, LocalFilesOnly)
{
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::string> files;
    };
    // The strings holding a zero byte are built with their lengths, 60 and 12, since a plain
    // literal would end at the first zero. In the broken escapes case only the bad lines are
    // dropped, and /e after them is still found.
    const std::vector<Case> cases = {
        { "lines end in CR LF or LF", "file:///a\r\nfile:///b\nfile:///c", { "/a", "/b", "/c" } },
        { "comments and empty lines are skipped", "# x\r\n\r\nfile:///a\r\n", { "/a" } },
        { "this machine's host only", "file://localhost/a\nfile://other/b\nFILE:///c", { "/a", "/c" } },
        { "other schemes are skipped", "http://h/a\nsmb://h/b\nfile:/c", {} },
        { "escapes decode to bytes", "file:///%C3%A4%20x%2Fy", { "/\xC3\xA4 x/y" } },
        { "a zero byte or a broken escape drops the name",
            std::string("file:///a%00b\nfile:///c%4\nfile:///d%zz\nfile:///f\0g\nfile:///e", 60), { "/e" } },
        { "query and fragment are no part of the name", "file:///a?x=1\nfile:///b#top", { "/a", "/b" } },
        { "trailing blanks and zero bytes go", std::string("file:///a \t\0", 12), { "/a" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(filesOf(c.list), c.files) << c.name;

    // Read no further than the data: a cut escape is a broken one.
    const std::string whole = "file:///x%41";
    // The list has 12 bytes and 11 are passed, so the parser sees "%4" with the missing "1" right
    // behind it in memory. Reading one byte too far would give /xA.
    EXPECT_EQ(
        LocalFilesFromUriList(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(whole.data()), 11)),
        std::vector<std::string> {});
}

TEST(DataObject, FormatsByMimeType)
{
    const std::string list = "file:///a%20b\r\nhttp://x/y\r\n";
    // The image has no bytes, yet its format is reported below, so the MIME type alone decides.
    DataObject drop(
        { { "text/uri-list", std::vector<uint8_t>(list.begin(), list.end()) }, { "image/png", {} } });
    EXPECT_TRUE(drop.GetFormat(CF_HDROP));
    EXPECT_TRUE(drop.GetFormat(CF_BITMAP));
    EXPECT_FALSE(drop.GetFormat(CF_TEXT));
    EXPECT_FALSE(drop.GetFormat(CF_ENHMETAFILE));
    EXPECT_EQ(drop.Files(), std::vector<std::string> { "/a b" });
    std::vector<uint8_t> data;
    ASSERT_TRUE(drop.GetFileDropData(data));
    // The raw data is the whole list of 27 bytes, with the http line that Files leaves out.
    EXPECT_EQ(data.size(), list.size());

    const DataObject text({ { "text/plain", { 'x' } } });
    EXPECT_TRUE(text.GetFormat(CF_UNICODETEXT));
    EXPECT_FALSE(text.GetFormat(CF_HDROP));
    EXPECT_FALSE(text.GetFileDropData(data));
    EXPECT_TRUE(text.Files().empty());
    std::string got;
    EXPECT_TRUE(text.GetData(CF_TEXT, got));
    EXPECT_EQ(got, "x");
    EXPECT_FALSE(text.GetData(CF_HDROP, got)) << "no text of another format";
    EXPECT_FALSE(drop.GetData(CF_TEXT, got)) << "a drop without text";
    // The plain form is named first and holds a different text, so the result shows which of the
    // two was chosen.
    const DataObject both({ { "text/plain", { '?' } }, { "text/plain;charset=utf-8", { 0xC3, 0xA4 } } });
    EXPECT_TRUE(both.GetData(CF_UNICODETEXT, got));
    EXPECT_EQ(got, "\xC3\xA4") << "the UTF-8 form first";
}
