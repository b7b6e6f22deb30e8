#pragma once

#include <string>

// The credit comment of every JPEG file: "Capsilo by " and the maker's web
// address, a setting of the build (CAPSILO_MAKER_WEB_ADDRESS).
const std::string& JpegCreditText();
