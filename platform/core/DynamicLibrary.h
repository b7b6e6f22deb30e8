#pragma once

#include <cstdint>
#include <string>

namespace platform::core {

// A loaded shared library; 0 is none. Libraries are found by the system
// loader's own search (a bare name such as "libz.so.1" searches the system's
// folders, a name with a '/' is a path).
using HMODULE = std::uintptr_t;

// 0 when the library cannot be loaded. Each load must be paired with a
// FreeLibrary; the library stays while any load is live.
HMODULE LoadLibrary(const std::string& name);
// The address of an exported symbol, or null.
void* GetProcAddress(HMODULE module, const std::string& name);
bool FreeLibrary(HMODULE module);

// A typed look-up: the caller names the export's C signature.
template <class Function> Function* GetProcAddressAs(HMODULE module, const std::string& name)
{
    return reinterpret_cast<Function*>(GetProcAddress(module, name));
}

} // namespace platform::core
