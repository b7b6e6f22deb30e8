#pragma once

#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <vector>

namespace platform::forms {

// The common controls' image list: pictures of one size, items counted from
// 1, for the ribbon and the lists that show them by number.
class ImageList {
public:
    ImageList(int32_t imageWidth, int32_t imageHeight);

    int32_t ImageWidth() const { return imageWidth_; }
    int32_t ImageHeight() const { return imageHeight_; }
    int32_t Count() const { return static_cast<int32_t>(pictures_.size()); }

    // Whether the picture is one of the list's size.
    bool Fits(const ole::Picture& picture) const;
    // Appends a picture of the list's size; 380 for none or another size, so
    // that an item's number always names the picture that was meant.
    void Add(ole::Picture picture);
    // Item index's picture (its Handle() is what the ribbon's icon store
    // takes); 35600 outside 1 .. Count().
    const ole::Picture& Picture(int32_t index) const;
    void Clear() { pictures_.clear(); }

private:
    int32_t imageWidth_;
    int32_t imageHeight_;
    std::vector<ole::Picture> pictures_;
};

} // namespace platform::forms
