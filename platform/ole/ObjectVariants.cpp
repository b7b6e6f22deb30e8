/*
 * Wraps pictures and fonts as object variants and unwraps them again, sharing one object through
 * its shared_ptr instead of copying it; unwrapping raises a type mismatch for the values it
 * refuses.
 */
#include "platform/ole/ObjectVariants.h"

#include "platform/core/VbError.h"

namespace platform::ole {

core::Variant pictureVariant(const Picture& picture)
{
    if (!picture)
        return core::Variant(core::Object { nullptr, "Nothing" });
    return core::Variant(core::Object { picture, "Picture" });
}

Picture pictureOf(const core::Variant& value)
{
    // A variant holding Nothing takes this path too: casting its null pointer gives an empty
    // Picture.
    if (const auto* object = std::get_if<core::Object>(&value.value()))
        return std::static_pointer_cast<StdPicture>(object->ptr);
    if (value.holds<core::Empty>())
        return nullptr;
    core::raise(core::vbErrTypeMismatch);
}

core::Variant fontVariant(const Font& font)
{
    return core::Variant(core::Object { font, "Font" });
}

Font fontOf(const core::Variant& value)
{
    if (const auto* object = std::get_if<core::Object>(&value.value()); object && object->ptr)
        return std::static_pointer_cast<StdFont>(object->ptr);
    core::raise(core::vbErrTypeMismatch);
}

} // namespace platform::ole
