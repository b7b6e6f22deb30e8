/*
 * Saves the canvas's objects with their picture files as one archive, and opens such an archive
 * again. Saving gives each picture a stored name, writes the objects' text with those names,
 * gathers text and file contents as entries and streams them into a replacement file that is
 * committed last. Opening goes the other way: it checks the archive, the names and the text in
 * memory, and only then empties the temp folder, unpacks into it and replaces the objects. The
 * text is the first entry in both directions.
 */
#include "app/canvas/MorvDraw.h"
#include "app/canvas/ProjectArchive.h"
#include "app/canvas/ProjectFolder.h"
#include "app/canvas/ProjectText.h"

#include "app/foundation/ModLanguage.h"

#include "platform/core/Cp1252.h"
#include "platform/core/FileReplacement.h"
#include "platform/core/SystemError.h"
#include "platform/core/VbError.h"
#include "platform/ui/MsgBox.h"

#include <cerrno>
#include <map>
#include <set>

namespace {

constexpr int32_t kInvalidFileFormat = 321;
// "Fehler!"
constexpr int32_t kReadFailed = 660;

// Every refusal of a file's format ends here with the same error number; only the reason differs.
[[noreturn]] void noProject(const std::string& reason)
{
    throw platform::core::VbError(kInvalidFileFormat, "MorvDraw", "no project: " + reason);
}

// Changes A to Z alone, whatever the locale, so Windows-1252 letters above 0x7F still compare by
// their exact byte.
std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The stored names of the objects' files: each path as Windows-1252, a second
// path with the file-name part of another getting a free one (shot_2.png), so
// that every picture comes back from the unpack folder; taken holds the
// file-name parts in use, in lower case as Windows folders compare them.
class EntryNames {
public:
    // The text part is unpacked into the same folder as the pictures, so its name is taken from
    // the start: beside a text a.TMP, a picture a.tmp is stored as a_2.tmp.
    explicit EntryNames(std::string_view textName)
    {
        taken_.insert(lowerAscii(ProjectArchive::FileNamePart(textName)));
    }

    // Asking again for a path gives the same name, so objects sharing a picture share its stored
    // name. The key is the path before conversion, so two paths that become equal in Windows-1252
    // still get separate names. The reference stays valid, as a std::map does not move its
    // elements.
    const std::string& of(const std::string& path)
    {
        auto known = names_.find(path);
        if (known != names_.end())
            return known->second;
        std::string name = platform::core::toAnsi(path);
        std::string_view part = ProjectArchive::FileNamePart(name);
        const std::string folder = name.substr(0, name.size() - part.size());
        std::string file(part);
        const size_t dot = file.rfind('.');
        // Only the last dot starts the extension, and a leading dot does not: a.tar.gz becomes
        // a.tar_2.gz, while .png becomes .png_2.
        const std::string stem = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
        const std::string extension = file.substr(stem.size());
        // Counts up until a name is free: with shot.png and shot_2.png taken, the next is
        // shot_3.png.
        for (int n = 2; taken_.count(lowerAscii(file)); ++n)
            file = stem + "_" + std::to_string(n) + extension;
        taken_.insert(lowerAscii(file));
        return names_.emplace(path, folder + file).first->second;
    }

private:
    std::set<std::string> taken_;
    std::map<std::string, std::string> names_;
};

bool endsWithSeparator(const std::string& path)
{
    return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

} // namespace

// Also overwrites path with the result, so a caller that still needs the full path must pass a
// copy. Without the extension, a.b.png gives a.b.
std::string MorvDraw::GetFileName(std::string& path, bool withExtension)
{
    std::string name(ProjectArchive::FileNamePart(path));
    if (!withExtension) {
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.erase(dot);
    }
    path = name;
    return name;
}

void MorvDraw::SaveProjects(const std::string& Filename)
{
    ProjektLoading = true;
    // Cutting at a character's offset rather than a byte count keeps a multi-byte character whole;
    // with fewer than four offsets there is no place to cut.
    const std::vector<size_t> characters = platform::core::characterOffsets(Filename);
    if (characters.size() < 4)
        platform::core::raise(platform::core::vbErrInvalidCall);
    const std::string textPath = Filename.substr(0, characters[characters.size() - 4]) + "TMP";
    const std::string textName = platform::core::toAnsi(textPath);

    std::vector<const ObjectRecord*> objects;
    std::vector<std::string> storedNames;
    EntryNames names(textName);
    for (int32_t i = 0; i < objects_.ObjectQty(); ++i) {
        ObjectRecord& object = objects_[i];
        // OpenProjects gives an object without a picture the bare temp folder and a slash as its
        // path; that is turned back into no file here, in the live object too.
        if (endsWithSeparator(object.Filename))
            object.Filename.clear();
        objects.push_back(&object);
        storedNames.push_back(object.Filename.empty() ? std::string() : names.of(object.Filename));
    }
    const std::string text = ProjectText::write(
        objects, storedNames, { BackColor(), CanvasWidth_, CanvasHeight_, GroupCounter });

    // Each file is read once, however many objects show it.
    std::map<std::string, std::string> contents;
    // The entries only view textName, text and the strings in contents, which all have to live
    // until the archive is written. Growing the map does not move strings it already holds.
    std::vector<ProjectArchive::Entry> entries { { textName, text } };
    for (size_t i = 0; i < objects.size(); ++i) {
        const std::string& path = objects[i]->Filename;
        if (path.empty())
            continue;
        // A path met again adds another entry with the same name and bytes; unpacking then just
        // writes that file twice.
        auto [at, fresh] = contents.try_emplace(path);
        if (fresh) {
            // A picture file that is gone is stored empty.
            int rc = ProjectFolder::readWhole(path, ProjectArchive::MaxFileSize, at->second);
            if (rc != 0 && rc != ENOENT)
                platform::core::raiseSystemError(rc, "MorvDraw");
        }
        entries.push_back({ storedNames[i], at->second });
    }
    // A project that could not be opened again is not written.
    if (ProjectArchive::size(entries) > ProjectArchive::MaxFileSize)
        platform::core::raiseSystemError(EFBIG, "MorvDraw");

    platform::core::FileReplacement file(Filename);
    int rc = file.open();
    if (rc == 0)
        rc = ProjectArchive::write(
            entries, [&](std::string_view piece) { return file.write(piece.data(), piece.size()); });
    // Reached only when the open and all writes returned 0; IsChanged is cleared after the commit,
    // so a failed save leaves it as it was.
    if (rc == 0)
        rc = file.commit();
    if (rc != 0)
        platform::core::raiseSystemError(rc, "MorvDraw");
    IsChanged = false;
    ProjektLoading = false;
}

bool MorvDraw::OpenProjects(const std::string& Filename)
{
    ProjektLoading = true;
    // The temp folder below it gets emptied, and a relative path would make the working directory
    // decide which folder that is.
    if (DataFolder.empty() || DataFolder.front() != '/')
        throw platform::core::VbError(
            platform::core::vbErrPathNotFound, "MorvDraw", "the data folder is not an absolute path");
    std::string bytes;
    if (int rc = ProjectFolder::readWhole(Filename, ProjectArchive::MaxFileSize, bytes)) {
        if (rc == EFBIG)
            noProject("the file is larger than 1 GiB");
        platform::core::raiseSystemError(rc, "MorvDraw");
    }
    std::vector<ProjectArchive::Entry> entries;
    if (std::string reason = ProjectArchive::read(bytes, entries); !reason.empty())
        noProject(reason);
    if (entries.empty())
        noProject("the archive holds no text part");
    // All names are checked before the first file is written, as each becomes a file in the temp
    // folder.
    for (const ProjectArchive::Entry& entry : entries)
        if (std::string reason = ProjectArchive::nameFault(entry.Name); !reason.empty())
            noProject(reason);
    if (!ProjectText::hasMagic(entries[0].Data))
        noProject("the text part does not begin with the project magic");

    std::vector<ObjectRecord> read;
    ProjectText::Values values;
    // Unlike the faults above, an unreadable record is shown in a message and returned as false.
    // The records went into a local vector, so the current objects are untouched.
    if (auto failure = ProjectText::read(entries[0].Data, read, values)) {
        ProjektLoading = false;
        platform::ui::MsgBox(ModLanguage::GetLangString(kReadFailed, LanguageFile) + failure->description
                + std::to_string(failure->statement),
            platform::ui::vbOKOnly);
        return false;
    }

    const std::string folder = DataFolder + "/temp";
    // Nothing on disk has changed up to here. From now on the pictures unpacked by an earlier
    // opening are gone.
    if (int rc = ProjectFolder::empty(folder))
        platform::core::raiseSystemError(rc, "MorvDraw");
    for (const ProjectArchive::Entry& entry : entries) {
        // The stored folder is dropped and all entries land side by side, which is why EntryNames
        // keeps the file-name parts distinct.
        const std::string name = platform::core::fromAnsi(ProjectArchive::FileNamePart(entry.Name));
        if (int rc = ProjectFolder::writeEntry(folder, name, entry.Data))
            platform::core::raiseSystemError(rc, "MorvDraw");
    }

    objects_.clear();
    for (ObjectRecord& object : read) {
        // GetFileName overwrites its argument, hence the copy. A stored C:\pics\shot.png becomes
        // shot.png in the temp folder, the place its entry was unpacked to.
        std::string name = object.Filename;
        object.Filename = folder + "/" + GetFileName(name);
        objects_.append() = std::move(object);
    }
    BackColor(values.BackColor);
    CanvasWidth_ = values.CanvasWidth;
    CanvasHeight_ = values.CanvasHeight;
    GroupCounter = values.GroupCounter;
    // An index into the previous list would mean nothing in the new one.
    objects_.CurrentObject = -1;
    ZoomFactor_ = 1;
    UserControl_Resize();
    Redraw(true, false);
    bool LastUndo = true, LastRedo = true;
    UndoRedo(LastUndo, LastRedo);
    // Steps of the previous project go first, then the loaded state is saved as a step. The
    // counters are zeroed last, so they are 0 whatever SaveUndoStep left in them.
    undoRing_.clear();
    SaveUndoStep();
    undoRing_.UndoCount = 0;
    undoRing_.UndoPos = 0;
    ProjektLoading = false;
    CopyCompositeToWork();
    BlitWorkBuffer();
    ProjectOpended();
    return true;
}
