// What the library serves: the control, creatable by its ProgID, and the two
// classes that only the library makes.
#include "peekbox/Peekbox.h"
#include "peekbox/PeekboxIds.h"
#include "platform/ole/server/InprocServer.h"

using namespace platform;

const ole::ServerDefinition& ole::inprocServerDefinition()
{
    using namespace PeekboxIds;
    static const ServerDefinition definition { kTypeLibrary, kTypeLibraryVersion,
        {
            { "Peekbox", kPeekboxClass, kPeekboxProgId, true,
                [] {
                    return ServerObject::makeControl<Peekbox>(
                        { { { kPeekboxInterface, &Peekbox::members() } }, kPeekboxEvents });
                } },
            { "clsDIB", kDibClass, "", false, {} },
            { "cTile", kTileClass, "", false, {} },
        } };
    return definition;
}
