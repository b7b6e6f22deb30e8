/*
 * Sets a recording of every client's requests going and adds each one to an atomic count until
 * destruction. The constructor creates the context on control_; the thread then stays inside
 * XRecordEnableContext on data_ while seen() runs there. When set-up fails no thread starts, so
 * works() is false and count() stays 0.
 */
#pragma once

// The requests that the display's clients send, counted through the RECORD
// extension on two connections of its own (the count grows on a thread of
// its own as the server reports them). Test tools only.
#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <atomic>
#include <thread>

namespace capsilo::test {

class XRequestCounter {
public:
    XRequestCounter()
        : control_(XOpenDisplay(nullptr))
        , data_(XOpenDisplay(nullptr))
    {
        int major = 0, minor = 0;
        if (!control_ || !data_ || !XRecordQueryVersion(control_, &major, &minor))
            return;
        XRecordRange* range = XRecordAllocRange();
        // Major opcodes 1 to 127 are the core requests and 128 to 255 the extensions', so the two
        // ranges leave none out.
        range->core_requests.first = 1;
        range->core_requests.last = 127;
        range->ext_requests.ext_major = { 128, 255 };
        range->ext_requests.ext_minor = { 0, 65535 };
        XRecordClientSpec clients = XRecordAllClients;
        context_ = XRecordCreateContext(control_, 0, &clients, 1, &range, 1);
        XFree(range);
        // The server must have the context before data_ names it, as requests of two connections
        // have no order between them.
        XSync(control_, False);
        if (!context_)
            return;
        reader_ = std::thread([this] {
            XRecordEnableContext(data_, context_, &XRequestCounter::seen, reinterpret_cast<XPointer>(this));
        });
    }
    ~XRequestCounter()
    {
        if (reader_.joinable()) {
            XRecordDisableContext(control_, context_);
            // Without the round trip the request could stay in Xlib's buffer, and join() would
            // wait forever.
            XSync(control_, False);
            reader_.join();
            XRecordFreeContext(control_, context_);
        }
        if (data_)
            XCloseDisplay(data_);
        if (control_)
            XCloseDisplay(control_);
    }
    bool works() const { return reader_.joinable(); }
    long count() const { return count_.load(); }

private:
    static void seen(XPointer self, XRecordInterceptData* data)
    {
        if (data->category == XRecordFromClient)
            ++reinterpret_cast<XRequestCounter*>(self)->count_;
        XRecordFreeData(data);
    }

    Display* control_;
    Display* data_;
    XRecordContext context_ = 0;
    std::thread reader_;
    std::atomic<long> count_ { 0 };
};

} // namespace capsilo::test
