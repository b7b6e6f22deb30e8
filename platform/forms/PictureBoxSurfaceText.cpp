// Text measuring and the font face and size of the picture box surface.
#include "platform/forms/PictureBoxSurface.h"

#include "platform/core/VbError.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <vector>

namespace platform::forms {

using namespace platform::gdi;

namespace {

// The lines of a text: CR LF, LF and a lone CR each end one.
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

[[noreturn]] void refusedFont()
{
    core::raise(380, {}, "Invalid property value");
}

} // namespace

double PictureBoxSurface::TextWidth(std::string_view text) const
{
    int32_t widest = 0;
    for (std::string_view line : linesOf(text)) {
        SIZE size {};
        if (!GetTextExtentPoint32(dc_, line, &size))
            return 0;
        widest = std::max<int32_t>(widest, size.cx);
    }
    return fromPixels(widest);
}

double PictureBoxSurface::TextHeight(std::string_view text) const
{
    TEXTMETRIC tm {};
    if (!GetTextMetrics(dc_, &tm))
        return 0;
    return fromPixels(static_cast<int32_t>(linesOf(text).size()) * tm.tmHeight);
}

std::string PictureBoxSurface::FontName() const
{
    return font_ ? font_->Name() : ole::StdFont().Name();
}

double PictureBoxSurface::FontSize() const
{
    return font_ ? font_->Size() : ole::StdFont().Size();
}

void PictureBoxSurface::FontName(const std::string& name)
{
    if (name.empty())
        refusedFont();
    ole::Font font = font_ ? font_ : std::make_shared<ole::StdFont>();
    font->Name(name);
    // The old handle may still be selected; the font's listeners may have
    // selected the new one already, which this repeats harmlessly.
    surfaceFont(std::move(font));
}

void PictureBoxSurface::FontSize(double points)
{
    if (!(points > 0 && points <= 2160))
        refusedFont();
    ole::Font font = font_ ? font_ : std::make_shared<ole::StdFont>();
    font->Size(points);
    surfaceFont(std::move(font));
}

} // namespace platform::forms
