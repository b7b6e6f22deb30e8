#pragma once

#include "app/profiles/RecordField.h"

#include <span>
#include <string_view>

// The fields of a profile group, in field order: field and member name, type, stored value
// name, position among the writes of a group.
#define CLSGROUP_FIELDS(X)                                                                                   \
    X(Count, Long, "Count", 3)                                                                               \
    X(GroupName, String, "GroupName", 1)                                                                     \
    X(Makros, String, "Makros", 2)                                                                           \
    X(GroupGuid, String, "GroupGuid", 4)

struct GroupField;

// A profile group: its members are the profiles whose GroupIndex is its GroupGuid.
class clsGroup : public FieldAccess<clsGroup, GroupField> {
public:
#define CLSGROUP_MEMBER(name, type, ...) record_types::type name {};
    CLSGROUP_FIELDS(CLSGROUP_MEMBER)
#undef CLSGROUP_MEMBER

    static std::span<const GroupField> Fields();
};

struct GroupField {
    std::string_view name;
    FieldMember<clsGroup> member;
    const char* storedAs;
    int writePosition;
};
