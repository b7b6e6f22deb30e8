#pragma once

#include <optional>
#include <string>

// The system's current default printer, as the first-run profiles name it.
class DefaultPrinter {
public:
    virtual ~DefaultPrinter() = default;
    // Its device name; "" when the system has no printer; nothing when the name
    // cannot be read.
    virtual std::optional<std::string> DeviceName() = 0;
};

// Until the printing layer is there, no printer is configured.
class NoDefaultPrinter final : public DefaultPrinter {
public:
    std::optional<std::string> DeviceName() override { return std::string(); }
};
