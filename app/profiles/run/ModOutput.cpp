/*
 * Takes a finished capture through the stages its profile turns on: a target or temporary file
 * first, then programs, mail, FTP and printer, and last a copy in the day's archive folder.
 * DeliverCapture fixes the order, and later stages read LastCapturedFile, which writeTargetFile or
 * writeTempCapture has set by then. If neither file can be written, the run tells the user and
 * stops. writeAs picks the writer by format for the target file, the save dialog and
 * WriteCaptureAs. Temporary files are listed in the run's state until RemoveScratchFiles deletes
 * them.
 */
#include "app/profiles/run/ModOutput.h"

#include "app/delivery/MindMapSend.h"
#include "app/delivery/ModEMail.h"
#include "app/delivery/ModZiele.h"
#include "app/foundation/ModFolderExits.h"
#include "app/foundation/ModLanguage.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/run/CaptureOutputHost.h"
#include "app/writers/ModSaveFiles.h"
#include "platform/core/NewFile.h"
#include "platform/core/SystemError.h"
#include "platform/core/VbError.h"
#include "platform/forms/AppObject.h"
#include "platform/shell/ShellExecute.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifndef CAPSILO_MAKER_WEB_ADDRESS
#error "CAPSILO_MAKER_WEB_ADDRESS is a setting of the build"
#endif

namespace ModOutput {

namespace {

constexpr int16_t kBestQuality = 100;
constexpr char kSubject[] = "Screenshot";
constexpr char kOutlookRecipient[] = "Hier Empfänger ergänzen!";
constexpr char kAgentName[] = "Capsilo3Pro";
constexpr char kFtpPort[] = "21";
constexpr char kSaveFilter[] = "JPG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp|GIF (*.gif)|*.gif|PNG(*.png)|*.png|TIF "
                               "(*.tif)|*.tif|PDF(*.pdf)|*.pdf";

// The values are the profile's FileFormat numbers and also the indexes into the table of
// extensionOf, so a new format has to go at the end of both.
enum FileFormat : int16_t { FormatJpg, FormatBmp, FormatPng, FormatGif, FormatTif, FormatPdf };

// Language texts of the files the run could not write.
enum Text : int32_t {
    kNotSaved = 644,
    kKeptInPreview = 645,
    kNotAPlainName = 650,
};

// first is the reason; the closing text about the preview is the same for each message.
void tellNotKept(CaptureOutputHost& host, const std::string& first)
{
    const std::string& language = host.Makros().LanguageFile;
    platform::ui::MsgBox(
        first + "\n\n" + ModLanguage::GetLangString(kKeptInPreview, language), platform::ui::vbExclamation);
}

// Runs a step that writes file; a failure is told with the file and its
// cause, and the stage ends there: false.
template <class Write> bool savedOrTold(CaptureOutputHost& host, const std::string& file, Write write)
{
    // The catch takes VbError alone; an exception of another type passes on to the caller.
    try {
        write();
        return true;
    } catch (const platform::core::VbError& failure) {
        const std::string& language = host.Makros().LanguageFile;
        tellNotKept(host,
            ModLanguage::GetLangString(kNotSaved, language) + "\n" + file + "\n"
                + FailureCause(failure, language));
        return false;
    }
}

bool on(int32_t flag)
{
    // A flag is on at exactly 1: a stored -1 or 2 counts as off.
    return flag == 1;
}

std::string tempFolder(CaptureOutputHost& host)
{
    // Checked at each use, so a temp folder deleted during the run is made again. If that fails,
    // MakeFolderWhenMissing raises and no path is returned.
    const std::string folder = host.Options().DataFolder + "/temp";
    MakeFolderWhenMissing(folder);
    return folder;
}

// The capture buffer as the temporary JPEG path (extension added).
void saveTempJpg(CaptureOutputHost& host, std::string& path)
{
    ModSaveFiles::SaveJPG(host.Writers(), path, kBestQuality, true);
    // The writer may have added the extension to path already; the test keeps it from appearing
    // twice.
    if (!path.ends_with(".jpg"))
        path += ".jpg";
    KeepAsScratch(host.State, path);
}

// The writer of a file format or of a save filter, by its format; false for
// none. path gains the writer's extension.
bool writeAs(CaptureOutputHost& host, int16_t format, std::string& path, int16_t quality, bool overwrite)
{
    // CurrentMakro is read whatever the format, so it must be set, although only GIF and PDF use
    // its options. quality and overwrite reach the JPEG writer alone.
    const clsMakro& makro = *host.Makros().CurrentMakro;
    WritersState& writers = host.Writers();
    const platform::ole::Picture picture = host.CapturedPicture();
    switch (format) {
    case FormatJpg:
        ModSaveFiles::SaveJPG(writers, path, quality, overwrite);
        return true;
    case FormatBmp:
        ModSaveFiles::SaveBMP(writers, path, picture);
        return true;
    case FormatPng:
        ModSaveFiles::SavePNG(writers, path, picture);
        return true;
    case FormatGif:
        ModSaveFiles::SaveGIF(writers, path, makro.FileGifOption1, makro.FileGifOption2, picture);
        return true;
    case FormatTif:
        ModSaveFiles::SaveTIF(writers, path, picture);
        return true;
    case FormatPdf:
        ModZiele::SendToPdf(path, picture, makro.PDFOrientation, makro.PDFShow);
        return true;
    default:
        return false;
    }
}

const char* extensionOf(int16_t format)
{
    static constexpr const char* extensions[] = { ".jpg", ".bmp", ".png", ".gif", ".tif", ".pdf" };
    // Format 3 gives ".gif"; -1 or 6 gives "", in step with the formats for which writeAs returns
    // false.
    return format >= FormatJpg && format <= FormatPdf ? extensions[format] : "";
}

enum class Written { Yes, NoWriter, Failed };

// NoWriter for a format without a writer: the capture then goes to a
// temporary file as without a target file.
Written writeTargetFile(
    CaptureOutputHost& host, const std::string& TargetFolder, std::string& CaptureFileName)
{
    const clsMakro& makro = *host.Makros().CurrentMakro;
    // A local copy, because the writer changes its path. CaptureFileName gets its extension after
    // the write, so a failure leaves it as it was; "shot" with format 2 becomes "shot.png".
    std::string path = TargetFolder + CaptureFileName;
    // Set inside the step, as savedOrTold reports just whether something was raised: a format
    // without a writer raises nothing and still leaves no file.
    bool hasWriter = false;
    if (!savedOrTold(host, path + extensionOf(makro.FileFormat),
            [&] { hasWriter = writeAs(host, makro.FileFormat, path, makro.FileQuality, false); }))
        return Written::Failed;
    if (!hasWriter)
        return Written::NoWriter;
    CaptureFileName += extensionOf(makro.FileFormat);
    host.State.LastCapturedFile = TargetFolder + CaptureFileName;
    return Written::Yes;
}

bool writeTempCapture(CaptureOutputHost& host, std::string& CaptureFileName)
{
    const std::string number = std::to_string(host.State.TempFileCounter);
    std::string path;
    // Built beforehand for the message, since tempFolder can raise while path is still empty. With
    // "shot" in the name box and the counter at 7 it ends in "/temp/shot7.jpg".
    const std::string shown = host.Options().DataFolder + "/temp/" + host.FileNameBoxText() + number + ".jpg";
    if (!savedOrTold(host, shown, [&] {
            path = tempFolder(host) + "/" + host.FileNameBoxText() + number;
            saveTempJpg(host, path);
        }))
        return false;
    // State and counter change after a successful write, so a failed one leaves LastCapturedFile
    // alone and its number unused.
    host.State.LastCapturedFile = path;
    CaptureFileName = host.FileNameBoxText() + number + ".jpg";
    host.State.TempFileCounter += 1;
    return true;
}

void sendToMindMap(CaptureOutputHost& host)
{
    SendToMindMap(host.FrmMind(), host.Dialogs().MindDialogOpen, host.State.MindInsert, host.Office(),
        host.State.LastCapturedFile);
}

// The program and the file as its one argument: no shell reads the name.
void startApplication(const std::string& ApplicationPath, const std::string& file)
{
    if (ApplicationPath.empty())
        platform::shell::ShellExecute("Open", file);
    else
        platform::shell::startDetached(ApplicationPath, { file });
}

void uploadByFtp(CaptureOutputHost& host, const std::string& CaptureFileName)
{
    const GlobalSettings& options = host.Options();
    const clsMakro& makro = *host.Makros().CurrentMakro;
    // Server, user, password and folder all come from the same side, the settings or the profile;
    // the two are not mixed.
    const bool global = options.GlobalFTP == 1;
    if (!host.HasFtp())
        return;
    ::FTP& ftp = host.FTP();
    if (!ftp.Connect(kAgentName, global ? options.FTPServer : makro.FTPServer, kFtpPort,
            global ? options.FTPUser : makro.FTPUser, global ? options.FTPPass : makro.FTPPass))
        return;
    // A folder that cannot be entered gets nothing, rather than the login
    // folder a file of the same name; no folder means the login folder.
    const std::string& folder = global ? options.FTPFolder : makro.FTPFolder;
    if (folder.empty() || ftp.SetDirectory(folder))
        ftp.UploadFile(CaptureFileName, host.State.LastCapturedFile, "");
    // Reached with or without an upload once Connect has succeeded; a failed Connect returns
    // before it.
    ftp.Disconnect();
}

void print(CaptureOutputHost& host)
{
    // Not const: a profile without a printer has the name from printerName() stored in it, and
    // later prints use that name.
    clsMakro& makro = *host.Makros().CurrentMakro;
    if (makro.PrinterName.empty())
        makro.PrinterName = host.Makros().printerName().value_or("");
    PrintRequest request;
    request.PrintPosition = makro.PrintPosition;
    request.PrintOrientation = makro.PrintOrientation;
    request.PrinterTop = makro.PrinterTop;
    request.PrinterRight = makro.PrinterRight;
    request.PrinterBottom = makro.PrinterBottom;
    request.PrinterLeft = makro.PrinterLeft;
    request.PrintSize = makro.PrintSize;
    request.PrintColorMode = makro.PrintColorMode;
    host.Printing().PrintPicture(host.CapturedPicture(), makro.PrinterName, request);
}

// The bytes of source as a new file under target, never in place of a file
// there: 0 or the errno value of the first failure; EEXIST when the name was
// taken meanwhile. Nothing is left under target when it fails.
int copyAsNewFile(const std::string& source, const std::string& target)
{
    std::ifstream in(source, std::ios::binary);
    // errno can still be 0 after a failed open. EIO then stands in, because the caller would take
    // 0 for success.
    if (!in)
        return errno ? errno : EIO;
    platform::core::NewFile copy(target);
    if (const int failure = copy.open())
        return failure;
    char block[1 << 16];
    while (in) {
        // The last read usually fills part of the block and ends the loop by setting the stream's
        // end state, yet its bytes are still written: 70000 bytes go out as 65536 and 4464. Just
        // bad() counts as a read error.
        in.read(block, sizeof block);
        if (in.bad())
            return EIO;
        if (const int failure = copy.write(block, static_cast<std::size_t>(in.gcount())))
            return failure;
    }
    return copy.commit();
}

// The copy is written beside its place and takes its name only when whole.
void copyIntoArchive(CaptureOutputHost& host, const std::string& CaptureFileName)
{
    const std::string& source = host.State.LastCapturedFile;
    // Tested before the loop, so a vanished capture is reported as a missing file and no archive
    // name is chosen.
    if (!std::filesystem::is_regular_file(source))
        platform::core::raise(platform::core::vbErrFileNotFound, "ModOutput", source);
    // Between the search for a free name and the commit another process can take that name. EEXIST
    // then leads to a new search, which finds the next number; any other failure ends the loop.
    for (;;) {
        const std::string target = ArchiveCopyPath(host.State.ArchiveFolder, CaptureFileName);
        const int failure = copyAsNewFile(source, target);
        if (failure == EEXIST)
            continue;
        if (failure)
            platform::core::raise(platform::core::vbErrorOfSystemError(failure), "ModOutput",
                target + ": " + platform::core::systemErrorText(failure));
        return;
    }
}

} // namespace

std::string ExtensionOf(int16_t format)
{
    return extensionOf(format);
}

bool WriteCaptureAs(
    CaptureOutputHost& host, int16_t format, std::string& path, int16_t quality, bool overwrite)
{
    return writeAs(host, format, path, quality, overwrite);
}

void DeliverCapture(CaptureOutputHost& host, const std::string& TargetFolder, std::string& CaptureFileName)
{
    clsMakro& makro = *host.Makros().CurrentMakro;
    // Comes before anything that can stop the run, so the capture is already in the preview when a
    // message says it is kept there.
    host.View.ShowLastCapture(host.CapturedPicture());
    if (host.Options().ShowActionBoard == 1)
        host.FrmDragIt().Show();
    // The names are the profile's: a folder in them would put the files
    // outside their folders.
    const std::string& language = host.Makros().LanguageFile;
    // Both names are tested because either may be used: the first for the target file, the second
    // for the temporary file when there is no target.
    for (const std::string& name : { CaptureFileName, host.FileNameBoxText() })
        if (!IsPlainFileName(name)) {
            tellNotKept(host, ModLanguage::GetLangString(kNotAPlainName, language) + "\n" + name);
            return;
        }
    // NoWriter also stands for a profile without a target file; both cases go on to the temporary
    // file. Failed has already shown its message and ends the run, so no later stage sees an old
    // LastCapturedFile.
    const Written target
        = on(makro.ToFile) ? writeTargetFile(host, TargetFolder, CaptureFileName) : Written::NoWriter;
    if (target == Written::Failed)
        return;
    if (on(makro.ShowTray))
        host.View.AddTrayIcon();
    if (on(makro.ShowWindow))
        host.View.ShowMainWindow();
    if (on(makro.ToEditor)) {
        // The editor gets a temporary JPEG of its own; LastCapturedFile is not changed by it.
        CaptureToEditor(host);
        host.Draw().FitToSize();
    }
    // From here on a file of this capture exists in either case, and CaptureFileName carries its
    // extension.
    if (target != Written::Yes && !writeTempCapture(host, CaptureFileName))
        return;
    // A reference into the state, not a copy: a stage that changed LastCapturedFile would change
    // the file for the stages after it.
    const std::string& file = host.State.LastCapturedFile;
    if (on(makro.ToExcel))
        host.Office().SendToExcel(file);
    if (on(makro.ToMindmanager))
        sendToMindMap(host);
    if (on(makro.ToWord))
        host.Office().SendToWord(file, "", "Arial", 10, 0);
    if (on(makro.ToPowerpoint))
        host.Office().SendToPowerPoint(host.CapturedPicture());
    // The setting overrides the profile: it copies to the clipboard even when the profile's flag
    // is off.
    if (on(makro.ToClipboard) || host.Options().CopyAllwaysToClipboard)
        ModZiele::SendToClipboard(host.CapturedImage());
    if (on(makro.ToAnwendung))
        startApplication(makro.ApplicationPath, file);
    if (on(makro.ToEmail))
        MailCapture(host, file);
    if (on(makro.ToPDF)) {
        std::string pdf = TargetFolder + CaptureFileName;
        ModZiele::SendToPdf(pdf, host.CapturedPicture(), makro.PDFOrientation, makro.PDFShow);
    }
    if (on(makro.ToFTP))
        uploadByFtp(host, CaptureFileName);
    if (on(makro.ShowSave))
        SaveCaptureAs(host);
    if (on(makro.ToPrinter))
        print(host);
    // Stored in the state because copyIntoArchive takes the folder from there. Making the folder
    // is outside savedOrTold, so a failure here goes to the caller instead of into a message.
    host.State.ArchiveFolder = DayFolder(host);
    MakeFolderWhenMissing(host.State.ArchiveFolder);
    if (on(makro.OpenExplorer))
        platform::shell::ShellExecute("explore", TargetFolder);
    // Last of all, and after the deliveries: a failed archive copy is told but undoes none of
    // them.
    savedOrTold(host, host.State.ArchiveFolder + "/" + CaptureFileName,
        [&] { copyIntoArchive(host, CaptureFileName); });
}

void KeepAsScratch(CaptureRunState& state, const std::string& path)
{
    // The same path can come again, for instance when one capture is dragged out twice; it is
    // listed once.
    if (std::find(state.ScratchFiles.begin(), state.ScratchFiles.end(), path) == state.ScratchFiles.end())
        state.ScratchFiles.push_back(path);
}

void RemoveScratchFiles(CaptureRunState& state)
{
    for (const std::string& path : state.ScratchFiles) {
        // symlink_status looks at a link itself, so a link to a folder is removed as a link and
        // the folder stays.
        std::error_code ec;
        // A folder that took a file's place meanwhile is not ours.
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, ec)))
            std::filesystem::remove(path, ec);
    }
    // Cleared whatever happened: a file that could not be removed is not tried again through this
    // list.
    state.ScratchFiles.clear();
}

bool IsPlainFileName(const std::string& name)
{
    // The length 3 is given because the NUL character would otherwise end the list of forbidden
    // characters. Dots inside a name are allowed: "a..b" passes, ".." does not; an empty name
    // passes too.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos && name != "."
        && name != "..";
}

void MakeFolderWhenMissing(const std::string& path)
{
    if (ModFolderExits::FolderExists(path))
        return;
    std::error_code ec;
    // Makes the last folder of the path alone; a missing parent is an error and is raised. A
    // folder that appeared since the test sets no error.
    std::filesystem::create_directory(path, ec);
    if (ec)
        platform::core::raise(
            platform::core::vbErrorOfSystemError(ec.value()), "ModOutput", path + ": " + ec.message());
}

std::string DayFolder(CaptureOutputHost& host)
{
    return host.Options().SettingsDataFolder + "/AllCaptures/" + host.DateFolderName(host.Now());
}

std::string CaptureToEditor(CaptureOutputHost& host)
{
    // The counter is shared with writeTempCapture and moves on after the save, so an editor file
    // "tmp7.jpg" is followed by a capture numbered 8.
    std::string path = tempFolder(host) + "/tmp" + std::to_string(host.State.TempFileCounter);
    saveTempJpg(host, path);
    host.State.TempFileCounter += 1;
    CanvasObject image;
    image.tObjectType = 5;
    image.tTop = 0;
    image.tLeft = 0;
    image.tFillStyle = 1;
    image.tPicture = host.CapturedPicture();
    image.tPointQty = 3;
    // The object refers to the temporary file by path as well as holding the picture, and that
    // file is on the scratch list.
    image.TFilename = path;
    image.tTransparenzlevel = 255;
    image.AddShadow = false;
    host.Draw().AddObject(image);
    return path;
}

void SaveCaptureAs(CaptureOutputHost& host)
{
    try {
        const std::optional<SaveFileDialog::Choice> choice = host.SaveDialog().ShowSave(kSaveFilter, 0);
        // A cancelled dialog returns no choice, and nothing is written.
        if (!choice)
            return;
        std::string path = choice->fileName;
        // Filter 3 is GIF and 4 PNG: the dialog's order, not the formats'.
        static constexpr int16_t formatOfFilter[]
            = { FormatJpg, FormatBmp, FormatGif, FormatPng, FormatTif, FormatPdf };
        // filterIndex counts from 1 and the table from 0: filter 3 reads entry 2, FormatGif. An
        // index outside 1 to 6 writes nothing.
        if (choice->filterIndex >= 1 && choice->filterIndex <= 6)
            writeAs(host, formatOfFilter[choice->filterIndex - 1], path, kBestQuality, false);
    } catch (const std::exception&) {
    }
}

void MailCapture(
    CaptureOutputHost& host, const std::string& attachment, const std::string& profileOutlookSubject)
{
    const GlobalSettings& options = host.Options();
    const clsMakro& makro = *host.Makros().CurrentMakro;
    // The global switch decides where both flags, the sender address and the Outlook subject come
    // from.
    const bool global = options.GlobalEMail == 1;
    const bool client = (global ? options.GlobalSendClient : makro.SendWithClient) == 1;
    const bool outlook = (global ? options.GlobalSendOutlook : makro.SendUseOutlook) == 1;
    const platform::forms::AppObject& app = platform::forms::App();
    // Outlook needs both flags. The client flag alone means MAPI, and without it the program's own
    // mail window opens, whatever the Outlook flag says.
    if (client && outlook) {
        host.Mail().SendOutlookMail(kOutlookRecipient, "", "", global ? kSubject : profileOutlookSubject,
            MailText(app.Major(), app.Minor(), app.Revision()), attachment, true);
    } else if (client) {
        // A result other than 0 from SendMapiMail brings up the message that the mail was not
        // handed off.
        if (ModEMail::SendMapiMail(host.MAPIS(), host.MAPIM(), kSubject,
                MailText(app.Major(), app.Minor(), app.Revision()), attachment, ""))
            ModEMail::TellNotHandedOff(host.Makros().LanguageFile);
    } else {
        host.Mail().ShowMailWindow(global ? options.SMTPEMail : makro.SMTPEMailName, kSubject, attachment);
    }
}

std::string MailText(int32_t major, int32_t minor, int32_t revision)
{
    // Version numbers 3, 0 and 12 appear as "3.0.12". The sentence is fixed German text and does
    // not come from the language file.
    return "Erstellt mit Capsilo 3 SE " + std::to_string(major) + "." + std::to_string(minor) + "."
        + std::to_string(revision) + "\n" + CAPSILO_MAKER_WEB_ADDRESS;
}

std::string ArchiveCopyPath(const std::string& folder, const std::string& fileName)
{
    const std::string base = folder.ends_with("/") ? folder : folder + "/";
    std::string candidate = base + fileName;
    // The last dot divides the name: "a.b.jpg" has the stem "a.b" and the extension ".jpg".
    // Without a dot the number goes at the very end.
    const std::size_t dot = fileName.rfind('.');
    const std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : fileName.substr(dot);
    // symlink_status makes a dangling link count as taken. With "shot.jpg" and "shot_1.jpg"
    // present the result is "shot_2.jpg". The name is just free at this moment, not reserved.
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(candidate)); ++n)
        candidate = base + stem + "_" + std::to_string(n) + extension;
    return candidate;
}

std::string FailureCause(const platform::core::VbError& failure, const std::string& language)
{
    static constexpr struct {
        int32_t error, text;
    } causes[] = {
        { platform::core::vbErrDiskFull, 646 },
        { platform::core::vbErrPermissionDenied, 647 },
        { platform::core::vbErrPathNotFound, 648 },
        { platform::core::vbErrPathFileAccess, 649 },
    };
    // The four known causes have translated texts and win over whatever the error chain says.
    for (const auto& c : causes)
        if (failure.number() == c.error)
            return ModLanguage::GetLangString(c.text, language);
    // A writer's own error keeps its text in the innermost block of the
    // error chain, which the chain's number no longer describes.
    constexpr std::string_view kDescription = "\nDescription:";
    const std::string& chain = failure.source();
    // Finds the first "\nDescription:" in the chain and takes the rest of that line. In the last
    // line find gives npos; the length is then too large and substr stops at the end of the text.
    if (const size_t at = chain.find(kDescription); at != std::string::npos) {
        const size_t from = at + kDescription.size();
        return chain.substr(from, chain.find('\n', from) - from);
    }
    return failure.description();
}

} // namespace ModOutput
