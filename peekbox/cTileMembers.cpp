#include "peekbox/cTile.h"
#include "platform/ole/MemberTable.h"

const platform::ole::MemberTable& cTile::members()
{
    static const platform::ole::MemberTable table({});
    return table;
}
