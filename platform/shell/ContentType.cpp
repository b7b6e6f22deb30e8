#include "platform/shell/ContentType.h"

#include <QMimeDatabase>

namespace platform::shell {

std::string contentTypeOfExtension(const std::string& extension)
{
    if (extension.size() < 2 || extension.front() != '.' || extension.find('/') != std::string::npos)
        return {};
    // The name alone decides: no file is opened, and a name without a
    // registered pattern gives the database's default type, which counts as none.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(
        QStringLiteral("x") + QString::fromStdString(extension), QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return {};
    return type.name().toStdString();
}

} // namespace platform::shell
