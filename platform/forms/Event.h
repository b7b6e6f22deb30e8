#pragma once

#include <functional>
#include <utility>

namespace platform::forms {

// An event that a user control raises and its host handles. Arguments given
// as references reach the handler as references, so the handler can change
// them for the control to read back (Cancel = True).
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event& operator=(Handler handler)
    {
        handler_ = std::move(handler);
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(handler_); }

    // RaiseEvent.
    void operator()(Args... args) const
    {
        if (handler_)
            handler_(std::forward<Args>(args)...);
    }

private:
    Handler handler_;
};

} // namespace platform::forms
