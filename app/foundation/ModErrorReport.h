#pragma once

#include <exception>
#include <string>

class FrmError;

namespace ModErrorReport {

// The outermost handlers' report: the pending failure's source text (the
// chain), with date, time and version, goes into the problem report window,
// which shows without waiting; the failure is cleared.
void ShowErrorReport(FrmError& window);

// An outermost handler's report of a failure it caught: a run-time error
// keeps its chain; any other exception is a fault of the program, reported
// as error 51 with its text. The handler's block goes after the chain.
void ReportFailure(
    const std::exception& failure, const std::string& handler, long location, FrmError& window);

// The program's last handler: a failure that no procedure handled goes into
// the report as the pending failure, with the block "Main" at location 0. A
// run-time error keeps its chain; any other exception is a fault of the
// program, reported as error 51 with its text.
void ReportUnhandled(const std::exception& failure, FrmError& window);

} // namespace ModErrorReport
