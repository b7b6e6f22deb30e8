#pragma once

#include <exception>

class FrmError;

namespace ModErrorReport {

// The outermost handlers' report: the pending failure's source text (the
// chain), with date, time and version, goes into the problem report window,
// which shows without waiting; the failure is cleared.
void ShowErrorReport(FrmError& window);

// The program's last handler: a failure that no procedure handled goes into
// the report as the pending failure, with the block "Main" at location 0. A
// run-time error keeps its chain; any other exception is a fault of the
// program, reported as error 51 with its text.
void ReportUnhandled(const std::exception& failure, FrmError& window);

} // namespace ModErrorReport
