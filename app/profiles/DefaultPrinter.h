#pragma once

#include <optional>
#include <string>

// The current printer, as the first-run profiles and a print without a
// printer of its own name it.
class DefaultPrinter {
public:
    virtual ~DefaultPrinter() = default;
    // Its device name; "" when the system has no printer; nothing when the name
    // cannot be read.
    virtual std::optional<std::string> DeviceName() = 0;
};
