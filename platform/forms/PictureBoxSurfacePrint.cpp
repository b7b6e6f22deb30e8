// Text output of the picture box surface.
#include "platform/forms/PictureBoxSurface.h"

#include "platform/gdi/Gdi.h"

namespace platform::forms {

using namespace platform::gdi;

void PictureBoxSurface::Print(const std::string& text)
{
    // Translated before the device context is touched, so a colour that raises error 5 leaves its
    // mode and text colour unchanged.
    const COLORREF color = translated(foreColor_);
    const int oldMode = SetBkMode(dc_, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc_, color);
    TEXTMETRIC tm {};
    GetTextMetrics(dc_, &tm);
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string line
            = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        TextOut(dc_, toPixelsX(currentX_), toPixelsY(currentY_), line);
        currentX_ = 0;
        currentY_ += fromPixels(tm.tmHeight);
        if (end == std::string::npos)
            break;
        // After a final line feed the start equals the text's length and substr gives an empty
        // line, so "a\n" moves CurrentY down two lines.
        start = end + 1;
    }
    SetTextColor(dc_, oldColor);
    SetBkMode(dc_, oldMode);
}

} // namespace platform::forms
