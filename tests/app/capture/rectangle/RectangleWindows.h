#pragma once

// The rectangle overlay with its companions and the capture run, as the
// program hands them to the rectangle and ellipse sources, on a form of
// capture boxes.
#include "app/capture/FrmFullScreen.h"
#include "app/capture/FrmKoordinaten.h"
#include "app/capture/FrmLupe.h"
#include "app/capture/ModCapModes.h"
#include "app/capture/SelectionWindows.h"
#include "app/imaging/KeyColor.h"
#include "app/profiles/clsMakro.h"
#include "platform/forms/PictureBox.h"
#include "tests/app/capture/screencopy/ScreenCopyFixture.h"
#include "tests/app/capture/sources/CaptureBuffer.h"
#include "tests/app/capture/sources/IdleRun.h"

namespace capsilo::test {

// Counts the main window's resets of a key cancel.
class RecordingRun : public IdleRun {
public:
    void RestoreTrayIcon() override { ++restored; }
    void StopCaptureTimer() override { ++stopped; }
    int restored = 0;
    int stopped = 0;
};

struct RectangleWindows {
    RectangleWindows(CaptureState& state, CaptureBoxes& form)
        : form(form)
        , shared { form.CapturedPic, form.tmpPicBox, form.DCPic }
        , lupe(state, shared)
        , overlay(state, shared, captureRun, makro, lupe, koordinaten)
        , windows { overlay, reinterpret_cast<FrmRegion&>(regionSlot), lupe, koordinaten }
    {
        shared.Overlay = &overlay;
        makro.ShowLupe = 0;
        makro.CapMouse = 0;
    }
    ~RectangleWindows()
    {
        overlay.Unload();
        lupe.Unload();
        koordinaten.Unload();
    }

    // The buffer as the capture run prepares it, the source run on it, and
    // the buffer's picture.
    platform::ole::Picture run(CaptureState& state, void (*source)(CaptureSources&))
    {
        platform::forms::PictureBox& buffer = prepareCaptureBuffer(form.CapturedPic, captureRun);
        CaptureSources sources { state, shared, captureRun, makro, &windows };
        source(sources);
        return buffer.Picture();
    }

    CaptureBoxes& form;
    RecordingRun captureRun;
    clsMakro makro;
    CapturePictures shared;
    FrmLupe lupe;
    FrmKoordinaten koordinaten;
    FrmFullScreen overlay;
    // The rectangle sources never reach the freehand overlay: its slot only
    // has to be filled.
    platform::forms::Form regionSlot { "FrmRegion" };
    SelectionWindows windows;
};

} // namespace capsilo::test
