#pragma once

#include "platform/core/Variant.h"
#include "platform/ole/Com.h"

#include <optional>
#include <span>
#include <string_view>

namespace picta {

class cPicta;

// One property of the display control, declared once: the by-name and
// by-DISPID interface, the range its let accepts, where the host's bag
// keeps it, and the name the host is told of on a change.
struct PictaProperty {
    struct Range {
        double lo, hi;
    };
    const char* name;
    platform::ole::DISPID dispid;
    // Null: not kept in the bag. "Props" with propsBit: one bit of Props.
    const char* bagKey;
    int32_t propsBit;
    platform::core::Variant bagDefault;
    // A value outside is ignored, silently.
    std::optional<Range> range;
    // Null: nothing notified by the row (read-only).
    const char* notifies;
    platform::core::Variant (*get)(const cPicta&);
    // Null: read-only.
    void (*let)(cPicta&, const platform::core::Variant&);
    // Also set by reference (an object).
    bool putRef = false;
};

namespace cPictaProperties {

std::span<const PictaProperty> rows();
const PictaProperty* byName(std::string_view name);
const PictaProperty* byBagKey(std::string_view key);
bool accepts(const PictaProperty& row, const platform::core::Variant& value);

} // namespace cPictaProperties

} // namespace picta
