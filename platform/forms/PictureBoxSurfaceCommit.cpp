#include "platform/forms/PictureBoxSurface.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/internal/BitmapObject.h"
#include "platform/gdi/internal/HandleTable.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform::forms {

using namespace platform::gdi;

namespace {

// A persistent image in memory of its own, which a box whose picture is its
// image can lengthen in place: the memory is reallocated, not copied row by
// row, and only the new rows are painted.
class GrowingImage : public BitmapObject {
public:
    GrowingImage(const PixelLayout& layout, std::uint8_t* memory)
        : BitmapObject(layout, memory)
        , memory_(memory)
    {
    }
    ~GrowingImage() override { std::free(memory_); }
    GrowingImage(const GrowingImage&) = delete;
    GrowingImage& operator=(const GrowingImage&) = delete;

    // Hands the memory over; the object must go before anything reads it.
    std::uint8_t* release() { return std::exchange(memory_, nullptr); }

private:
    std::uint8_t* memory_;
};

HBITMAP adopt(const PixelLayout& layout, std::uint8_t* memory)
{
    return static_cast<HBITMAP>(HandleTable::instance().add(std::make_shared<GrowingImage>(layout, memory)));
}

} // namespace

// The picture names the image's own bitmap without owning it: the surface
// deletes that bitmap, and a picture kept past the image's end finds no
// bitmap, as for a deleted one.
void PictureBoxSurface::CommitImage()
{
    if (!image_) {
        picture_ = nullptr;
        return;
    }
    const auto current = lookup<BitmapObject>(image_);
    if (current && !dynamic_cast<const GrowingImage*>(current.get()) && current->bpp() == 32
        && current->layout().topDown) {
        // Once, into memory of its own, so that later growth need not copy.
        const PixelLayout& layout = current->layout();
        auto* memory = static_cast<std::uint8_t*>(std::malloc(layout.imageBytes()));
        if (memory) {
            std::memcpy(memory, current->bits(), layout.imageBytes());
            const HBITMAP own = adopt(layout, memory);
            SelectObject(dc_, own);
            DeleteObject(image_);
            image_ = own;
        }
    }
    picture_ = std::make_shared<ole::StdPicture>(image_, 0, false);
}

bool PictureBoxSurface::growInPlace(int32_t w, int32_t h)
{
    if (!image_ || !picture_ || picture_->Handle() != image_ || w != imageWidth_ || h <= imageHeight_)
        return false;
    const auto current = lookup<GrowingImage>(image_);
    const std::optional<PixelLayout> layout = PixelLayout::make(w, h, 32, 2);
    if (!current || !layout || layout->stride != current->layout().stride)
        return false;
    SelectObject(dc_, initialBitmap_);
    std::uint8_t* memory = current->release();
    auto* grown = static_cast<std::uint8_t*>(std::realloc(memory, layout->imageBytes()));
    DeleteObject(image_);
    const int32_t oldHeight = imageHeight_;
    if (!grown) {
        // The old memory stays as it was.
        image_ = adopt(current->layout(), memory);
        SelectObject(dc_, image_);
        CommitImage();
        return false;
    }
    image_ = adopt(*layout, grown);
    SelectObject(dc_, image_);
    imageHeight_ = h;
    fillArea({ 0, oldHeight, w, h });
    CommitImage();
    return true;
}

} // namespace platform::forms
