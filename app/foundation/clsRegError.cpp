#include "app/foundation/clsRegError.h"

#include "platform/core/VbError.h"

void clsRegError::Raise(int32_t lngNumber, const std::string& strSource, const std::string& strDescription,
    const std::string& strHelpFile, int32_t lngHelpContext)
{
    Number_ = lngNumber;
    Source_ = strSource;
    Description_ = strDescription;
    HelpFile_ = strHelpFile;
    HelpContext_ = lngHelpContext;
    throw platform::core::VbError(Number_, Source_, Description_, HelpFile_, HelpContext_, LastDllError_);
}

void clsRegError::Clear()
{
    *this = clsRegError();
}
