// What the Picta library serves: the display control, and the class of its
// shared interface, which no one creates.
#include "picta/control/PictaIds.h"
#include "picta/control/cPicta.h"
#include "platform/ole/server/InprocServer.h"

using namespace picta;
namespace ole = platform::ole;

const ole::ServerDefinition& ole::inprocServerDefinition()
{
    static const ServerDefinition definition { PictaIds::kTypeLibrary, "1.0",
        {
            { "cPicta", PictaIds::kPictaClass, PictaIds::kProgId, true,
                [] {
                    return ServerObject::makeControl<cPicta>(
                        { {
                              { PictaIds::kPictaInterface, &cPicta::members() },
                              { PictaIds::kCrossCommInterface, &cPicta::crossCommMembers() },
                          },
                            PictaIds::kPictaEvents });
                } },
            { "ICrossComm", PictaIds::kCrossCommClass, "", false, {} },
        } };
    return definition;
}
