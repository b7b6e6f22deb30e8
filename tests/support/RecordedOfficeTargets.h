/*
 * Turns each delivery to an office program into one line of text in the list that log names, so no
 * office program is needed and the order of deliveries can be compared.
 */
#pragma once

#include "app/delivery/OfficeTargets.h"

#include <string>
#include <vector>

// The office outputs as the run calls them, each call logged.
class RecordedOfficeTargets : public OfficeTargets {
public:
    void SendToExcel(const std::string& path) override { log->push_back("SendToExcel " + path); }
    void SendToMindManager(int16_t mode, const std::string& path) override
    {
        log->push_back("SendToMindManager " + std::to_string(mode) + " " + path);
    }
    void SendToWord(const std::string& path, const std::string& captionText, const std::string& fontName,
        int16_t fontSize, int32_t colour) override
    {
        // The brackets mark where the caption begins and ends, so an empty one still shows as [].
        log->push_back("SendToWord " + path + " [" + captionText + "] " + fontName + " "
            + std::to_string(fontSize) + " " + std::to_string(colour));
    }
    void SendToPowerPoint(const platform::ole::Picture&) override { log->push_back("SendToPowerPoint"); }
    std::vector<std::string> calls;
    std::vector<std::string>* log = &calls;
};
