#pragma once

#include "app/profiles/run/CaptureOutputHost.h"
#include "app/profiles/run/CaptureStageHost.h"
#include "app/profiles/run/SourceTable.h"

namespace platform::forms {
class Timer;
}
struct FoundationState;

// The main window's capture timers: the one-shot delay before a capture,
// the repeat clock and the wait after hiding the main window. The window
// makes them with its controls.
struct CaptureTimers {
    platform::forms::Timer*& tmrCapture;
    platform::forms::Timer*& tmrAutoCap;
    platform::forms::Timer*& TWait;
};

// What a capture request, its hot keys and the capture run work with beyond
// the delivery: the picture stages' boxes, the timers, the capture sources
// and the foundation's cursor copy.
class CaptureRunHost : public CaptureOutputHost {
public:
    CaptureRunHost(CaptureRunState& state, CaptureView& view, CaptureStageHost& stages, MakroState& makros,
        WritersState& writers, const GlobalSettings& options, const CaptureBuffer& buffer,
        const CaptureChannels& channels, const CaptureTimers& timers, SourceTable& sources,
        FoundationState& foundation)
        : CaptureOutputHost(state, view, makros, writers, options, buffer, channels)
        , Stages(stages)
        , timers_(timers)
        , sources_(sources)
        , foundation_(foundation)
    {
    }

    CaptureStageHost& Stages;

    platform::forms::Timer& tmrCapture() { return *timers_.tmrCapture; }
    platform::forms::Timer& tmrAutoCap() { return *timers_.tmrAutoCap; }
    platform::forms::Timer& TWait() { return *timers_.TWait; }
    // The current language file, as GetLangString takes it.
    std::string LanguageFile() const { return Stages.LanguageFile(); }

    // A timed capture that keeps the main window keeps a copy of the cursor.
    void KeepCursorCopy();
    // The capture source of that Quelle; false when it has none.
    bool CaptureSource(int16_t quelle);
    // The window picker, shown without waiting; false when there is none.
    bool ShowWindowPicker();
    void CapChosenWindow(platform::ui::Hwnd& window);

private:
    CaptureTimers timers_;
    SourceTable& sources_;
    FoundationState& foundation_;
};
