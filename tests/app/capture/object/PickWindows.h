#pragma once

// The object overlay and the window picker as the program hands them to
// the object source and the capture run, on a form of capture boxes.
#include "app/capture/FrmCBM.h"
#include "app/capture/FrmFullScreen.h"
#include "app/capture/FrmKoordinaten.h"
#include "app/capture/FrmLupe.h"
#include "app/capture/FrmRegion.h"
#include "app/capture/FrmSelectWindow.h"
#include "app/capture/ModCapModes.h"
#include "app/capture/SelectionWindows.h"
#include "app/imaging/KeyColor.h"
#include "app/profiles/clsMakro.h"
#include "platform/forms/PictureBox.h"
#include "tests/app/capture/screencopy/ScreenCopyFixture.h"
#include "tests/app/capture/sources/CaptureBuffer.h"
#include "tests/app/capture/sources/IdleRun.h"

namespace capsilo::test {

struct PickWindows {
    PickWindows(CaptureState& state, CaptureBoxes& form)
        : form(form)
        , shared { form.CapturedPic, form.tmpPicBox, form.DCPic }
        , lupe(state, shared)
        , fullScreen(state, shared, captureRun, makro, lupe, koordinaten)
        , region(state, shared, makro, lupe, koordinaten)
        , objectOverlay(state, shared, makro)
        , picker(state, shared, captureRun)
        , windows { fullScreen, region, lupe, koordinaten, nullptr, &objectOverlay }
    {
        makro.CapMouse = 0;
        makro.Quelle = 8;
    }
    ~PickWindows()
    {
        objectOverlay.Unload();
        picker.Unload();
    }

    // The buffer as the capture run prepares it, the object source run on
    // it, and the buffer's picture.
    platform::ole::Picture runObject(CaptureState& state)
    {
        platform::forms::PictureBox& buffer = prepareCaptureBuffer(form.CapturedPic, captureRun);
        CaptureSources sources { state, shared, captureRun, makro, &windows };
        ModCapModes::CapObject(sources);
        return buffer.Picture();
    }

    CaptureBoxes& form;
    IdleRun captureRun;
    clsMakro makro;
    CapturePictures shared;
    FrmLupe lupe;
    FrmKoordinaten koordinaten;
    FrmFullScreen fullScreen;
    FrmRegion region;
    FrmCBM objectOverlay;
    FrmSelectWindow picker;
    SelectionWindows windows;
};

} // namespace capsilo::test
