#pragma once

class CaptureRunHost;

// The capture run: one capture with the current profile at once, through
// its source, the picture stages, the delivery and the archive copy.
namespace ModCaptureRun {

// Returns when every stage is done, when no picture was taken (CaptureOK
// stays 0; the day's archive folder exists all the same), or at the first
// failure, which reaches the caller with what the failing stage added. A
// run already under way makes it return at once.
void CaptureIt(CaptureRunHost& host);

} // namespace ModCaptureRun
