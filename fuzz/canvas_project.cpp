// A project file of any bytes, read as the canvas's open reads it before it
// touches anything: the archive, each entry's name, the magic and the records.
// Every entry must lie inside the bytes, and a name that passes must have a
// file-name part that stays in one folder.
#include "app/canvas/ProjectArchive.h"
#include "app/canvas/ProjectText.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<ProjectArchive::Entry> entries;
    const bool archive = ProjectArchive::read(bytes, entries).empty();
    if (!archive) {
        if (!entries.empty())
            std::abort();
        // The bytes may be a text part alone.
        entries.push_back({ "p.TMP", bytes });
    }
    for (const ProjectArchive::Entry& entry : entries) {
        for (std::string_view s : { entry.Name, entry.Data })
            if (archive && !s.empty()
                && (s.data() < bytes.data() || s.data() + s.size() > bytes.data() + bytes.size()))
                std::abort();
        if (ProjectArchive::nameFault(entry.Name).empty()) {
            std::string_view part = ProjectArchive::FileNamePart(entry.Name);
            if (part.empty() || part == "." || part == ".."
                || part.find_first_of("/\\") != std::string_view::npos
                || part.find('\0') != std::string_view::npos)
                std::abort();
        }
    }
    if (!entries.empty() && ProjectText::hasMagic(entries[0].Data)) {
        std::vector<ObjectRecord> objects;
        ProjectText::Values values;
        auto failure = ProjectText::read(entries[0].Data, objects, values);
        if (failure && (failure->description.empty() || failure->statement < 1))
            std::abort();
    }
    return 0;
}
