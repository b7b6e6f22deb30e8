#pragma once

#include <string>

// The edition this build belongs to; the update check and the about box read it.
inline const std::string EditionName = "Morvida";
