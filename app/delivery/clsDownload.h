#pragma once

#include "app/delivery/HttpResponseReader.h"
#include "app/delivery/UpdateDownload.h"
#include "platform/net/WinsockControl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class FrmWinsock;

// One file over plain HTTP/1.1: a single GET, the body written to a new
// file beside the local file and moved into place only when the server has
// closed after a whole response with status 200. Anything else (another
// status, a body short of its length, a broken chunked body, a refused or
// silent connection) leaves no file; Finished comes once either way.
class clsDownload : public UpdateDownload, private platform::net::WinsockEvents {
public:
    clsDownload();
    ~clsDownload() override;

    // Starts the download and returns True at once; a failure to start it
    // shows its message and gives False.
    bool DoDownload(const std::string& url, const std::string& localFile);
    void DoDownload(const std::string& address, const std::string& localFile, int32_t& result) override;
    // Closes the connection and releases the socket; no event follows and
    // no file is left.
    void AbortDownload();

    // Raised once the request has been sent.
    std::function<void()> Connected;
    // Raised after each piece of data: body bytes so far, and the announced
    // length (0 when none was announced).
    std::function<void(int32_t received, int32_t length)> Progress;

    const std::string& Host() const { return host_; }
    const std::string& Path() const { return path_; }
    // The file that receives the body until it is whole.
    std::string PartialFile() const { return localFile_ + ".part"; }

    // The server's port; a test setting.
    static inline int32_t HttpPort = 80;
    // The longest wait, in milliseconds, for the connection and then for
    // each piece of data; a test setting.
    static inline int32_t WaitMs = 30000;

private:
    void Connect() override;
    void Close() override;
    void DataArrival(int32_t bytesTotal) override;
    void Error(int32_t number, const std::string& description) override;

    // Ends the connection, keeps the body when it is whole and raises
    // Finished once.
    void finish(bool whole);
    void restartWait();

    std::unique_ptr<FrmWinsock> window_;
    std::string host_;
    std::string path_;
    std::string localFile_;
    HttpResponseReader response_;
    bool finished_ = true;
    int32_t received_ = 0;
    int32_t length_ = 0;
};
