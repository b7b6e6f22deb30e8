// Each input is written as a language file and looked up at several numbers;
// what the file reader returns must be what the walk over the same bytes gives.
#include "app/foundation/ModLanguage.h"
#include "platform/core/Cp1252.h"
#include "platform/core/ProgramInfo.h"
#include "platform/ui/MsgBox.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

namespace fs = std::filesystem;

const fs::path& langFolder()
{
    static const fs::path folder = [] {
        std::string program = (fs::temp_directory_path() / "capsilo-fuzz-XXXXXX").string();
        if (!mkdtemp(program.data()))
            std::abort();
        platform::core::setProgramFolder(program);
        platform::ui::setMsgBoxHandler(
            [](const std::string&, int, const std::string&) { return static_cast<int>(platform::ui::vbOK); });
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(platform::core::programFolder(), ignored);
        });
        fs::create_directory(fs::path(program) / "Lang");
        return fs::path(program) / "Lang";
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Two names in turn: the reader keeps a file's bytes while its name, size and
    // time stamp stay the same, and two inputs in a row may share all three.
    static unsigned inputs = 0;
    const std::string name = inputs++ % 2 ? "b.dll" : "a.dll";
    {
        std::ofstream out(langFolder() / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(size));
        if (!out)
            std::abort();
    }
    for (const int32_t asked : { 0, 1, 5, 15, 16, 17, 255, 799, 800, 801, -1 }) {
        int32_t id = asked;
        const std::string text = ModLanguage::GetLangString(id, name);
        if (id != asked || text != platform::core::fromAnsi(ModLanguage::ReadLangText(bytes, asked).ansi))
            std::abort();
    }
    return 0;
}
