/*
 * Implements the FTP interface without a network: each call appends one line, its name and
 * arguments parted by blanks, to the list behind log. Connect also raises FtpError before it
 * returns false, so a handler runs inside the call; the other calls raise no event.
 */
#pragma once

#include "app/delivery/FtpConnection.h"

#include <string>
#include <vector>

// Until the FTP control is there, no server can be reached: Connect reports
// that through FtpError and fails. The calls are recorded, without the
// password.
class RecordedFtpConnection : public FtpConnection {
public:
    static constexpr int32_t kCannotConnect = 12029;

    bool Connect(const std::string& ConnectionName, const std::string& URL, const std::string& Port,
        const std::string& User, const std::string&) override
    {
        log->push_back("Connect " + ConnectionName + " " + URL + " " + Port + " " + User);
        if (Events)
            Events->FtpError(
                "The connection with the server could not be established", "Connect", kCannotConnect);
        return false;
    }
    void SetDirectory(const std::string& Direc) override { log->push_back("SetDirectory " + Direc); }
    void UploadFile(
        const std::string& FileToWrite, const std::string& FileToSave, const std::string&) override
    {
        log->push_back("UploadFile " + FileToWrite + " " + FileToSave);
    }
    void Disconnect() override
    {
        ++disconnects;
        log->push_back("Disconnect");
    }
    void GetDirectoryListing(const std::string& sFilter) override
    {
        log->push_back("GetDirectoryListing " + sFilter);
    }
    int disconnects = 0;
    std::vector<std::string> calls;
    // Points at the object's own list unless set to another, which lets several objects record
    // into one sequence; that list must outlive its use here.
    std::vector<std::string>* log = &calls;
};
