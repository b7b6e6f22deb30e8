/*
 * Builds the stock fonts: bold System for SYSTEM_FONT and Tahoma for any other index, whose
 * negative height means character height, not cell height.
 */
#include "platform/gdi/internal/FontObject.h"

namespace platform::gdi {

std::shared_ptr<FontObject> makeStockFont(int index)
{
    LOGFONT font;
    if (index == SYSTEM_FONT) {
        font.lfHeight = 16;
        font.lfWeight = FW_BOLD;
        font.lfFaceName = "System";
    } else {
        font.lfHeight = -11;
        font.lfWeight = FW_NORMAL;
        font.lfFaceName = "Tahoma";
    }
    return std::make_shared<FontObject>(font);
}

} // namespace platform::gdi
