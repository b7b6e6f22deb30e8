#pragma once

// Reading the documents of the PDF writer back in tests: lines, content
// streams, the cross-reference table, and the outside checker qpdf.
#include "app/writers/clsPDF.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace capsilo::test {

// The lines, each ended by the writer's carriage return.
inline std::string lines(std::initializer_list<std::string_view> items)
{
    std::string out;
    for (std::string_view item : items) {
        out += item;
        out += '\r';
    }
    return out;
}

// The bytes of every content stream of a document, in file order.
inline std::vector<std::string> contentStreams(const std::string& doc)
{
    std::vector<std::string> streams;
    size_t pos = 0;
    while ((pos = doc.find("stream\r\n", pos)) != std::string::npos) {
        const size_t start = pos + 8;
        const size_t end = doc.find("endstream\r", start);
        if (end == std::string::npos)
            break;
        streams.push_back(doc.substr(start, end - start));
        pos = end + 10;
    }
    return streams;
}

// What a few drawing calls write while a page is open: the part of the page
// stream behind its text object.
inline std::string drawnOnOpenPage(const std::function<void(clsPDF&)>& draw)
{
    clsPDF pdf;
    pdf.PrintLine("");
    draw(pdf);
    const std::vector<std::string> streams = contentStreams(pdf.Value());
    if (streams.size() != 1)
        return "<no single page>";
    const size_t textEnd = streams[0].find("ET\r");
    return streams[0].substr(textEnd + 3);
}

// Checks what every reader relies on: the header, an xref table of 20-byte
// entries whose offsets point at "N 0 obj", startxref pointing at "xref",
// and each stream's /Length object holding the stream's byte count.
inline void expectSoundLayout(const std::string& doc)
{
    ASSERT_EQ(doc.substr(0, 15), "%PDF-1.1\r%\xE2\xE3\xCF\xD3\r");
    ASSERT_TRUE(doc.ends_with("%%EOF\r"));
    const size_t tail = doc.rfind("startxref\r");
    ASSERT_NE(tail, std::string::npos);
    const size_t xref = std::stoul(doc.substr(tail + 10));
    ASSERT_EQ(doc.substr(xref, 7), "xref\r0 ");
    const size_t countEnd = doc.find('\r', xref + 7);
    const int size = std::stoi(doc.substr(xref + 7, countEnd - xref - 7));
    const size_t table = countEnd + 1;
    ASSERT_EQ(doc.substr(table, 20), "0000000000 65535 f \r");
    std::vector<size_t> offsets(static_cast<size_t>(size), 0);
    for (int n = 1; n < size; ++n) {
        const std::string entry = doc.substr(table + static_cast<size_t>(n) * 20, 20);
        ASSERT_EQ(entry.substr(10), " 00000 n \r") << "entry " << n;
        offsets[static_cast<size_t>(n)] = std::stoul(entry.substr(0, 10));
        const std::string head = std::to_string(n) + " 0 obj\r";
        EXPECT_EQ(doc.substr(offsets[static_cast<size_t>(n)], head.size()), head) << "object " << n;
    }
    EXPECT_EQ(doc.substr(table + static_cast<size_t>(size) * 20, 8), "trailer\r");
    EXPECT_NE(doc.find("/Size " + std::to_string(size) + "\r"), std::string::npos);

    // Every stream's dictionary names its length object: "/Length L 0 R".
    size_t pos = 0;
    while ((pos = doc.find("/Length ", pos)) != std::string::npos) {
        const size_t lengthObject = std::stoul(doc.substr(pos + 8));
        const size_t start = doc.find("stream\r\n", pos) + 8;
        const size_t end = doc.find("endstream\r", start);
        ASSERT_LT(lengthObject, offsets.size());
        const size_t valueAt = offsets[lengthObject] + std::to_string(lengthObject).size() + 7;
        EXPECT_EQ(std::stoul(doc.substr(valueAt)), end - start) << "stream of object " << lengthObject;
        pos = end;
    }
}

// qpdf's verdict on a saved document: its exit status (0 = no errors and no
// warnings) and what it printed.
struct QpdfVerdict {
    int exitCode = -1;
    std::string output;
};

inline QpdfVerdict qpdfCheck(const std::filesystem::path& file)
{
    QpdfVerdict verdict;
    verdict.output = runCommand("qpdf --check '" + file.string() + "' 2>&1", &verdict.exitCode);
    return verdict;
}

} // namespace capsilo::test
