// Text lookups in a 60 MB language file whose texts lie behind 60 MB of other
// resources: GetLangString on the unchanged file against one walk over the
// file's bytes, which is what every lookup cost while the file was walked
// each time.
#include "app/foundation/ModLanguage.h"
#include "platform/core/ProgramInfo.h"
#include "platform/ui/MsgBox.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A static LanguageFolder writes the generated bytes to a temporary program folder once and keeps
// them in memory as well. One benchmark looks texts up by file name, the other passes the kept
// bytes to ReadLangText, so its time holds no disk read. Both step through the text numbers in the
// same order.
constexpr size_t kFillerBytes = 60u << 20;

std::string languageFileBytes()
{
    std::string bytes(kFillerBytes, 'x');
    // The explicit length of 16 keeps the zero bytes; without it the string would end at the first
    // one.
    bytes += std::string("\x10\0\0\0\x20\0\0\0\xE4\x04\0\0\0\0\0\0", 16);
    for (int n = 0; n <= ModLanguage::kLastTextNumber; ++n) {
        const std::string text = "Text Nummer " + std::to_string(n);
        // A two-byte length in characters, low byte first, then two bytes per character: "Text
        // Nummer 7" has 13 characters and takes 2 + 26 = 28 bytes.
        bytes += static_cast<char>(text.size());
        bytes += '\0';
        for (char c : text)
            bytes += std::string { c, '\0' };
    }
    return bytes;
}

class LanguageFolder {
public:
    LanguageFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "capsilo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir_ = pattern;
        fs::create_directory(dir_ / "Lang");
        std::ofstream(dir_ / "Lang" / "big.dll", std::ios::binary) << bytes;
        platform::core::setProgramFolder(dir_.string());
        // Answers any message box with OK, so that none waits for a user.
        platform::ui::setMsgBoxHandler(
            [](const std::string&, int, const std::string&) { return static_cast<int>(platform::ui::vbOK); });
    }
    ~LanguageFolder()
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Initialised before the constructor's body runs, which writes it to the file.
    const std::string bytes = languageFileBytes();

private:
    fs::path dir_;
};

LanguageFolder& folder()
{
    static LanguageFolder f;
    return f;
}

void BM_LookUpInUnchangedFile(benchmark::State& state)
{
    // Builds the folder before the clock starts.
    folder();
    int32_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ModLanguage::GetLangString(id, "big.dll"));
        id = (id + 7) % (ModLanguage::kLastTextNumber + 1);
    }
}
BENCHMARK(BM_LookUpInUnchangedFile)->Unit(benchmark::kMicrosecond);

void BM_WalkOverTheFile(benchmark::State& state)
{
    const std::string& bytes = folder().bytes;
    int32_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ModLanguage::ReadLangText(bytes, id));
        id = (id + 7) % (ModLanguage::kLastTextNumber + 1);
    }
}
BENCHMARK(BM_WalkOverTheFile)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
