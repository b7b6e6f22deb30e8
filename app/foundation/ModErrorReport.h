#pragma once

class FrmError;

namespace ModErrorReport {

// The outermost handlers' report: the pending failure's source text (the
// chain), with date, time and version, goes into the problem report window,
// which shows without waiting; the failure is cleared.
void ShowErrorReport(FrmError& window);

} // namespace ModErrorReport
