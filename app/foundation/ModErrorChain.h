#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/VbError.h"

#include <string>

// The texts by which failures are reported. A procedure that takes part in the
// chain numbers its statements; on a failure it calls ErrorChain, which adds
// its block to the failure's source and raises the failure again. The
// outermost handler adds SourceBlock to the source text and shows the report.
namespace ModErrorChain {

// LF "Modul:" procedure LF "Error:" number LF "Description:" description
// LF "Location:" location LF LF
std::string ErrorBlock(
    const std::string& procedure, int32_t number, const std::string& description, long location);

// Raises the failure again with its number, its source extended by the
// procedure's block, and the standard description of the number.
[[noreturn]] void ErrorChain(
    const platform::core::VbError& failure, const std::string& procedure, long location);

// The outermost handler's block: LF "Source:" handler LF "Location:" location LF
std::string SourceBlock(const std::string& handler, long location);

// Style of classes: raises the failure again with the source
// "Modul: " class LF "Proz:" procedure " " and the description extended by
// LF "Line: " line.
[[noreturn]] void RaiseFromClass(const platform::core::VbError& failure, const std::string& className,
    const std::string& procedure, long line);

// Style of procedures that report locally: description " Line: " line " " procedure,
// shown in a message box with an OK button.
std::string LocalErrorText(const std::string& description, long line, const std::string& procedure);
void ShowLocalError(const platform::core::VbError& failure, long line, const std::string& procedure);

// The problem report: "Datum: " date LF "Zeit: " time LF LF, then the program
// and version lines and the chain, with every "CX3P" and then every
// "Capsilo30" taken out of them. Date and time are the stamp in the locale's
// short forms.
std::string ProblemReportText(const std::string& chain, const platform::core::DateTime& stamp);

// The mail that carries a problem report.
std::string ProblemReportSubject();
std::string ProblemReportBody(const std::string& reportText);

} // namespace ModErrorChain
