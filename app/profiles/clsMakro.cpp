/*
 * Turns the profile list of clsMakro.h into the table that Fields() hands out as a view. The
 * constants and small functions here are what the list's column words resolve to when a row is
 * expanded.
 */
#include "app/profiles/clsMakro.h"

#include <array>

using platform::core::Variant;

namespace {

constexpr bool Copied = true;
constexpr bool NotCopied = false;
constexpr Storage Memory = Storage::Memory;
constexpr Storage Stored = Storage::Stored;
constexpr Storage Scrambled = Storage::Scrambled;
constexpr Storage WriteOnly = Storage::WriteOnly;

// Stands above kFields because objects in one file are initialised in order, and the rows copy it.
const FirstRunValue NotWritten {};

FirstRunValue Own(int position)
{
    return { FirstRunValue::Kind::Own, position, {}, nullptr };
}

FirstRunValue Text(int position, const char* text, const char* spelling = nullptr)
{
    return { FirstRunValue::Kind::Fixed, position, Variant(text), spelling };
}

FirstRunValue Number(int position, int32_t number, const char* spelling = nullptr)
{
    return { FirstRunValue::Kind::Fixed, position, Variant(number), spelling };
}

#define CLSMAKRO_ROW(name, type, storage, storedAs, copied, savePosition, firstRun)                          \
    MakroField { #name, &clsMakro::name, storage, storedAs, copied, savePosition, firstRun },

const auto kFields = std::to_array<MakroField>({ CLSMAKRO_FIELDS(CLSMAKRO_ROW) });

#undef CLSMAKRO_ROW

// Adding or removing a list row stops the build until this count follows.
static_assert(kFields.size() == 103);

} // namespace

std::span<const MakroField> clsMakro::Fields()
{
    return kFields;
}
