#pragma once

#include <cstdint>

class CaptureRunHost;

// Every capture request, and the three timers that carry it to the capture
// run: the countdown, the start or stop of repeated capture, or one capture
// after the profile's delay. A capture never runs inside the request's own
// call. Anything that arrives while a capture run is under way (from inside
// its waits) is dropped.
namespace ModCaptureRequest {

// The capture button's opacity in percent while the pointer is elsewhere.
constexpr int32_t kRestingOpacity = 50;

// seconds x 1000, formed in 32 bits and kept within a timer's 0..65535 ms.
int32_t TimerInterval(int32_t seconds);
// The interval of tmrCapture for a delay: 1 ms for none.
int32_t CaptureDelayInterval(int32_t CapDelay);

// One request under CurrentMakro as it is now; the status pane is empty after it.
void ActivateCapture(CaptureRunHost& host);

// One repeat tick: counted, shown as "Cap: n/limit" with a capture after the
// delay, or "Stop" past a limit that is on.
void tmrAutoCap_Timer(CaptureRunHost& host);
// The delay has run out: the capture, or the hide wait first. A failure is
// reported with "Source:tmrCapture".
void tmrCapture_Timer(CaptureRunHost& host);
// The wait after hiding has run out: the capture, reported like the delay's.
void TWait_Timer(CaptureRunHost& host);
// The capture as the countdown's end starts it, reported like the delay's.
void CountdownCapture(CaptureRunHost& host);

// The capture button.
void PicCapture_Click(CaptureRunHost& host);
void PicCapture_MouseEnter(CaptureRunHost& host);
void PicCapture_MouseExit(CaptureRunHost& host);

} // namespace ModCaptureRequest
