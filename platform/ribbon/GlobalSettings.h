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
    static constexpr int kDispIdResourceFile = 100;

    const std::string& SkinFile() const { return skinFile_; }
    // The skin file's path; a file name that is no skin of the layer raises
    // 53 and changes nothing.
    void SkinFile(const std::string& path);
    const RibbonSkin& skin() const { return skin_; }
    // The component's own texts come from no file here: the path is kept,
    // whether or not a file is there.
    const std::string& ResourceFile() const { return resourceFile_; }
    void ResourceFile(std::string path) { resourceFile_ = std::move(path); }

    // Late-bound access by dispatch id.
    void setProperty(int dispId, const core::Variant& value);
    core::Variant getProperty(int dispId) const;

    // Called after the skin changed; the token removes the listener.
    int subscribe(std::function<void()> listener);
    void unsubscribe(int token);

private:
    std::string skinFile_;
    std::string resourceFile_;
    RibbonSkin skin_ = defaultSkin();
    std::map<int, std::function<void()>> listeners_;
    int nextToken_ = 1;
};

GlobalSettings& CommandBarsGlobalSettings();
// Whether the object was made already.
bool globalSettingsMade();

} // namespace platform::ribbon
