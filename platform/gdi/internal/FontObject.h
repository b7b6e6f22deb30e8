#pragma once

#include "platform/gdi/internal/GdiObject.h"

#include <memory>
#include <string>

namespace platform::gdi {

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_HEAVY = 900;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;

struct LOGFONT {
    LONG lfHeight = 0; // < 0: character height in pixels; > 0: cell height; 0: default
    LONG lfWidth = 0; // average character width; 0: natural
    LONG lfEscapement = 0; // tenths of a degree, counter-clockwise
    LONG lfOrientation = 0;
    LONG lfWeight = FW_DONTCARE;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = DEFAULT_CHARSET;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    std::string lfFaceName; // UTF-8; the first 31 characters count
};

class GlyphRenderer;

class FontObject : public GdiObject {
public:
    explicit FontObject(const LOGFONT& font)
        : GdiObject(ObjectKind::Font)
        , log(font)
    {
    }

    LOGFONT log;
    // Made on first use by GlyphRenderer::of.
    mutable std::shared_ptr<GlyphRenderer> renderer;
};

std::shared_ptr<FontObject> makeStockFont(int index);

} // namespace platform::gdi
