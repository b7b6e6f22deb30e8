#pragma once

#include "platform/core/VbError.h"

#include <cstdint>
#include <string>

// The last failure of a clsRegistry: the Windows error code of the registry
// call that failed (or the run-time error number of a failure inside
// WriteSetting), its message text and the method, "clsRegistry.ReadSetting".
class clsRegError {
public:
    // Stores the five values and raises them as a run-time error (VbError).
    [[noreturn]] void Raise(int32_t lngNumber, const std::string& strSource,
        const std::string& strDescription, const std::string& strHelpFile, int32_t lngHelpContext);
    // No failure: texts empty, numbers 0.
    void Clear();

    // Every value at once: what a caught run-time error carries.
    const platform::core::ErrorRecord& record() const { return record_; }
    void setRecord(platform::core::ErrorRecord value) { record_ = std::move(value); }

    const std::string& Source() const { return record_.Source; }
    void setSource(std::string value) { record_.Source = std::move(value); }
    int32_t LastDllError() const { return record_.LastDllError; }
    void setLastDllError(int32_t value) { record_.LastDllError = value; }
    const std::string& HelpFile() const { return record_.HelpFile; }
    void setHelpFile(std::string value) { record_.HelpFile = std::move(value); }
    int32_t HelpContext() const { return record_.HelpContext; }
    void setHelpContext(int32_t value) { record_.HelpContext = value; }
    const std::string& Description() const { return record_.Description; }
    void setDescription(std::string value) { record_.Description = std::move(value); }
    int32_t Number() const { return record_.Number; }
    void setNumber(int32_t value) { record_.Number = value; }

private:
    platform::core::ErrorRecord record_;
};
