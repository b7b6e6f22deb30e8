#pragma once

#include "platform/core/Variant.h"
#include "platform/ribbon/RibbonSkin.h"

#include <functional>
#include <map>
#include <string>

namespace platform::ribbon {

// The component's global settings: one object for the process, made on
// first use. Its skin styles every ribbon and command bar, those already
// shown included.
class GlobalSettings {
public:
    // Dispatch ids of its properties.
    static constexpr int kDispIdSkinFile = 6;

    const std::string& SkinFile() const { return skinFile_; }
    // The skin file's path; a file name that is no skin of the layer raises
    // 53 and changes nothing.
    void SkinFile(const std::string& path);
    const RibbonSkin& skin() const { return skin_; }

    // Late-bound access by dispatch id.
    void setProperty(int dispId, const core::Variant& value);
    core::Variant getProperty(int dispId) const;

    // Called after the skin changed; the token removes the listener.
    int subscribe(std::function<void()> listener);
    void unsubscribe(int token);

private:
    std::string skinFile_;
    RibbonSkin skin_ = defaultSkin();
    std::map<int, std::function<void()>> listeners_;
    int nextToken_ = 1;
};

GlobalSettings& CommandBarsGlobalSettings();
// Whether the object was made already.
bool globalSettingsMade();

} // namespace platform::ribbon
