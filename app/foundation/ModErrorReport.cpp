/*
 * Puts a caught exception into the shared Err object, appends the handler's block to its source,
 * then turns that source into the report window's text and clears the object.
 */
#include "app/foundation/ModErrorReport.h"

#include "app/foundation/FrmError.h"
#include "app/foundation/ModErrorChain.h"
#include "platform/core/DateTime.h"
#include "platform/core/VbError.h"
#include "platform/forms/TextBox.h"

namespace ModErrorReport {

void ShowErrorReport(FrmError& window)
{
    using platform::core::Err;
    // The text is built before Clear, because the chain lives in the shared Err object's source.
    const std::string report
        = ModErrorChain::ProblemReportText(Err().Source, platform::core::DateTime::now());
    window.Load();
    window.TError->Text(report);
    Err().Clear();
    window.Show();
}

void ReportFailure(const std::exception& failure, const std::string& handler, long location, FrmError& window)
{
    using namespace platform::core;
    if (const auto* raised = dynamic_cast<const VbError*>(&failure)) {
        Err().set(*raised);
    } else {
        Err().set(VbError(vbErrInternal, {}, failure.what()));
        // Such an exception brings no chain, so a single block with an empty procedure name and
        // location 0 takes its place.
        Err().Source = ModErrorChain::ErrorBlock("", vbErrInternal, failure.what(), 0);
    }
    Err().Source += ModErrorChain::SourceBlock(handler, location);
    ShowErrorReport(window);
}

void ReportUnhandled(const std::exception& failure, FrmError& window)
{
    ReportFailure(failure, "Main", 0, window);
}

} // namespace ModErrorReport
