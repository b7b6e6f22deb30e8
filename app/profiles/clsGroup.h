#pragma once

#include "app/profiles/RecordField.h"

#include <span>
#include <string_view>

// The fields of a profile group, in field order: field and member name, type, stored value name.
#define CLSGROUP_FIELDS(X)                                                                                   \
    X(Count, Long, "Count")                                                                                  \
    X(GroupName, String, "GroupName")                                                                        \
    X(Makros, String, "Makros")                                                                              \
    X(GroupGuid, String, "GroupGuid")

struct GroupField;

// A profile group: its members are the profiles whose GroupIndex is its GroupGuid.
class clsGroup : public FieldAccess<clsGroup, GroupField> {
public:
#define CLSGROUP_MEMBER(name, type, storedAs) record_types::type name {};
    CLSGROUP_FIELDS(CLSGROUP_MEMBER)
#undef CLSGROUP_MEMBER

    static std::span<const GroupField> Fields();
};

struct GroupField {
    std::string_view name;
    FieldMember<clsGroup> member;
    const char* storedAs;
};
