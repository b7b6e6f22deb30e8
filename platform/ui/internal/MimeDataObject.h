#pragma once

#include "platform/ui/DataObject.h"

#include <QByteArray>
#include <QMimeData>

#include <span>

namespace platform::ui {

inline std::span<const uint8_t> bytesOf(const QByteArray& bytes)
{
    return { reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()) };
}

// A drop's data object from the MIME data of a Qt drop event.
inline DataObject dataObjectFrom(const QMimeData& mime)
{
    std::vector<DataObject::Format> formats;
    for (const QString& type : mime.formats()) {
        const std::span<const uint8_t> bytes = bytesOf(mime.data(type));
        formats.emplace_back(type.toStdString(), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    return DataObject(std::move(formats));
}

} // namespace platform::ui
