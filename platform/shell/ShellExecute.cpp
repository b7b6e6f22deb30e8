#include "platform/shell/ShellExecute.h"

#include <QFileInfo>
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

bool ShellExecute(const std::string& verb, const std::string& target)
{
    const QString path = QString::fromStdString(target);
    // Only a folder can be explored; a file or a missing path is refused
    // before any program starts.
    if (QString::fromStdString(verb).compare(QLatin1String("explore"), Qt::CaseInsensitive) == 0
        && !QFileInfo(path).isDir())
        return false;
    // A name that begins with "-" is a file here, not an option.
    return startDetached("xdg-open", { target.starts_with("-") ? "./" + target : target });
}

} // namespace platform::shell
