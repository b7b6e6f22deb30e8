#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Identities of profiles, groups and hot keys.
namespace ModGuid {

// A new GUID in its 38-character registry form, upper-case digits in braces.
std::string NewGuid();

// A new hot-key identity from 1 to 65535, drawn again while inUse says it is
// taken (another profile's or the one-key hot key's identity).
int32_t NewUniIndex(const std::function<bool(int32_t)>& inUse = {});

} // namespace ModGuid
