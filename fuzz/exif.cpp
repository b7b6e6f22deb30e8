// Each input is written as a picture file and read by the EXIF reader with the
// program's exif.ini beside it; the listing and MetaInfo must agree on the parse
// state, and MetaInfo may raise nothing but its own errors and an overflow.
#include "app/writers/clsExif.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

const fs::path& pictureFile()
{
    static const fs::path picture = [] {
        std::string program = (fs::temp_directory_path() / "capsilo-fuzz-XXXXXX").string();
        if (!mkdtemp(program.data()))
            std::abort();
        platform::core::setProgramFolder(program);
        fs::copy_file(CAPSILO_EXIF_INI, fs::path(program) / "exif.ini");
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(platform::core::programFolder(), ignored);
        });
        return fs::path(program) / "picture.jpg";
    }();
    return picture;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out(pictureFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out)
            std::abort();
    }
    clsExif exif;
    exif.setImageFile(pictureFile().string());
    const std::string listing = exif.ListInfo();
    for (const int32_t tag : { 271, 34665, 33434, 33437, 37121, 37385, 99 }) {
        std::string text;
        try {
            exif.MetaInfo(tag, text);
            if (listing == "Keine EXIF Informationen vorhanden.")
                std::abort();
        } catch (const platform::core::VbError& e) {
            const bool agrees = (e.number() == 10 && listing == "Keine EXIF Informationen vorhanden.")
                || (e.number() == 11 && listing.empty()) || e.number() == platform::core::vbErrOverflow;
            if (!agrees)
                std::abort();
        }
    }
    return 0;
}
