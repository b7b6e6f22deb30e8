#pragma once

#include "platform/ole/ObjectVariants.h"

#include "app/controls/common/imagebutton/rxbuttonModel.h"
#include "platform/core/Variant.h"
#include "platform/core/VbError.h"

#include <span>
#include <string_view>
#include <variant>

// The image button's properties in the order its host's bag keeps them,
// declared once: the by-name interface, the lets, loading and saving all
// walk these rows.
namespace rxbuttonProperties {

// What a let does besides storing the value.
enum class After {
    Redraw,
    // Stored and notified only.
    Store,
    // Redraws only while PictureNormal is set.
    RedrawWithPicture,
    StyleScheme,
    SchemeColors,
    BackColor,
    Caption,
    // Also the host's foreground colour.
    HostForeColor,
    Mode,
    Value,
    HandPointer,
    Enabled,
    Font,
    MousePointer,
    MouseIcon,
    PictureNormal,
    // PictureHot and PictureDown.
    OtherPicture,
    ReadOnly,
};

using M = rxbuttonModel;
using Field = std::variant<std::monostate, int32_t M::*, bool M::*, uint32_t M::*, uint8_t M::*,
    std::string M::*, platform::ole::Picture M::*, platform::ole::Font M::*>;

struct Row {
    const char* name;
    // Null: never in the bag.
    const char* bagKey;
    After after;
    Field field;
    // Used when the bag lacks the key, and the value left out on saving.
    platform::core::Variant readDefault;
    platform::core::Variant writtenDefault;
    // A system colour whose current RGB value is the default (both ways);
    // 0 for none.
    uint32_t systemColorDefault = 0;
    // The name the host is told of; null: the property's own.
    const char* notifies = nullptr;
};

std::span<const Row> rows();
const Row* byName(std::string_view name);
// The row of a stored field; every field of a property has one.
template <class T> const Row& byField(T M::*field)
{
    for (const Row& row : rows())
        if (const auto* f = std::get_if<T M::*>(&row.field); f && *f == field)
            return row;
    platform::core::raise(platform::core::vbErrInternal);
}
inline const char* notified(const Row& row)
{
    return row.notifies ? row.notifies : row.name;
}

platform::core::Variant toVariant(const rxbuttonModel& model, const Field& field);
// Stores a converted value in the field; a value of the wrong kind raises
// the host's type mismatch (13) and stores nothing.
void fromVariant(rxbuttonModel& model, const Field& field, const platform::core::Variant& value);

using platform::ole::fontOf;
using platform::ole::fontVariant;
using platform::ole::pictureOf;
using platform::ole::pictureVariant;

} // namespace rxbuttonProperties
