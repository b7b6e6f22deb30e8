/*
 * Keeps pictures in a vector that only Add fills, after Fits has checked them, so each stored one
 * is present and of the list's size.
 */
#include "platform/forms/ImageList.h"

#include "platform/core/VbError.h"

namespace platform::forms {

ImageList::ImageList(int32_t imageWidth, int32_t imageHeight)
    : imageWidth_(imageWidth)
    , imageHeight_(imageHeight)
{
}

bool ImageList::Fits(const ole::Picture& picture) const
{
    // hasPicture comes first, so a null picture is not asked for its size.
    return ole::hasPicture(picture) && picture->pixelWidth() == imageWidth_
        && picture->pixelHeight() == imageHeight_;
}

void ImageList::Add(ole::Picture picture)
{
    if (!Fits(picture))
        core::raise(380, "ImageList");
    pictures_.push_back(std::move(picture));
}

const ole::Picture& ImageList::Picture(int32_t index) const
{
    if (index < 1 || index > Count())
        core::raise(35600, "ImageList", "Index out of bounds");
    // The reference may not be kept across a later Add or Clear.
    return pictures_[static_cast<size_t>(index - 1)];
}

} // namespace platform::forms
