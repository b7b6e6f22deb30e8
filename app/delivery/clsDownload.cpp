/*
 * Fetches one file over HTTP through the socket of an FrmWinsock. DoDownload resets the state and
 * connects, the socket's Connect event sends the request, and each DataArrival feeds the response
 * reader and appends the body to the partial file. Close, Error, a bad response or an expired wait
 * lead to finish, and finished_ lets only the first of them count. AbortDownload tears everything
 * down without raising Finished.
 */
#include "app/delivery/clsDownload.h"

#include "app/delivery/FrmWinsock.h"
#include "platform/core/SystemError.h"
#include "platform/core/VbError.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>

namespace {

constexpr std::string_view kScheme = "http://";

int32_t clamped(int64_t n)
{
    return static_cast<int32_t>(std::clamp<int64_t>(n, 0, INT32_MAX));
}

// The error code only keeps an exception away; a file that is missing or cannot be removed is
// passed over.
void removeFile(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

} // namespace

// Defined here and not in the header, where FrmWinsock is incomplete and the unique_ptr to it
// could not be destroyed.
clsDownload::clsDownload() = default;

clsDownload::~clsDownload()
{
    AbortDownload();
}

bool clsDownload::DoDownload(const std::string& url, const std::string& localFile)
{
    try {
        std::string rest = url;
        if (rest.size() >= kScheme.size()
            && std::equal(kScheme.begin(), kScheme.end(), rest.begin(),
                [](char s, char c) { return s == std::tolower(static_cast<unsigned char>(c)); }))
            rest.erase(0, kScheme.size());
        const size_t slash = rest.find('/');
        host_ = rest.substr(0, slash);
        path_ = slash == std::string::npos ? "/" : rest.substr(slash);

        // A download still under way gives up its unfinished file.
        if (!finished_)
            removeFile(PartialFile());
        // Must follow the removal above, since PartialFile is derived from localFile_.
        localFile_ = localFile;
        std::error_code ec;
        // remove also gives false, without an error, when the file vanished in between; only a
        // false with an error code is raised.
        if (std::filesystem::exists(localFile_, ec) && !std::filesystem::remove(localFile_, ec) && ec)
            platform::core::raise(
                platform::core::vbErrorOfSystemError(ec.value()), {}, localFile_ + ": " + ec.message());
        removeFile(PartialFile());

        if (!window_) {
            window_ = std::make_unique<FrmWinsock>();
            window_->Load();
            window_->Winsock1.Bind(this);
            window_->WaitOver = [this] {
                if (!finished_)
                    finish(false);
            };
        }
        finished_ = false;
        received_ = 0;
        length_ = 0;
        response_ = HttpResponseReader();

        platform::net::WinsockControl& socket = window_->Winsock1;
        socket.Close();
        socket.RemoteHost = host_;
        socket.RemotePort = HttpPort;
        socket.Connect();
        restartWait();
        return true;
    } catch (const platform::core::VbError& e) {
        // Keeps a later socket event or expired wait from raising Finished after a failed start.
        finished_ = true;
        platform::ui::MsgBox("Fehler!\r\nError: " + std::to_string(e.number()) + "\r\n" + e.description(),
            platform::ui::vbCritical);
        return false;
    }
}

void clsDownload::DoDownload(const std::string& address, const std::string& localFile, int32_t& result)
{
    result = DoDownload(address, localFile) ? -1 : 0;
}

void clsDownload::AbortDownload()
{
    if (!window_)
        return;
    window_->StopWait();
    // Unbound before it is closed, so that closing brings no event back to this object.
    window_->Winsock1.Bind(nullptr);
    window_->Winsock1.Close();
    if (!finished_)
        removeFile(PartialFile());
    finished_ = true;
    if (window_->Loaded())
        window_->Unload();
    window_.reset();
}

void clsDownload::restartWait()
{
    window_->RestartWait(std::clamp(WaitMs, 1, 65535));
}

void clsDownload::Connect()
{
    // Exactly these lines: no port on the Host line, nothing else.
    window_->Winsock1.SendData(
        "GET " + path_ + " HTTP/1.1\r\nHost: " + host_ + "\r\nAccept: */*\r\nConnection: close\r\n\r\n");
    restartWait();
    if (Connected)
        Connected();
}

void clsDownload::DataArrival(int32_t)
{
    if (finished_)
        return;
    restartWait();
    const std::string piece = window_->Winsock1.GetBytes();
    std::string body;
    response_.Feed(piece, body);
    if (response_.Failed() || (response_.HeaderTaken() && response_.Status() != 200)) {
        finish(false);
        return;
    }
    if (!response_.HeaderTaken())
        return;
    length_ = clamped(response_.ContentLength());
    // Appending lines the pieces up, which is why DoDownload removes an old partial file first.
    // The file is created even for an empty piece, so a whole response without a body still has a
    // file to move.
    std::ofstream out(PartialFile(), std::ios::binary | std::ios::app);
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
    // Closing flushes the buffer, so a full disk may show only now; hence the test comes after it.
    out.close();
    if (!out) {
        // A file that misses a piece is no download.
        finish(false);
        return;
    }
    received_ = clamped(response_.Received());
    if (Progress)
        Progress(received_, length_);
}

void clsDownload::Close()
{
    if (!finished_)
        finish(response_.CompleteAtClose());
}

void clsDownload::Error(int32_t, const std::string&)
{
    if (!finished_)
        finish(false);
}

void clsDownload::finish(bool whole)
{
    window_->StopWait();
    window_->Winsock1.Close();
    std::error_code ec;
    // A failed move counts like a broken download: the partial file goes, and Finished is raised
    // all the same. The handler can tell the outcome only by the local file.
    if (whole)
        std::filesystem::rename(PartialFile(), localFile_, ec);
    if (!whole || ec)
        removeFile(PartialFile());
    // Set before the event, so that a handler may start the next download without it being taken
    // for one still under way.
    finished_ = true;
    if (Finished)
        Finished();
}
