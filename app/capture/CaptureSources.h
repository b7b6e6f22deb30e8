#pragma once

#include "app/capture/CapturePictures.h"
#include "app/capture/CaptureRun.h"
#include "app/capture/CaptureState.h"
#include "app/profiles/clsMakro.h"

struct SelectionWindows;

// What a capture source works with: the engine's state, the picture boxes,
// the main window's run (whose CaptureOK it sets) and the profile of the
// capture (its Quelle and CapMouse are read).
struct CaptureSources {
    CaptureState& state;
    CapturePictures pictures;
    CaptureRun& run;
    const clsMakro& CurrentMakro;
    // The frozen-screen overlays; none for the sources that need no
    // selection.
    SelectionWindows* selection = nullptr;
};
