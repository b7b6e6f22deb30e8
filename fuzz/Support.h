#pragma once

// What the fuzz targets of file and window readers share.
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace capsilo::fuzz {

// For readers that take a file name: the input's bytes as one scratch file of
// the process, rewritten for every input.
inline const std::string& bytesFile(const uint8_t* data, size_t size)
{
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/capsilo-fuzz-XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd < 0)
            std::abort();
        close(fd);
        std::atexit([] { std::remove(path.c_str()); });
        return name;
    }();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || (size && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
        std::abort();
    return path;
}

// The widget application on the offscreen platform, made once.
inline void startGui()
{
    static const bool started = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        platform::ui::ensureApplication();
        return true;
    }();
    (void)started;
}

// Ends the windows that unloaded forms left for deletion, as the event loop
// would between two inputs.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace capsilo::fuzz
