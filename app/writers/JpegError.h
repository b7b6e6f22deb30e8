#pragma once

#include <string>

// The encoder's own run-time error: number 1 with a fixed English text, the
// source naming the encoder class.
[[noreturn]] void RaiseJpegError(const std::string& description);
