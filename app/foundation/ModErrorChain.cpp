/*
 * Builds the texts for reporting errors and rethrows errors with the place of failure added.
 * ErrorChain keeps the number and lets the source text grow by one block per procedure, so the
 * innermost procedure stands first. ProblemReportText puts date, time and version before such a
 * chain, and ProblemReportBody prepares the finished text for mailing. ErrorChain and
 * RaiseFromClass do not return.
 */
#include "app/foundation/ModErrorChain.h"

#include "platform/core/ProgramInfo.h"
#include "platform/ui/MsgBox.h"

#include <string_view>

namespace ModErrorChain {

namespace {

std::string versionText()
{
    using namespace platform::core;
    return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "."
        + std::to_string(kVersionRevision);
}

// Every match taken out in one pass from the left; what the removal joins
// together is not looked at again.
std::string removeAll(std::string_view text, std::string_view what)
{
    std::string out;
    size_t from = 0;
    // Taking "ab" out of "xabyab" copies "x", then "y", and leaves an empty rest. The search moves
    // on by the length of what, which therefore must not be empty.
    for (size_t at; (at = text.find(what, from)) != std::string_view::npos; from = at + what.size())
        out.append(text.substr(from, at - from));
    out.append(text.substr(from));
    return out;
}

} // namespace

std::string ErrorBlock(
    const std::string& procedure, int32_t number, const std::string& description, long location)
{
    return "\nModul:" + procedure + "\nError:" + std::to_string(number) + "\nDescription:" + description
        + "\nLocation:" + std::to_string(location) + "\n\n";
}

void ErrorChain(const platform::core::VbError& failure, const std::string& procedure, long location)
{
    // The description travels inside the source text; the new error is given only number and
    // source.
    throw platform::core::VbError(failure.number(),
        failure.source() + ErrorBlock(procedure, failure.number(), failure.description(), location));
}

std::string SourceBlock(const std::string& handler, long location)
{
    return "\nSource:" + handler + "\nLocation:" + std::to_string(location) + "\n";
}

void RaiseFromClass(const platform::core::VbError& failure, const std::string& className,
    const std::string& procedure, long line)
{
    // Unlike ErrorChain this drops the old source, while the description is kept and gains the
    // line.
    throw platform::core::VbError(failure.number(), "Modul: " + className + "\nProz:" + procedure + " ",
        failure.description() + "\nLine: " + std::to_string(line));
}

std::string LocalErrorText(const std::string& description, long line, const std::string& procedure)
{
    return description + " Line: " + std::to_string(line) + " " + procedure;
}

void ShowLocalError(const platform::core::VbError& failure, long line, const std::string& procedure)
{
    platform::ui::MsgBox(LocalErrorText(failure.description(), line, procedure), platform::ui::vbOKOnly);
}

std::string ProblemReportText(const std::string& chain, const platform::core::DateTime& stamp)
{
    const std::string program = "Capsilo 3 SE \nVersion:" + versionText() + "\n\n" + chain;
    // The removal covers the chain too, so "CX3PMain" is reported as "Main"; the date and time
    // lines stay outside it.
    return "Datum: " + platform::core::shortDate(stamp) + "\nZeit: " + platform::core::shortTime(stamp)
        + "\n\n" + removeAll(removeAll(program, "CX3P"), "Capsilo30");
}

std::string ProblemReportSubject()
{
    return "Problembericht Capsilo 3 Pro";
}

std::string ProblemReportBody(const std::string& reportText)
{
    // Added outside the editable text, so the mail names the version even if the user deleted that
    // line from the report.
    return "Version: " + versionText() + "\n" + reportText;
}

} // namespace ModErrorChain
