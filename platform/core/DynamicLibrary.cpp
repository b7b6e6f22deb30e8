/*
 * Maps the Windows library calls onto dlopen, dlsym and dlclose, with the dlopen handle itself
 * cast to HMODULE.
 */
#include "platform/core/DynamicLibrary.h"

#include <dlfcn.h>

namespace platform::core {

HMODULE LoadLibrary(const std::string& name)
{
    if (name.empty())
        return 0;
    // RTLD_NOW makes an unresolved function fail here, not at its first call.
    return reinterpret_cast<HMODULE>(dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL));
}

void* GetProcAddress(HMODULE module, const std::string& name)
{
    if (!module || name.empty())
        return nullptr;
    return dlsym(reinterpret_cast<void*>(module), name.c_str());
}

bool FreeLibrary(HMODULE module)
{
    return module && dlclose(reinterpret_cast<void*>(module)) == 0;
}

} // namespace platform::core
