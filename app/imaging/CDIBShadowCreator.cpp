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
        const bool created = result->Create(static_cast<int32_t>(width), static_cast<int32_t>(height));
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
        ShadowBlur::WriteShadow({ m_Scaled->DIBSectionBitsPtr(), m_Scaled->Width(), m_Scaled->Height() },
            { result->DIBSectionBitsPtr(), result->Width(), result->Height() }, settings);
        line = 50;
        const int64_t paintW = std::min(W, width - px0), paintH = std::min(H, height - py0);
        line = 60;
        m_Scaled->AlphaPaintPicture(result->hDC(), static_cast<int32_t>(px0), static_cast<int32_t>(py0),
            static_cast<int32_t>(std::max<int64_t>(paintW, 0)),
            static_cast<int32_t>(std::max<int64_t>(paintH, 0)), 0, 0, 255);
    });
}
