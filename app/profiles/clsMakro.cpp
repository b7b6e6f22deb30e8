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

const FirstRunValue Own { FirstRunValue::Kind::Own, {}, nullptr };
const FirstRunValue NotWritten {};

FirstRunValue Text(const char* text, const char* spelling = nullptr)
{
    return { FirstRunValue::Kind::Fixed, Variant(text), spelling };
}

FirstRunValue Number(int32_t number, const char* spelling = nullptr)
{
    return { FirstRunValue::Kind::Fixed, Variant(number), spelling };
}

#define CLSMAKRO_ROW(name, type, storage, storedAs, copied, firstRun)                                        \
    MakroField { #name, &clsMakro::name, storage, storedAs, copied, firstRun },

const auto kFields = std::to_array<MakroField>({ CLSMAKRO_FIELDS(CLSMAKRO_ROW) });

#undef CLSMAKRO_ROW

static_assert(kFields.size() == 103);

} // namespace

std::span<const MakroField> clsMakro::Fields()
{
    return kFields;
}
