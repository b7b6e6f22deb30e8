#include "peekbox/clsDIB.h"
#include "platform/ole/MemberTable.h"

const platform::ole::MemberTable& clsDIB::members()
{
    static const platform::ole::MemberTable table({});
    return table;
}
