#pragma once

#include "platform/core/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>

// One registry value: its name and its data.
class clsRegSetting {
public:
    // The data: a string, a Long, a byte array or an array of strings as read
    // back, or any variant a caller sets. An Object variant shares its object,
    // so let and set are the one setter.
    const platform::core::Variant& Setting() const { return Setting_; }
    void setSetting(platform::core::Variant value) { Setting_ = std::move(value); }

    // The registry type WriteSetting chooses for the data; 0 when it has none.
    int32_t RegDataType() const;
    int VarTypeVB() const { return Setting_.varType(); }
    std::string TypeNameVB() const { return Setting_.typeName(); }

    const std::string& SettingName() const { return SettingName_; }
    void setSettingName(std::string value) { SettingName_ = std::move(value); }

private:
    static bool NeedsExpanding(std::string_view text);

    std::string SettingName_;
    platform::core::Variant Setting_;
};
