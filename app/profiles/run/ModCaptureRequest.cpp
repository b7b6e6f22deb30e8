/*
 * Decides what a capture request starts and handles the timers behind it. ActivateCapture picks a
 * countdown, a toggle of repetition or a single delayed capture; repeat ticks feed the same delay
 * timer. When the delay ends, tmrCapture_Timer captures at once, or hides the window and leaves
 * the capture to TWait_Timer. State.CaptureRunning makes requests, repeat ticks and delay ticks
 * fall away during a run, and State.CapCounter carries the count between ticks until repetition
 * stops.
 */
#include "app/profiles/run/ModCaptureRequest.h"

#include "app/foundation/ModLanguage.h"
#include "app/foundation/clsToolTip.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/run/CaptureRunHost.h"
#include "app/profiles/run/ModCaptureRun.h"
#include "platform/forms/Timer.h"

#include <algorithm>
#include <string>

namespace ModCaptureRequest {

namespace {

using platform::forms::Timer;

constexpr int32_t kLongestInterval = 65535;
constexpr char kHandler[] = "tmrCapture";
constexpr int32_t kHoverOpacity = 100;
constexpr int32_t kTipTitle = 513;
constexpr int32_t kTipText = 514;

// A reference to the profile selected now, so a change of profile takes effect at the next call.
// CurrentMakro must not be null.
const clsMakro& current(CaptureRunHost& host)
{
    return *host.Makros().CurrentMakro;
}

// A delay already armed is left alone, so its capture can still come. The counter returns to 0 for
// the next series.
void stopRepetition(CaptureRunHost& host)
{
    host.tmrAutoCap().Enabled(false);
    host.State.CapCounter = 0;
}

// A delay already running goes on: each tick that re-armed it would start
// its period anew, and a delay longer than the repeat interval would never end.
void armCaptureTimer(CaptureRunHost& host)
{
    Timer& delay = host.tmrCapture();
    if (delay.Enabled())
        return;
    delay.Interval(CaptureDelayInterval(current(host).CapDelay));
    delay.Enabled(true);
}

// The run, its failure reported by the delay timer's handler at the location
// of the step that started it.
void runReported(CaptureRunHost& host, long location)
{
    try {
        ModCaptureRun::CaptureIt(host);
    } catch (const std::exception& failure) {
        host.View.ReportFailure(failure, kHandler, location);
    }
}

} // namespace

int32_t TimerInterval(int32_t seconds)
{
    // The product is formed in 64 bits and cannot overflow before the clamp: 70 gives 70000 and is
    // cut to 65535, while -5 gives 0.
    const int64_t milliseconds = int64_t(seconds) * 1000;
    return static_cast<int32_t>(std::clamp<int64_t>(milliseconds, 0, kLongestInterval));
}

int32_t CaptureDelayInterval(int32_t CapDelay)
{
    return std::max(TimerInterval(CapDelay), 1);
}

void ActivateCapture(CaptureRunHost& host)
{
    if (host.State.CaptureRunning)
        return;
    const clsMakro& makro = current(host);
    if (makro.ShowCounter == 1) {
        if (makro.HideWindow == 1)
            host.View.HideMainWindow();
        host.View.ShowCounter();
    } else if (makro.UseAutoCap == 1) {
        Timer& repeat = host.tmrAutoCap();
        repeat.Interval(TimerInterval(makro.Intervall));
        if (repeat.Enabled())
            stopRepetition(host);
        else
            repeat.Enabled(true);
    } else if (host.tmrAutoCap().Enabled()) {
        // Repetition is still on although the profile no longer asks for it: this request ends it
        // and takes no capture.
        stopRepetition(host);
    } else {
        armCaptureTimer(host);
    }
    host.View.PaneStatus("");
}

void tmrAutoCap_Timer(CaptureRunHost& host)
{
    // Uncounted: a limit still gives its number of captures.
    if (host.State.CaptureRunning)
        return;
    const clsMakro& makro = current(host);
    int32_t& counter = host.State.CapCounter;
    // Counted before the test: with a limit of 3, ticks 1 to 3 lead to captures and the fourth
    // stops the repetition.
    counter += 1;
    if (makro.UseCapLimit == 1 && counter > makro.CapLimit) {
        stopRepetition(host);
        host.View.PaneStatus("Stop");
        return;
    }
    host.View.PaneStatus("Cap: " + std::to_string(counter) + "/" + std::to_string(makro.CapLimit));
    host.View.RecalcLayout();
    armCaptureTimer(host);
}

void tmrCapture_Timer(CaptureRunHost& host)
{
    // Holds the number of the step under way, so the report can tell where a failure arose.
    long line = 10;
    try {
        // Switched off first so that the timer fires once; the run pumps messages, and a live
        // timer could tick again within it.
        host.tmrCapture().Enabled(false);
        line = 20;
        if (host.State.CaptureRunning)
            return;
        line = 30;
        if (current(host).HideWindow == 1) {
            host.View.HideMainWindow();
            line = 40;
            host.TWait().Enabled(true);
            return;
        }
        line = 50;
        host.KeepCursorCopy();
        line = 60;
        ModCaptureRun::CaptureIt(host);
    } catch (const std::exception& failure) {
        host.View.ReportFailure(failure, kHandler, line);
    }
}

void TWait_Timer(CaptureRunHost& host)
{
    host.TWait().Enabled(false);
    // 70 here and 80 in CountdownCapture continue the step numbers of tmrCapture_Timer, so a
    // reported location tells which path started the run.
    runReported(host, 70);
}

void CountdownCapture(CaptureRunHost& host)
{
    runReported(host, 80);
}

void PicCapture_Click(CaptureRunHost& host)
{
    ActivateCapture(host);
}

void PicCapture_MouseEnter(CaptureRunHost& host)
{
    clsToolTip& tip = host.View.ToolTip();
    tip.GradientColorStart = 0xE0E0E0;
    tip.GradientColorEnd = 0xC0C0C0;
    tip.BackStyle = 3;
    tip.Shadow = true;
    tip.DelayTime = 100;
    tip.ToolTipStyle = 1;
    tip.IconSize = 16;
    const std::string file = host.LanguageFile();
    tip.ShowToolTip(host.View.CaptureButtonWindow(), ModLanguage::GetLangString(kTipTitle, file),
        ModLanguage::GetLangString(kTipText, file), 2, 100);
    host.View.FadeCaptureButton(kHoverOpacity);
}

void PicCapture_MouseExit(CaptureRunHost& host)
{
    host.View.FadeCaptureButton(kRestingOpacity);
}

} // namespace ModCaptureRequest
