/*
 * Forwards the App object's calls to the program information in core and, for PrevInstance, to the
 * single-instance check; the object holds no data itself, so a title set here lives in core.
 */
#include "platform/forms/AppObject.h"

#include "platform/core/ProgramInfo.h"
#include "platform/shell/SingleInstance.h"

namespace platform::forms {

std::string AppObject::Path() const
{
    return core::programFolder();
}
std::string AppObject::Title() const
{
    return core::programTitle();
}
void AppObject::Title(const std::string& value)
{
    core::setProgramTitle(value);
}
std::string AppObject::EXEName() const
{
    return core::exeName();
}
int16_t AppObject::Major() const
{
    return core::kVersionMajor;
}
int16_t AppObject::Minor() const
{
    return core::kVersionMinor;
}
int16_t AppObject::Revision() const
{
    return core::kVersionRevision;
}

bool AppObject::PrevInstance() const
{
    return shell::SingleInstance::anotherInstanceRuns();
}

AppObject& App()
{
    // Built on the first call; later calls return the same object.
    static AppObject app;
    return app;
}

} // namespace platform::forms
