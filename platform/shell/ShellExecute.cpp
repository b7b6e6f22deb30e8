#include "platform/shell/ShellExecute.h"

#include <QProcess>
#include <QStringList>

namespace platform::shell {

bool startDetached(const std::string& program, const std::vector<std::string>& arguments)
{
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(program), args);
}

bool ShellExecute(const std::string&, const std::string& target)
{
    // A name that begins with "-" is a file here, not an option.
    return startDetached("xdg-open", { target.starts_with("-") ? "./" + target : target });
}

} // namespace platform::shell
