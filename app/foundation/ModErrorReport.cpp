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
    const std::string report
        = ModErrorChain::ProblemReportText(Err().Source, platform::core::DateTime::now());
    window.Load();
    window.TError->Text(report);
    Err().Clear();
    window.Show();
}

} // namespace ModErrorReport
