/*
 * Holds the process-wide skin and tells its subscribers when it is set. Callers reach the one
 * object through CommandBarsGlobalSettings(), which makes it on first use, while
 * globalSettingsMade() asks without making it. Late-bound property writes go through the same
 * setters as direct ones.
 */
#include "platform/ribbon/GlobalSettings.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"

namespace platform::ribbon {

namespace {

GlobalSettings*& instance()
{
    static GlobalSettings* settings = nullptr;
    return settings;
}

} // namespace

void GlobalSettings::SkinFile(const std::string& path)
{
    const auto skin = skinOfFile(path);
    if (!skin)
        core::raise(core::vbErrFileNotFound, "CommandBarsGlobalSettings", "Skin file not found: " + path);
    skinFile_ = path;
    skin_ = *skin;
    // Walks a copy because a listener may subscribe or unsubscribe meanwhile; the count check
    // skips one that an earlier listener removed, and one added during the round waits for the
    // next change.
    const auto listeners = listeners_;
    for (const auto& [token, listener] : listeners)
        if (listeners_.count(token))
            listener();
}

void GlobalSettings::setProperty(int dispId, const core::Variant& value)
{
    if (dispId == kDispIdSkinFile)
        SkinFile(core::CStr(value));
    else if (dispId == kDispIdResourceFile)
        ResourceFile(core::CStr(value));
    else
        core::raise(438, "CommandBarsGlobalSettings");
}

core::Variant GlobalSettings::getProperty(int dispId) const
{
    if (dispId == kDispIdSkinFile)
        return skinFile_;
    if (dispId == kDispIdResourceFile)
        return resourceFile_;
    core::raise(438, "CommandBarsGlobalSettings");
}

int GlobalSettings::subscribe(std::function<void()> listener)
{
    listeners_[nextToken_] = std::move(listener);
    // Tokens count up from 1 and are not reused.
    return nextToken_++;
}

void GlobalSettings::unsubscribe(int token)
{
    listeners_.erase(token);
}

GlobalSettings& CommandBarsGlobalSettings()
{
    if (!instance())
        instance() = new GlobalSettings(); // lives as long as the process
    return *instance();
}

bool globalSettingsMade()
{
    return instance() != nullptr;
}

} // namespace platform::ribbon
