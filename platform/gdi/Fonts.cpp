/*
 * Creates font objects and answers text measurements and alignment for a device context. Both
 * creation functions end in CreateFontIndirect, which registers the font in the handle table;
 * measurements look up the context's selected font and ask its GlyphRenderer.
 */
#include "platform/gdi/Fonts.h"

#include "platform/gdi/GlyphRenderer.h"
#include "platform/gdi/internal/DcObject.h"
#include "platform/gdi/internal/HandleTable.h"

namespace platform::gdi {

namespace {

// Null for an unknown context or one without a font, which the callers turn into false.
std::shared_ptr<GlyphRenderer> rendererOf(HDC hdc)
{
    auto dc = lookup<DcObject>(hdc);
    if (!dc || !dc->font.object)
        return nullptr;
    return GlyphRenderer::of(*dc->font.object);
}

} // namespace

HFONT CreateFontIndirect(const LOGFONT& font)
{
    LOGFONT stored = font;
    // GDI face names hold 32 characters with the final zero, so 31 are kept.
    stored.lfFaceName = stored.lfFaceName.substr(0, 31);
    return HandleTable::instance().add(std::make_shared<FontObject>(stored));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
    DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
    DWORD pitchAndFamily, std::string_view faceName)
{
    LOGFONT font;
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    // Any nonzero flag is stored as 1; a plain cast to BYTE would turn 0x100 into 0.
    font.lfItalic = italic ? 1 : 0;
    font.lfUnderline = underline ? 1 : 0;
    font.lfStrikeOut = strikeOut ? 1 : 0;
    font.lfCharSet = static_cast<BYTE>(charSet);
    font.lfOutPrecision = static_cast<BYTE>(outPrecision);
    font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    font.lfQuality = static_cast<BYTE>(quality);
    font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    font.lfFaceName = std::string(faceName);
    return CreateFontIndirect(font);
}

int GetObject(HGDIOBJ font, LOGFONT& out)
{
    return copyLogical<FontObject>(font, out);
}

bool GetTextMetrics(HDC hdc, TEXTMETRIC* metrics)
{
    auto renderer = rendererOf(hdc);
    // On failure the caller's structure is left as it was.
    if (!renderer || !metrics)
        return false;
    *metrics = renderer->metrics();
    return true;
}

bool GetTextExtentPoint32(HDC hdc, std::string_view text, SIZE* size)
{
    // The width depends on the text, but the height is that of the font's line whatever the text
    // holds.
    auto renderer = rendererOf(hdc);
    if (!renderer || !size)
        return false;
    *size = { renderer->advance(text), renderer->metrics().tmHeight };
    return true;
}

UINT SetTextAlign(HDC hdc, UINT align)
{
    auto dc = lookup<DcObject>(hdc);
    // All bits set marks failure because 0 is a real alignment, left and top.
    if (!dc)
        return 0xFFFFFFFF;
    const UINT previous = dc->textAlign;
    dc->textAlign = align;
    return previous;
}

UINT GetTextAlign(HDC hdc)
{
    auto dc = lookup<DcObject>(hdc);
    return dc ? dc->textAlign : 0xFFFFFFFF;
}

} // namespace platform::gdi
