#pragma once

// The multi-area overlay and the windows of a selection, as the program
// hands them to the multi-area source, on a form of capture boxes.
#include "app/capture/FrmFullScreen.h"
#include "app/capture/FrmKoordinaten.h"
#include "app/capture/FrmLupe.h"
#include "app/capture/FrmMCBM.h"
#include "app/capture/FrmRegion.h"
#include "app/capture/ModCapModes.h"
#include "app/capture/SelectionWindows.h"
#include "app/imaging/KeyColor.h"
#include "app/profiles/clsMakro.h"
#include "platform/forms/PictureBox.h"
#include "tests/app/capture/screencopy/ScreenCopyFixture.h"
#include "tests/app/capture/sources/CaptureBuffer.h"
#include "tests/app/capture/sources/IdleRun.h"

namespace capsilo::test {

struct MultiWindows {
    MultiWindows(CaptureState& state, CaptureBoxes& form)
        : form(form)
        , shared { form.CapturedPic, form.tmpPicBox, form.DCPic }
        , lupe(state, shared)
        , fullScreen(state, shared, captureRun, makro, lupe, koordinaten)
        , region(state, shared, makro, lupe, koordinaten)
        , overlay(state, shared, makro)
        , windows { fullScreen, region, lupe, koordinaten, &overlay }
    {
        makro.Quelle = 9;
        makro.CapMouse = 0;
        makro.DropShadow = 1;
    }
    ~MultiWindows() { overlay.Unload(); }

    // The buffer as the capture run prepares it, the source run on it, and
    // the buffer's picture.
    platform::ole::Picture run(CaptureState& state)
    {
        platform::forms::PictureBox& buffer = prepareCaptureBuffer(form.CapturedPic, captureRun);
        CaptureSources sources { state, shared, captureRun, makro, &windows };
        ModCapModes::CapMultiObject(sources);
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
    FrmMCBM overlay;
    SelectionWindows windows;
};

} // namespace capsilo::test
