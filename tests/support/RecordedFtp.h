/*
 * Turns each call on the control into one line of text in the list that log names, in call order.
 * Connect then raises its error event if a handler is set and returns false, while SetDirectory
 * succeeds and the transfer calls return without raising an event. Pointing log at a list shared
 * with other recorders gives one sequence over all of them.
 */
#pragma once

#include "app/delivery/FTP.h"

#include <string>
#include <vector>

// An FTP control that reaches no server: Connect reports that through
// FtpError and fails. The calls are recorded, without the password.
class RecordedFtp : public FTP {
public:
    static constexpr int32_t kCannotConnect = 12029;

    RecordedFtp()
        : FTP(handles_)
    {
    }

    bool Connect(const std::string& ConnectionName, const std::string& URL, const std::string& Port,
        const std::string& User, const std::string&, const std::string& = {},
        const std::string& = {}) override
    {
        // Logged before the event, so the attempt precedes whatever the handler adds to the same
        // list.
        log->push_back("Connect " + ConnectionName + " " + URL + " " + Port + " " + User);
        if (Events)
            Events->FtpError("The connection to the server could not be made.", "Connect", kCannotConnect);
        return false;
    }
    bool SetDirectory(const std::string& Direc) override
    {
        log->push_back("SetDirectory " + Direc);
        return true;
    }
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
    std::vector<std::string>* log = &calls;

private:
    FtpHandles handles_;
};
