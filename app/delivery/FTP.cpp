/*
 * Runs the FTP work of the program: connecting, listing and changing folders, and moving files in
 * blocks of 1 KB. The connection lives in the shared FtpHandles, so Connect has to succeed before
 * the other operations can work, and Disconnect ends it for each object using the same handles.
 * Results go out as events: FtpMessage for finished steps, FtpProgress during transfers, and
 * FtpError, mostly by way of reportFailure, which reads the session's last error. Transfers let
 * other events run between blocks, so they ask for the session again instead of keeping a pointer.
 */
#include "app/delivery/FTP.h"

#include "app/delivery/modFunctions.h"
#include "platform/core/Convert.h"
#include "platform/core/FileReplacement.h"
#include "platform/core/VbError.h"
#include "platform/forms/PropertyBag.h"
#include "platform/net/FtpSession.h"
#include "platform/ui/DoEvents.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>

using platform::net::FtpFindRecord;
using platform::net::FtpSession;

namespace {

constexpr std::size_t kBlock = 1024;
// Passed to FtpListItem as the total; the listing does not stop there, so the count can exceed it.
constexpr int32_t kListingMax = 100;
// 128 MB. It bounds only the memory reserved in advance; a larger download still grows the buffer
// as data arrives.
constexpr int64_t kMostReserved = int64_t { 128 } << 20;

struct FtpStoredValue {
    const char* key;
    int32_t bagDefault;
};
constexpr FtpStoredValue kStoredEnabled { "Enabled", 0 };
constexpr FtpStoredValue kStoredConnectionType { "ConnectionType", FTP::kPassive };
constexpr FtpStoredValue kStoredTransferType { "TransferType", FTP::kAscii };

// Limits instead of wrapping: 3,000,000,000 bytes are reported as 2,147,483,647.
int32_t asLong(int64_t n)
{
    return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

} // namespace

FTP::FTP(FtpHandles& shared)
    : shared_(shared)
{
}

void FTP::Enabled(bool value)
{
    enabled_ = value;
    if (PropertyChanged)
        PropertyChanged(kStoredEnabled.key);
}

void FTP::ConnectionType(int32_t value)
{
    connectionType_ = value;
    if (PropertyChanged)
        PropertyChanged(kStoredConnectionType.key);
}

void FTP::TransferType(int32_t value)
{
    transferType_ = value;
    if (PropertyChanged)
        PropertyChanged(kStoredTransferType.key);
}

// Sets the fields directly, not through the setters, so loading does not call PropertyChanged.
// Keys and defaults have to stay the same as in WriteProperties.
void FTP::ReadProperties(const platform::forms::PropertyBag& PropBag)
{
    enabled_ = platform::core::CBool(PropBag.ReadProperty(kStoredEnabled.key, false));
    connectionType_ = platform::core::CLng(
        PropBag.ReadProperty(kStoredConnectionType.key, kStoredConnectionType.bagDefault));
    transferType_
        = platform::core::CLng(PropBag.ReadProperty(kStoredTransferType.key, kStoredTransferType.bagDefault));
}

void FTP::WriteProperties(platform::forms::PropertyBag& PropBag) const
{
    PropBag.WriteProperty(kStoredEnabled.key, enabled_, false);
    PropBag.WriteProperty(kStoredConnectionType.key, connectionType_, kStoredConnectionType.bagDefault);
    PropBag.WriteProperty(kStoredTransferType.key, transferType_, kStoredTransferType.bagDefault);
}

void FTP::raiseError(const std::string& Error, const std::string& Func, int32_t ErrorNum)
{
    if (Events)
        Events->FtpError(Error, Func, ErrorNum);
}

void FTP::raiseMessage(int32_t MsgNum)
{
    if (Events)
        Events->FtpMessage(MsgNum);
}

void FTP::raiseProgress(int64_t Total, int64_t Current)
{
    if (Events)
        Events->FtpProgress(asLong(Total), asLong(Current));
}

// Call it right after the failed step, before another call on the session can change its last
// error. Without a session the failure is reported as an invalid handle.
void FTP::reportFailure(const std::string& Func)
{
    const FtpSession* s = session();
    if (!s)
        ReportFtpError(platform::net::kFtpInvalidHandle, Func);
    else
        ReportFtpError(s->LastError(), Func, s->LastResponse());
}

void FTP::ReportFtpError(int32_t n, const std::string& Func, const std::string& lastResponse)
{
    std::string text
        = Func + " error code: " + std::to_string(n) + " Message: " + platform::net::ftpErrorText(n);
    // The code alone says little here, so the server's own answer replaces the whole text,
    // function name included. The number passed to the event stays n in each case.
    if (n == platform::net::kFtpExtendedError)
        text = lastResponse;
    if (n == platform::net::kFtpLoginIncorrect)
        text = "Login Incorrect";
    if (n == 12099)
        text = "File To Save To Not Set, But Open as String is False";
    raiseError(text, Func, n);
}

void FTP::closeHandles()
{
    shared_.Internet.reset();
    shared_.Connection.reset();
}

// The last two parameters are accepted but ignored. On each failure the handles are emptied again,
// so no half-made connection remains.
bool FTP::Connect(const std::string& ConnectionName, const std::string& URL, const std::string& Port,
    const std::string& User, const std::string& Password, const std::string&, const std::string&)
{
    // An earlier connection is closed, not left open beside the new one.
    closeHandles();
    shared_.Internet = ConnectionName;
    uint32_t port = 0;
    const auto [end, error] = std::from_chars(Port.data(), Port.data() + Port.size(), port);
    // The whole text has to be a number from 1 to 65535: "21" passes, while "", " 21", "21x", "0"
    // and "70000" are refused before a connection is tried.
    if (error != std::errc() || end != Port.data() + Port.size() || port < 1 || port > 65535) {
        ReportFtpError(platform::net::kFtpInvalidParameter, "Connect");
        closeHandles();
        return false;
    }
    // Kept local until it is connected, so shared_ never holds a session that failed to connect.
    // That is also why its error is passed on directly below and not through reportFailure.
    auto connection = std::make_unique<FtpSession>();
    connection->TimeoutMs = shared_.TimeoutMs;
    if (!connection->Connect(
            URL, static_cast<uint16_t>(port), User, Password, (connectionType_ & kPassive) != 0)) {
        ReportFtpError(connection->LastError(), "Connect", connection->LastResponse());
        closeHandles();
        return false;
    }
    shared_.Connection = std::move(connection);
    raiseMessage(0);
    return true;
}

void FTP::AddDirItem(const FtpFindRecord& record)
{
    cDirItem item;
    const uint32_t a = record.Attributes;
    item.ReadOnly = a & 0x1;
    item.Hidden = a & 0x2;
    item.System = a & 0x4;
    item.Directory = a & 0x10;
    item.Archive = a & 0x20;
    item.Normal = a & 0x80;
    item.Temporary = a & 0x100;
    item.Compressed = a & 0x800;
    item.Offline = a & 0x1000;
    item.CreationTime = modFunctions::FileTimeToDate(record.CreationTime);
    item.LastAccessTime = modFunctions::FileTimeToDate(record.LastAccessTime);
    item.LastWriteTime = modFunctions::FileTimeToDate(record.LastWriteTime);
    item.FileSize = static_cast<int32_t>(static_cast<uint32_t>(record.Size));
    // Without a null character find gives npos, and substr then keeps the whole name.
    item.Filename = record.Name.substr(0, record.Name.find('\0'));
    mCol.push_back(std::move(item));
}

// The old items go first, so a failed listing leaves an empty list. Only an invalid parameter is
// reported and ends the search; another failure, a missing session included, just skips that pass.
void FTP::GetDirectoryListing(const std::string& sFilter)
{
    ClearDirItems();
    int32_t count = 0;
    // Folders in the first pass, everything else in the second.
    for (const bool folders : { true, false }) {
        std::vector<FtpFindRecord> found;
        // Fetched for each pass, because the FtpListItem handlers of the first pass may have
        // closed the connection.
        FtpSession* s = session();
        if (!s || !s->Find(sFilter, found)) {
            if (s && s->LastError() == platform::net::kFtpInvalidParameter) {
                reportFailure("GetDirectoryListing");
                return;
            }
            continue;
        }
        for (const FtpFindRecord& r : found) {
            const bool take = folders ? (r.Attributes & platform::net::kFtpAttributeDirectory) != 0
                                      : (r.Attributes & ~platform::net::kFtpAttributeDirectory) != 0;
            if (!take)
                continue;
            AddDirItem(r);
            ++count;
            if (Events)
                Events->FtpListItem(kListingMax, count);
        }
    }
}

bool FTP::SetDirectory(const std::string& Direc)
{
    FtpSession* s = session();
    if (s && s->SetCurrentDirectory(Direc))
        return true;
    reportFailure("SetDirectory");
    return false;
}

// A failure gives an empty string and raises no error event, unlike SetDirectory.
std::string FTP::GetFTPDirectory()
{
    std::string folder;
    FtpSession* s = session();
    if (!s || !s->GetCurrentDirectory(folder))
        return {};
    return folder.substr(0, folder.find('\0'));
}

void FTP::RenameSelection(const std::string& OldName, const std::string& NewName)
{
    FtpSession* s = session();
    if (s && s->RenameFile(OldName, NewName))
        raiseMessage(1);
    else
        reportFailure("RenameSelection");
}

void FTP::DeleteSelection(const std::string& Filename)
{
    // Folders and files are deleted by different calls, so the kind is looked up on the server
    // first.
    const bool folder = (FtpFindData(Filename).Attributes & platform::net::kFtpAttributeDirectory) != 0;
    FtpSession* s = session();
    if (s && (folder ? s->RemoveDirectory(Filename) : s->DeleteFile(Filename)))
        raiseMessage(2);
    else
        reportFailure("DeleteSelection");
}

void FTP::MakeDir(const std::string& Direc)
{
    if (Direc.empty()) {
        raiseError("No Directory Entered", "MakeDir", 12799);
        return;
    }
    FtpSession* s = session();
    if (s && s->CreateDirectory(Direc))
        raiseMessage(6);
    else
        reportFailure("MakeDir");
}

// An estimate: the search is for names that begin with this one and the first hit counts, so "log"
// may give the size of "log2". A folder or a failed search gives 0. Reading front() relies on Find
// returning true only with at least one record.
int32_t FTP::FtpFileSize(const std::string& name)
{
    std::vector<FtpFindRecord> found;
    FtpSession* s = session();
    if (!s || !s->Find(name + "*", found) || found.front().Attributes & platform::net::kFtpAttributeDirectory)
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(found.front().Size));
}

// The search pattern also finds longer names, so only an exact, case-sensitive match is taken;
// otherwise the record is empty.
FtpFindRecord FTP::FtpFindData(const std::string& name)
{
    std::vector<FtpFindRecord> found;
    FtpSession* s = session();
    if (s && s->Find(name + "*", found))
        for (FtpFindRecord& r : found)
            if (r.Name == name)
                return std::move(r);
    return {};
}

// With DoNotSave the content is returned; otherwise it is written to FileToSaveTo and the result
// stays empty. An empty result therefore does not tell a failure from a saved or an empty file;
// the error event does.
std::string FTP::DownloadFile(const std::string& Filename, const std::string& FileToSaveTo, bool DoNotSave)
{
    if (FileToSaveTo.empty() && !DoNotSave) {
        ReportFtpError(12099, "DownloadFile");
        return {};
    }
    if (Filename.empty()) {
        raiseError("No file specified", "DownloadFile", 12699);
        return {};
    }
    // Looked up before the file is opened, so that the search does not fall into the running
    // transfer on the same session.
    int64_t expected = FtpFileSize(Filename);
    FtpSession* s = session();
    if (!s || !s->OpenFile(Filename, false, binary())) {
        reportFailure("DownloadFile");
        return {};
    }
    std::string data;
    // The whole file is held before it is written; the expected size saves
    // the copies of a growing buffer, up to a bound that a listed size from
    // the server cannot push beyond.
    data.reserve(static_cast<std::size_t>(std::clamp<int64_t>(expected, 0, kMostReserved)));
    char block[kBlock];
    for (;;) {
        std::size_t n = 0;
        // The events handled after the previous block may have disconnected, which destroys the
        // session; an older pointer would then dangle.
        s = session();
        if (!s || !s->ReadFile(block, kBlock, n)) {
            reportFailure("DownloadFile");
            if (s)
                s->CloseFile();
            return {};
        }
        data.append(block, n);
        // Raised to what has arrived when the estimate was too low, so the progress never shows
        // more than its total.
        expected = std::max<int64_t>(expected, static_cast<int64_t>(data.size()));
        platform::ui::DoEventsBetweenWork();
        raiseProgress(expected, static_cast<int64_t>(data.size()));
        // A short block marks the end. 2500 bytes come as 1024, 1024 and 452; 2048 bytes need a
        // third read that returns 0. ReadFile therefore has to fill the block unless the file
        // ends.
        if (n < kBlock)
            break;
    }
    std::string result;
    int failure = 0;
    if (DoNotSave) {
        result = std::move(data);
    } else {
        platform::core::FileReplacement file(FileToSaveTo);
        // Each step runs only if the one before returned 0, so nothing is committed after a failed
        // write. The first other code is kept for the error text.
        failure = file.open();
        if (!failure)
            failure = file.write(data.data(), data.size());
        if (!failure)
            failure = file.commit();
    }
    s = session();
    // Closed even when the local write failed, so that the session is free for the next command.
    // The local failure is then the one reported.
    const bool confirmed = s && s->CloseFile();
    if (failure)
        raiseError(
            "DownloadFile error code: " + std::to_string(failure) + " Message: " + std::strerror(failure),
            "DownloadFile", failure);
    else if (!confirmed)
        reportFailure("DownloadFile");
    raiseMessage(3);
    return result;
}

// FileToWrite is the name on the server, FileToSave the path of a local file. DataTosave wins when
// both sources are given; the local file is sent only when the data is empty.
void FTP::UploadFile(
    const std::string& FileToWrite, const std::string& FileToSave, const std::string& DataTosave)
{
    if (DataTosave.empty() && FileToSave.empty())
        raiseError("Nothing was inputed to save", "UploadFile", 12299);
    else if (!DataTosave.empty() || FileToSave.empty())
        UploadData(FileToWrite, DataTosave);
    else if (std::filesystem::is_regular_file(FileToSave))
        UploadFromFile(FileToSave, FileToWrite);
    else
        raiseError("File does not exist", "UploadFile", 12399);
}

void FTP::UploadFromFile(const std::string& local, const std::string& remote)
{
    FtpSession* s = session();
    if (!s || !s->OpenFile(remote, true, binary())) {
        reportFailure("UploadAsFile");
        return;
    }
    // Opened at its end so that tellg gives the size; seekg then goes back to the start.
    std::ifstream in(local, std::ios::binary | std::ios::ate);
    if (!in) {
        s->CloseFile();
        platform::core::raise(75, "FTP", "Path/File access error");
    }
    const int64_t size = in.tellg();
    in.seekg(0);
    int64_t position = 0;
    int64_t sent = 0;
    bool failed = false;
    char block[kBlock];
    // The body runs at least once, so an empty local file still makes one write of 0 bytes and one
    // progress event.
    do {
        platform::ui::DoEventsBetweenWork();
        // The size is the one measured at the start: what is appended meanwhile is not sent, and a
        // file that got shorter fails the read and raises error 75.
        const auto n = static_cast<std::size_t>(std::min<int64_t>(kBlock, size - position));
        if (!in.read(block, static_cast<std::streamsize>(n))) {
            // The remote file is closed before the error leaves this method, or the session would
            // keep it open.
            s = session();
            if (s)
                s->CloseFile();
            platform::core::raise(75, "FTP", "Path/File access error");
        }
        s = session();
        if (!s || !s->WriteFile(block, n)) {
            reportFailure("UploadAsFile");
            failed = true;
            break;
        }
        sent += static_cast<int64_t>(n);
        position += static_cast<int64_t>(n);
        raiseProgress(size, sent);
    } while (position < size);
    in.close();
    closeUpload(failed);
    raiseMessage(4);
}

// The data is held by reference while other events run, so the caller's string has to stay
// unchanged until this returns.
void FTP::UploadData(const std::string& remote, const std::string& data)
{
    FtpSession* s = session();
    if (!s || !s->OpenFile(remote, true, binary())) {
        reportFailure("UploadAsFile");
        return;
    }
    int64_t total = static_cast<int64_t>(data.size());
    int64_t sent = 0;
    bool failed = false;
    std::size_t at = 0;
    while (at < data.size()) {
        // 2500 bytes go out as 1024, 1024 and 452.
        const std::size_t n = std::min(kBlock, data.size() - at);
        s = session();
        if (!s || !s->WriteFile(data.data() + at, n)) {
            raiseError("Error placing file", "Uploadfile", 12599);
            failed = true;
            break;
        }
        at += n;
        sent += static_cast<int64_t>(n);
        total = std::max(total, sent);
        platform::ui::DoEventsBetweenWork();
        raiseProgress(total, sent);
        if (sent >= total)
            break;
    }
    closeUpload(failed);
    raiseMessage(4);
}

// Ends both kinds of upload. CloseFile stands before the test of failed, so the file is closed
// after a failed write too; only the second report is left out. FileOpen covers a session that was
// closed or replaced during the transfer.
void FTP::closeUpload(bool failed)
{
    FtpSession* s = session();
    // A file the server did not confirm is not reported as sent; after a
    // failed write its end says nothing new.
    if (s && s->FileOpen() && !s->CloseFile() && !failed)
        reportFailure("UploadAsFile");
}

void FTP::Disconnect()
{
    // Closed while the session still exists, as closeHandles then drops it. Message 5 is raised
    // even when nothing was connected.
    if (shared_.Connection)
        shared_.Connection->Close();
    closeHandles();
    raiseMessage(5);
}
