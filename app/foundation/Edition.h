#pragma once

#include <string>

// The edition this build belongs to, a setting of the build; the update
// check and the about box read it.
extern const std::string EditionName;
