#pragma once

#include "app/delivery/ModZiele.h"
#include "app/delivery/OfficeTargets.h"
#include "app/writers/CaptureBuffer.h"

struct DeliveryState;
class SlideDialog;

// The office and mind-map outputs as the capture run reaches them: the
// module's routines on the program's delivery state and slide dialog; no
// picture is the capture buffer's.
class OfficePrograms : public OfficeTargets {
public:
    OfficePrograms(DeliveryState& state, SlideDialog& slides, const CaptureBuffer& buffer)
        : state_(state)
        , slides_(slides)
        , buffer_(buffer)
    {
    }
    void SendToExcel(const std::string& path) override { ModZiele::SendToExcel(state_, path); }
    void SendToMindManager(int16_t mode, const std::string& path) override
    {
        ModZiele::SendToMindManager(state_, mode, path);
    }
    void SendToWord(const std::string& path, const std::string& captionText, const std::string& fontName,
        int16_t fontSize, int32_t colour) override
    {
        ModZiele::SendToWord(state_, path, captionText, fontName, fontSize, colour);
    }
    void SendToPowerPoint(const platform::ole::Picture& picture) override
    {
        ModZiele::SendToPowerPoint(state_, slides_, picture ? picture : buffer_.CapturedPicture());
    }

private:
    DeliveryState& state_;
    SlideDialog& slides_;
    const CaptureBuffer& buffer_;
};
