#include "platform/forms/PictureBoxSurface.h"

namespace platform::forms {

// The picture names the image's own bitmap without owning it: the surface
// deletes that bitmap, and a picture kept past the image's end finds no
// bitmap, as for a deleted one.
void PictureBoxSurface::CommitImage()
{
    picture_ = image_ ? std::make_shared<ole::StdPicture>(image_, 0, false) : nullptr;
}

} // namespace platform::forms
