#pragma once

// The maker's web address, which the credit comment of every JPEG file names.
// A setting of the build: CMake passes CAPSILO_MAKER_WEB_ADDRESS.
#ifndef CAPSILO_MAKER_WEB_ADDRESS
#define CAPSILO_MAKER_WEB_ADDRESS "www.morvida.example"
#endif

inline constexpr const char* kJpegCreditText = "Capsilo by " CAPSILO_MAKER_WEB_ADDRESS;
