#pragma once

#include <cstdint>
#include <string>

namespace platform::forms {

// The App object of the program.
class AppObject {
public:
    // The program folder, without a trailing "/".
    std::string Path() const;
    std::string Title() const;
    void Title(const std::string& value);
    std::string EXEName() const;
    int16_t Major() const;
    int16_t Minor() const;
    int16_t Revision() const;
    // Whether another process of the same program executable was running
    // when this one started (see platform::shell::SingleInstance).
    bool PrevInstance() const;
};

AppObject& App();

} // namespace platform::forms
