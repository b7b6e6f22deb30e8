#pragma once

#include "app/profiles/run/DragOutHost.h"
#include "app/profiles/run/FrmDrag.h"
#include "app/profiles/run/ModDragOut.h"

#include <functional>

class FrmCapsilo;
class FrmError;

// The main window as the drag-out of the last capture works on it: its
// preview's mouse-down, the drag of its PicDrag, its fields, the marker and
// the problem report.
class FrmCapsiloDragOut : public DragOutHost {
public:
    FrmCapsiloDragOut(FrmCapsilo& form, FrmError& errorWindow);

    CaptureOutputHost& Output() override;
    std::string TFileName1() const override;
    int16_t CoFormatIndex() const override;
    int16_t CoQualityIndex() const override;
    DragMarker& Marker() override { return *MarkerWindow; }
    void DragPicDrag(const StartDrag& start, const CompleteDrag& complete) override;
    void ShowPopDrag() override;
    void ReportFailure(
        const platform::core::VbError& failure, const std::string& handler, long location) override;

    DragOutState State;
    // The ribbon's popup menu PopDrag (context bar 405), plugged in with the
    // ribbon.
    std::function<void()> PopDrag;
    FrmDrag Drag;
    DragMarker* MarkerWindow = &Drag;

private:
    FrmCapsilo& form_;
    FrmError& errorWindow_;
};
