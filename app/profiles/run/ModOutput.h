#pragma once

#include <cstdint>
#include <string>

namespace platform::core {
class VbError;
}

class CaptureOutputHost;
struct CaptureRunState;

// The capture run's last stage: the capture shown, handed to each output
// target of the current profile in a fixed order, and copied into the
// archive folder of the day; with the pieces the commands on the last
// capture share.
namespace ModOutput {

// The stage after the caption strip. TargetFolder ends with "/";
// CaptureFileName is the run's name without extension and becomes the name
// of the file that carries the capture: the target file, or the temporary
// JPEG when the profile writes none or its format has no writer. A name that
// is not a plain file name, and a file of the capture (the target file, the
// temporary JPEG, the archive copy) that cannot be written, are told in a
// message naming the name or the file and the cause; the stage ends there
// and the capture stays in the preview and the buffer. Any other failure
// ends the stage and reaches the caller, but for the save dialog's and the
// application launch's, which are dropped.
void DeliverCapture(CaptureOutputHost& host, const std::string& TargetFolder, std::string& CaptureFileName);

// The capture buffer as a numbered temporary JPEG "tmp<n>.jpg" (the counter
// advanced), added to the editor's canvas at its top-left corner at its own
// size; the file's path.
std::string CaptureToEditor(CaptureOutputHost& host);
// The save dialog, and the capture buffer written in the format of the
// filter chosen. A cancel or a failure ends it silently.
void SaveCaptureAs(CaptureOutputHost& host);
// The file mailed along the route the global or the profile's mail options
// choose: Outlook, the mail program, or the program's own mail window, each
// with the subject "Screenshot" but the profile's Outlook route, which takes
// the one given.
void MailCapture(CaptureOutputHost& host, const std::string& attachment,
    const std::string& profileOutlookSubject = "Screenshot");

// ".jpg", ".bmp", ".png", ".gif", ".tif" or ".pdf" of a file format; "" for
// any other value.
std::string ExtensionOf(int16_t format);

// The capture buffer written by the writer of a file format (0 JPEG to 5
// PDF) with the current profile's GIF and PDF options; path gains the
// writer's extension when it lacks it. False for a format without a writer.
// A failure reaches the caller.
bool WriteCaptureAs(
    CaptureOutputHost& host, int16_t format, std::string& path, int16_t quality, bool overwrite);

// Records a file the run wrote for its own use, once.
void KeepAsScratch(CaptureRunState& state, const std::string& path);
// Removes the files recorded, and only those: what the user keeps lives
// under other names.
void RemoveScratchFiles(CaptureRunState& state);

// Whether a name from the settings names a file in a folder and nothing
// else: no separator ("/", "\\"), no NUL, not "." or "..".
bool IsPlainFileName(const std::string& name);

// The archive folder of today, without a trailing "/".
std::string DayFolder(CaptureOutputHost& host);
// Only the folder's last level is made; a failure raises the file system's
// error with the path.
void MakeFolderWhenMissing(const std::string& path);

// "Erstellt mit Capsilo 3 SE 3.0.22", a line feed and the maker's web address.
std::string MailText(int32_t major, int32_t minor, int32_t revision);
// Where the archive copy of a file name goes in folder: the name itself, or
// the first free "<name>_1.<ext>", "<name>_2.<ext>" ..., so that no earlier
// copy is replaced.
std::string ArchiveCopyPath(const std::string& folder, const std::string& fileName);

// Why a file could not be written, in the language's words for the file
// system's failures; any other failure's own description.
std::string FailureCause(const platform::core::VbError& failure, const std::string& language);

} // namespace ModOutput
