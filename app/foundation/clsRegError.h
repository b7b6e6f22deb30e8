#pragma once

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

    const std::string& Source() const { return Source_; }
    void setSource(std::string value) { Source_ = std::move(value); }
    int32_t LastDllError() const { return LastDllError_; }
    void setLastDllError(int32_t value) { LastDllError_ = value; }
    const std::string& HelpFile() const { return HelpFile_; }
    void setHelpFile(std::string value) { HelpFile_ = std::move(value); }
    int32_t HelpContext() const { return HelpContext_; }
    void setHelpContext(int32_t value) { HelpContext_ = value; }
    const std::string& Description() const { return Description_; }
    void setDescription(std::string value) { Description_ = std::move(value); }
    int32_t Number() const { return Number_; }
    void setNumber(int32_t value) { Number_ = value; }

private:
    int32_t Number_ = 0;
    std::string Description_;
    int32_t HelpContext_ = 0;
    std::string HelpFile_;
    int32_t LastDllError_ = 0;
    std::string Source_;
};
