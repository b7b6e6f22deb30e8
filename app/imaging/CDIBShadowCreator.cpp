#include "app/imaging/CDIBShadowCreator.h"

#include "app/imaging/ShadowBlur.h"
#include "platform/core/VbError.h"
#include "platform/gdi/Gdi.h"
#include "platform/ole/OleColor.h"

#include <algorithm>
#include <cstdlib>
#include <new>

using platform::core::VbError;

namespace {

// The class re-raise form of the error chain: the failing step's number goes
// after "Line: ".
template <class Body> void numbered(const char* procedure, Body&& body)
{
    int line = 0;
    try {
        body(line);
    } catch (const VbError& e) {
        throw VbError(e.number(), std::string("Modul: clsShadowCreate\nProz:") + procedure,
            e.description() + "\nLine: " + std::to_string(line));
    } catch (const std::bad_alloc&) {
        throw VbError(platform::core::vbErrOutOfMemory,
            std::string("Modul: clsShadowCreate\nProz:") + procedure,
            platform::core::standardDescription(platform::core::vbErrOutOfMemory)
                + "\nLine: " + std::to_string(line));
    }
}

uint32_t translated(int32_t oleColor)
{
    platform::ole::COLORREF rgb = 0;
    if (platform::ole::OleTranslateColor(static_cast<uint32_t>(oleColor), &rgb) != platform::ole::S_OK)
        platform::core::raise(platform::core::vbErrInvalidCall);
    return rgb;
}

} // namespace

int32_t CDIBShadowCreator::TransparentColor() const
{
    int32_t color = m_TransparentColor;
    numbered("Property TransparentColor ", [&](int& line) {
        line = 10;
        if (color != -1)
            return;
        line = 20;
        color = m_Source ? static_cast<int32_t>(platform::gdi::GetPixel(m_Source->hDC(), 0, 0)) : 0xFFFFFF;
    });
    return color;
}

void CDIBShadowCreator::TransparentColor(int32_t value)
{
    m_TransparentColor = value;
    CreateScaledSource();
}

void CDIBShadowCreator::DibSource(Section source)
{
    m_Source = std::move(source);
    CreateScaledSource();
}

void CDIBShadowCreator::SourceScale(int32_t value)
{
    if (value < 1)
        throw VbError(platform::core::vbErrInvalidCall, "Scale must be greater than 0");
    m_SourceScale = value;
    CreateScaledSource();
}

void CDIBShadowCreator::CreateScaledSource()
{
    numbered("CreateScaledSource ", [&](int& line) {
        line = 10;
        if (!m_Source)
            return;
        line = 20;
        const uint32_t key = m_TransparentColor == -1 ? platform::gdi::GetPixel(m_Source->hDC(), 0, 0)
                                                      : translated(m_TransparentColor);
        m_ScaledKeyedOnly = false;
        if (m_SourceScale == 1 && m_Source->DIBSectionBitsPtr()) {
            keyOnce(key, line);
            return;
        }
        line = 30;
        const Section copy = m_Source->Clone();
        line = 40;
        copy->SetColourTransparent(key, 255, true);
        line = 50;
        Section scaled = copy->AlphaResample(m_Source->Width() / m_SourceScale);
        line = 60;
        scaled->PreMultiplyAlpha();
        m_Scaled = std::move(scaled);
    });
}

void CDIBShadowCreator::CreateShadow()
{
    numbered("ShadowCreate ", [&](int& line) {
        line = 10;
        if (!m_Scaled || !m_Scaled->DIBSectionBitsPtr())
            platform::core::raise(platform::core::vbErrObjectNotSet);
        const int64_t W = m_Scaled->Width(), H = m_Scaled->Height();
        const int64_t M = m_MatrixSize, ox = m_offsetX, oy = m_offsetY;
        int64_t width = W, height = H, px0 = 0, py0 = 0;
        if (m_ResizeToHoldShadow) {
            width = W + std::abs(ox) + 2 * (M + 1);
            height = H + std::abs(oy) + 2 * (M + 1);
            px0 = ox < 0 ? -ox : 0;
            py0 = oy < 0 ? -oy : 0;
        }
        line = 20;
        if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX)
            platform::core::raise(platform::core::vbErrInvalidCall);
        auto result = std::make_shared<cAlphaDIBSection>();
        // The shadow writes every pixel, unless an opacity out of range
        // stops it part way, which leaves the rest clear.
        const bool inRange = m_Opacity >= 0 && m_Opacity <= 255;
        const auto w32 = static_cast<int32_t>(width), h32 = static_cast<int32_t>(height);
        const bool created = inRange ? result->CreateUncleared(w32, h32) : result->Create(w32, h32);
        m_Result = result;
        if (!created)
            platform::core::raise(platform::core::vbErrOutOfMemory);
        line = 30;
        const uint32_t rgb = translated(m_ShadowColor);
        line = 40;
        ShadowBlur::Settings settings;
        settings.matrixSize = m_MatrixSize;
        settings.offsetX = m_offsetX;
        settings.offsetY = m_offsetY;
        settings.opacity = m_Opacity;
        settings.red = static_cast<uint8_t>(rgb);
        settings.green = static_cast<uint8_t>(rgb >> 8);
        settings.blue = static_cast<uint8_t>(rgb >> 16);
        const ShadowBlur::Pixels scaled { m_Scaled->DIBSectionBitsPtr(), m_Scaled->Width(),
            m_Scaled->Height() };
        const ShadowBlur::Pixels target { result->DIBSectionBitsPtr(), result->Width(), result->Height() };
        const auto paintW = static_cast<int32_t>(std::max<int64_t>(std::min(W, width - px0), 0));
        const auto paintH = static_cast<int32_t>(std::max<int64_t>(std::min(H, height - py0), 0));
        // A source keyed only lies over the shadow as a copy of its opaque
        // pixels, written in the same pass; an opacity out of range keeps the
        // order in which its overflow leaves the result.
        if (m_ScaledKeyedOnly && inRange) {
            ShadowBlur::WriteShadow(scaled, target, settings,
                { &scaled, static_cast<int32_t>(px0), static_cast<int32_t>(py0), paintW, paintH });
            return;
        }
        ShadowBlur::WriteShadow(scaled, target, settings);
        line = 60;
        if (m_ScaledKeyedOnly) {
            putOpaquePixels(*result, static_cast<int32_t>(px0), static_cast<int32_t>(py0), paintW, paintH);
            return;
        }
        m_Scaled->AlphaPaintPicture(
            result->hDC(), static_cast<int32_t>(px0), static_cast<int32_t>(py0), paintW, paintH, 0, 0, 255);
    });
}

// Keying with every other pixel made opaque leaves the colours as they are
// (alpha 255 scales nothing), and the resampling to the same width and the
// premultiplying then scale by 255 or by 0 again: one pass over the source
// gives the same pixels.
void CDIBShadowCreator::keyOnce(uint32_t key, int& line)
{
    line = 30;
    const int32_t W = m_Source->Width(), H = m_Source->Height();
    auto keyed = std::make_shared<cAlphaDIBSection>();
    const uint8_t* from = m_Source->DIBSectionBitsPtr();
    if (keyed->CreateUncleared(W, H)) {
        cAlphaDIBSection::KeyOpaque(
            from, keyed->DIBSectionBitsPtr(), static_cast<size_t>(W) * static_cast<size_t>(H), key);
        m_ScaledKeyedOnly = true;
    }
    line = 60;
    m_Scaled = std::move(keyed);
}

// Blending a pixel of alpha 255 gives that pixel and one of alpha 0 (all
// zero) leaves the target: for a source keyed only, the blend is a copy of
// its opaque pixels. Rows are stored bottom row first in both.
void CDIBShadowCreator::putOpaquePixels(
    cAlphaDIBSection& target, int32_t left, int32_t top, int32_t width, int32_t height) const
{
    const uint8_t* from = m_Scaled->DIBSectionBitsPtr();
    uint8_t* to = target.DIBSectionBitsPtr();
    const size_t fromRow = static_cast<size_t>(m_Scaled->Width()) * 4;
    const size_t toRow = static_cast<size_t>(target.Width()) * 4;
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* s = reinterpret_cast<const uint32_t*>(
            from + static_cast<size_t>(m_Scaled->Height() - 1 - y) * fromRow);
        uint32_t* d = reinterpret_cast<uint32_t*>(to
            + static_cast<size_t>(target.Height() - 1 - (top + y)) * toRow + static_cast<size_t>(left) * 4);
        for (int32_t x = 0; x < width; ++x)
            if (s[x] >> 24)
                d[x] = s[x];
    }
}
