/*
 * Raises error 1, its source the program's name followed by ".cJPG".
 */
#include "app/writers/JpegError.h"

#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"

void RaiseJpegError(const std::string& description)
{
    platform::core::raise(1, platform::core::exeName() + ".cJPG", description);
}
