#pragma once

#include "app/imaging/cAlphaDIBSection.h"

#include <cstdint>
#include <memory>

// Puts a picture over a soft, coloured drop shadow. The caller sets DibSource
// and TransparentColor (the key first prepares the source once, not twice),
// then the other settings, calls CreateShadow and paints DibResult. Failures
// are raised as "Modul: clsShadowCreate" errors.
class CDIBShadowCreator {
public:
    using Section = std::shared_ptr<cAlphaDIBSection>;

    bool ResizeToHoldShadow() const { return m_ResizeToHoldShadow; }
    void ResizeToHoldShadow(bool value) { m_ResizeToHoldShadow = value; }
    // -1 reads as the colour of DibSource's top-left pixel (&HFFFFFF without a
    // source). Setting it prepares the source again.
    int32_t TransparentColor() const;
    void TransparentColor(int32_t value);
    int32_t ShadowColor() const { return m_ShadowColor; }
    void ShadowColor(int32_t value) { m_ShadowColor = value; }
    int32_t MatrixSize() const { return m_MatrixSize; }
    void MatrixSize(int32_t value) { m_MatrixSize = value; }
    int32_t offsetX() const { return m_offsetX; }
    void offsetX(int32_t value) { m_offsetX = value; }
    int32_t offsetY() const { return m_offsetY; }
    void offsetY(int32_t value) { m_offsetY = value; }
    int32_t Opacity() const { return m_Opacity; }
    void Opacity(int32_t value) { m_Opacity = value; }
    // The keyed, resampled and premultiplied copy of the source; null before a
    // source is set.
    Section ScaledSourceDib() const { return m_Scaled; }
    // Keeps a reference to the picture (never changed) and prepares it.
    void DibSource(Section source);
    // The result of the last CreateShadow; null before.
    Section DibResult() const { return m_Result; }
    int32_t SourceScale() const { return m_SourceScale; }
    // A value below 1 raises error 5 and changes nothing.
    void SourceScale(int32_t value);
    void CreateShadow();

private:
    void CreateScaledSource();
    void keyOnce(uint32_t key, int& line);
    void putOpaquePixels(
        cAlphaDIBSection& target, int32_t left, int32_t top, int32_t width, int32_t height) const;

    Section m_Source;
    Section m_Scaled;
    Section m_Result;
    int32_t m_MatrixSize = 3;
    int32_t m_offsetX = 4;
    int32_t m_offsetY = -4;
    int32_t m_ShadowColor = 0x808080;
    int32_t m_TransparentColor = -1;
    int32_t m_SourceScale = 1;
    int32_t m_Opacity = 128;
    bool m_ResizeToHoldShadow = true;
    // The prepared source holds only clear (all 0) and opaque pixels.
    bool m_ScaledKeyedOnly = false;
};
