// langc <source.txt> <output.dll>: compiles a language source ("number<TAB>text"
// lines, UTF-8) into a language file, checks that the program's reader finds
// every text in it, and writes it in place of the output.
#include "app/foundation/ModLanguage.h"
#include "platform/core/Cp1252.h"
#include "platform/core/FileReplacement.h"
#include "tools/langc/LangSource.h"
#include "tools/langc/ResourceLibrary.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using langc::LangcError;
using langc::LangSource;
using langc::ResourceImage;

namespace {

// How far the directories may be moved to keep their offsets from looking like
// the code page 1252 to the reader.
constexpr uint32_t kMaxDirectoryFill = 256;

// Binary mode keeps the line ends as they are; parseLangSource strips the CR itself. An empty file
// gives an empty string, which is refused there for having no texts.
std::string readSource(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string content;
    if (in)
        content.assign(std::istreambuf_iterator<char>(in), {});
    if (!in && !in.eof())
        throw LangcError(std::string("cannot read the file: ") + std::strerror(errno));
    return content;
}

// Compares the file name without its folder and last extension, ignoring case: "texts/German.txt"
// gives the German id, while "german.old.txt" leaves "german.old" and falls through to neutral.
uint16_t languageOf(const std::string& sourcePath)
{
    std::string name = fs::path(sourcePath).stem().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "german")
        return langc::kLanguageGerman;
    if (name == "english")
        return langc::kLanguageEnglish;
    return langc::kLanguageNeutral;
}

std::string lineOf(const LangSource& source, size_t number)
{
    return "line " + std::to_string(source.lines[number]);
}

// Why the reader would miss the start of the texts in `image`.
std::string startProblem(
    const ResourceImage& image, const std::vector<std::string>& tables, const LangSource& source)
{
    const auto start = ModLanguage::FindTextStart(image.bytes);
    // A correct start lies 8 bytes after the code page field of the last data entry, so start - 8
    // is where the 1252 was found. Entries are 16 bytes with the size at 4 and the code page at 8;
    // a remainder of 4 therefore means a table's size was taken for the code page. At distance 36
    // the entry is 36 / 16 = 2, holding the numbers from 32. Such a table has 610 characters: 16
    // counts of 2 bytes plus 1220. The lower bound keeps the subtraction from going below zero.
    if (start && *start >= image.dataEntries + 8 && *start < image.firstTable
        && (*start - 8 - image.dataEntries) % 16 == 4) {
        const size_t block = (*start - 8 - image.dataEntries) / 16;
        const size_t first = block * 16;
        const size_t last = std::min(first + 15, source.texts.size() - 1);
        // The source may list numbers in any order, so the block's lowest and highest lines need
        // not belong to its first and last number.
        const auto [low, high]
            = std::minmax_element(source.lines.begin() + first, source.lines.begin() + last + 1);
        return "lines " + std::to_string(*low) + " to " + std::to_string(*high) + ": the numbers "
            + std::to_string(first) + " to " + std::to_string(last)
            + " make a string table of 1252 bytes, whose size reads as the code page 1252 and hides the "
              "start of the texts; lengthen or shorten one of these texts";
    }
    const std::string& firstTable = tables.front();
    // 0xE4 is either the low byte of a count of 228 or the character "ä". The walk finds which:
    // each text takes 2 bytes of count and 2 per character. Two texts of one character put the
    // count of number 2 at offset 8; a first text of five characters ends at 12, so byte 8 is its
    // character (8 - 0 - 2) / 2 + 1 = 4. Index 8 always exists, since a table has at least its 32
    // bytes of counts.
    if (static_cast<unsigned char>(firstTable[8]) == 0xE4) {
        size_t offset = 0;
        for (size_t n = 0; n < source.texts.size(); ++n) {
            const size_t end = offset + 2 + 2 * source.texts[n].size();
            if (offset == 8)
                return lineOf(source, n) + ": the length 228 of number " + std::to_string(n)
                    + " lies 8 bytes into the texts, where it hides their start; change the length of one of "
                      "the first texts";
            if (8 < end)
                return lineOf(source, n) + ": character " + std::to_string((8 - offset - 2) / 2 + 1)
                    + " (\"ä\") of number " + std::to_string(n)
                    + " lies 8 bytes into the texts, where it hides their start; change the length of one of "
                      "the first texts";
            offset = end;
        }
    }
    return "the reader would look for the texts at offset " + (start ? std::to_string(*start) : "(none)")
        + " instead of " + std::to_string(image.firstTable);
}

// Reads every text back as the program will, and the end of the texts after them.
void checkTexts(const ResourceImage& image, const LangSource& source)
{
    using Status = ModLanguage::LangText::Status;
    for (size_t n = 0; n < source.texts.size(); ++n) {
        const auto text = ModLanguage::ReadLangText(image.bytes, static_cast<int32_t>(n));
        if (text.status != Status::Found || text.ansi != source.texts[n])
            throw LangcError(lineOf(source, n) + ": the reader reads number " + std::to_string(n)
                + " back as \"" + platform::core::fromAnsi(text.ansi) + "\"");
    }
    // After a multiple of 16 texts the next number lies behind the last table instead of in one of
    // its count-0 slots, so this also tests the bytes after the tables. Past the highest allowed
    // number there is nothing to ask for.
    const auto next = static_cast<int32_t>(source.texts.size());
    if (next <= ModLanguage::kLastTextNumber
        && ModLanguage::ReadLangText(image.bytes, next).status != Status::Missing)
        throw LangcError(
            "the reader does not see the end of the texts after number " + std::to_string(next - 1));
}

ResourceImage compile(const LangSource& source, uint16_t language)
{
    const std::vector<std::string> tables = langc::buildStringTables(source.texts);
    // The fill shifts the offsets and RVAs in the directories and data entries but leaves table
    // sizes and texts alone. Steps of 4 keep the data entries aligned. The first fill whose start
    // is found correctly wins; a failure in checkTexts ends the search rather than trying the
    // next.
    for (uint32_t fill = 0; fill <= kMaxDirectoryFill; fill += 4) {
        ResourceImage image = langc::buildResourceLibrary(tables, language, fill);
        if (ModLanguage::FindTextStart(image.bytes) == image.firstTable) {
            checkTexts(image, source);
            return image;
        }
    }
    // Causes inside the tables are the same for every fill, so the image without fill serves to
    // explain them.
    throw LangcError(startProblem(langc::buildResourceLibrary(tables, language, 0), tables, source));
}

// Writes the output beside its place and renames it into place.
void writeOutput(const std::string& path, const std::string& bytes)
{
    platform::core::FileReplacement output(path);
    int error = output.open();
    if (error == 0)
        error = output.write(bytes.data(), bytes.size());
    if (error != 0)
        throw LangcError("cannot write the file: " + platform::core::systemErrorText(error));
    // Reached only after open and write have both returned 0, so an incomplete output is never
    // committed.
    if ((error = output.commit()) != 0)
        throw LangcError("cannot replace the file: " + platform::core::systemErrorText(error));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr,
            "usage: langc <source.txt> <output.dll>\n"
            "  The language id comes from the source's name: german, english, else neutral.\n");
        return 2;
    }
    const std::string sourcePath = argv[1];
    const std::string outputPath = argv[2];
    ResourceImage image;
    // Compiling and writing are caught separately so that the message names the file at fault. The
    // output is not touched until the image has passed its checks.
    try {
        image = compile(langc::parseLangSource(readSource(sourcePath)), languageOf(sourcePath));
    } catch (const LangcError& e) {
        std::fprintf(stderr, "langc: %s: %s\n", sourcePath.c_str(), e.what());
        return 1;
    }
    try {
        writeOutput(outputPath, image.bytes);
    } catch (const LangcError& e) {
        std::fprintf(stderr, "langc: %s: %s\n", outputPath.c_str(), e.what());
        return 1;
    }
    return 0;
}
