#pragma once

#include "app/profiles/run/CaptureOutputHost.h"
#include "app/profiles/run/DragMarker.h"
#include "platform/core/VbError.h"
#include "platform/ui/DataObject.h"

#include <cstdint>
#include <functional>
#include <string>

// What the drag-out of the last capture reaches of the main window: the
// delivery's host (capture buffer, writers, options, action board), its
// file-name, format and quality fields, the marker window, the OLE drag of
// PicDrag, the popup menu PopDrag and the problem report.
class DragOutHost {
public:
    virtual ~DragOutHost() = default;

    virtual CaptureOutputHost& Output() = 0;
    // The text of TFileName1, and the list indexes of CoFormat and CoQuality
    // (-1 for none).
    virtual std::string TFileName1() const = 0;
    virtual int16_t CoFormatIndex() const = 0;
    virtual int16_t CoQualityIndex() const = 0;

    virtual DragMarker& Marker() = 0;
    // The OLE drag of PicDrag; returns when complete has run.
    using StartDrag = std::function<void(platform::ui::DataObject& Data, int32_t& AllowedEffects)>;
    using CompleteDrag = std::function<void(int32_t Effect)>;
    virtual void DragPicDrag(const StartDrag& start, const CompleteDrag& complete) = 0;
    // PopDrag as a popup menu at the cursor.
    virtual void ShowPopDrag() = 0;
    // The failure in the problem report, with the handler's block.
    virtual void ReportFailure(
        const platform::core::VbError& failure, const std::string& handler, long location)
        = 0;
};
