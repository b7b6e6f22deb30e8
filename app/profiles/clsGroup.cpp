/*
 * Expands the group list into one table whose member pointers let FieldAccess reach a clsGroup
 * field by its name.
 */
#include "app/profiles/clsGroup.h"

#include <array>

namespace {

#define CLSGROUP_ROW(name, type, storedAs, writePosition)                                                    \
    GroupField { #name, &clsGroup::name, storedAs, writePosition },
const auto kFields = std::to_array<GroupField>({ CLSGROUP_FIELDS(CLSGROUP_ROW) });
#undef CLSGROUP_ROW

} // namespace

std::span<const GroupField> clsGroup::Fields()
{
    return kFields;
}
