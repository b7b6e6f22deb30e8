#pragma once

#include <cstdint>
#include <utility>

namespace platform::registry {

// An open registry key (HKEY): the key it names and the access it was opened
// with. The key is closed when the handle ends; a handle whose key another
// call deleted fails with ERROR_KEY_DELETED.
class Key {
public:
    Key() = default;
    // Made by RegOpenKeyEx and RegCreateKeyEx.
    Key(int64_t id, uint32_t access)
        : id_(id)
        , access_(access)
    {
    }
    Key(Key&& other) noexcept
        : id_(std::exchange(other.id_, 0))
        , access_(other.access_)
    {
    }
    Key& operator=(Key&& other) noexcept
    {
        id_ = std::exchange(other.id_, 0);
        access_ = other.access_;
        return *this;
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    bool isOpen() const { return id_ != 0; }
    void close() { id_ = 0; }
    int64_t id() const { return id_; }
    bool allows(uint32_t access) const { return (access_ & access) == access; }

private:
    int64_t id_ = 0;
    uint32_t access_ = 0;
};

} // namespace platform::registry
