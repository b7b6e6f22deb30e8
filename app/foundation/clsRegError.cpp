/*
 * Keeps the last failure in one record and throws that record as a VbError, so the values remain
 * readable after the throw.
 */
#include "app/foundation/clsRegError.h"

void clsRegError::Raise(int32_t lngNumber, const std::string& strSource, const std::string& strDescription,
    const std::string& strHelpFile, int32_t lngHelpContext)
{
    // LastDllError is not touched here; a code set earlier travels along with the error.
    record_.Number = lngNumber;
    record_.Source = strSource;
    record_.Description = strDescription;
    record_.HelpFile = strHelpFile;
    record_.HelpContext = lngHelpContext;
    throw platform::core::VbError(record_);
}

void clsRegError::Clear()
{
    record_ = {};
}
