#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace capsilo::test {

// Sets (or with nullptr removes) an environment variable for the object's
// lifetime; TZ changes take effect at once.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const char* value)
        : name_(std::move(name))
    {
        if (const char* old = std::getenv(name_.c_str()))
            old_ = old;
        set(value);
    }
    ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const char* value)
    {
        if (value)
            setenv(name_.c_str(), value, 1);
        else
            unsetenv(name_.c_str());
        tzset();
    }

    std::string name_;
    std::optional<std::string> old_;
};

} // namespace capsilo::test
