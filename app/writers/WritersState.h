#pragma once

#include "app/profiles/MakroState.h"
#include "app/writers/CaptureBuffer.h"
#include "app/writers/GifRouteState.h"
#include "platform/core/DateTime.h"

#include <functional>

// The picture writers' process-wide state and what they need of their
// neighbours: the profile store (the current profile, the language file and
// SaveMakro), the capture buffer, and the clock of the file names' stamp.
// The main window makes one; everything runs on the user-interface thread.
class WritersState {
public:
    WritersState(MakroState& makros, CaptureBuffer& capture)
        : makros(makros)
        , capture(capture)
    {
    }
    WritersState(const WritersState&) = delete;
    WritersState& operator=(const WritersState&) = delete;

    MakroState& makros;
    CaptureBuffer& capture;
    // The GIF route's shared pictures and palette, filled until the next GIF.
    GifRouteState Gif;
    std::function<platform::core::DateTime()> Now = platform::core::DateTime::now;
};
