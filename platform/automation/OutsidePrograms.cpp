/*
 * Makes new automation objects through ole::CreateObject and finds running ones in a list owned by
 * this process. RegisterActiveObject adds an entry that keeps its object alive until
 * RevokeActiveObject gets the returned cookie; GetObject searches that same list.
 */
#include "platform/automation/OutsidePrograms.h"

#include "platform/core/VbError.h"
#include "platform/ole/Dispatch.h"
#include "platform/ole/InprocServers.h"

#include <strings.h>

#include <vector>

namespace platform::automation {

namespace {

struct RunningObject {
    ole::DWORD cookie;
    std::string progId;
    ole::ComPtr<ole::IDispatch> object;
};

std::vector<RunningObject>& runningObjects()
{
    static std::vector<RunningObject> objects;
    return objects;
}

} // namespace

core::Variant CreateObject(const std::string& progId)
{
    auto dispatch = ole::CreateObject(progId).as<ole::IDispatch>(ole::IID_IDispatch);
    if (!dispatch)
        core::raise(core::vbErrCantCreateObject);
    return ole::Dispatch::object(std::move(dispatch));
}

core::Variant GetObject(const std::string& progId)
{
    const auto& objects = runningObjects();
    // Searching from the back lets the latest of several registrations win; once it is revoked,
    // the one before answers again.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (strcasecmp(it->progId.c_str(), progId.c_str()) == 0)
            return ole::Dispatch::object(it->object);
    core::raise(core::vbErrCantCreateObject);
}

ole::DWORD RegisterActiveObject(const std::string& progId, ole::ComPtr<ole::IDispatch> object)
{
    // Cookies start at 1, and revoking an unknown one changes nothing.
    static ole::DWORD next = 0;
    runningObjects().push_back({ ++next, progId, std::move(object) });
    return next;
}

void RevokeActiveObject(ole::DWORD cookie)
{
    std::erase_if(runningObjects(), [cookie](const RunningObject& o) { return o.cookie == cookie; });
}

} // namespace platform::automation
