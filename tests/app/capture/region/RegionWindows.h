#pragma once

// What the tests of the freehand and polygon sources share: the overlay and
// its companions as the program holds them, the buffer made ready as the
// capture run makes it, and the even-odd model of an outline.
#include "app/capture/CaptureRun.h"
#include "app/capture/FrmKoordinaten.h"
#include "app/capture/FrmLupe.h"
#include "app/capture/FrmRegion.h"
#include "app/capture/SelectionWindows.h"
#include "app/imaging/KeyColor.h"
#include "platform/forms/PictureBox.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace capsilo::test {

struct RegionWindows {
    RegionWindows(CaptureState& state, CapturePictures& pictures, const clsMakro& makro)
        : lupe(state, pictures)
        , region(state, pictures, makro, lupe, koordinaten)
    {
    }
    FrmLupe lupe;
    FrmKoordinaten koordinaten;
    FrmRegion region;
    // The rectangle overlay is never reached from these sources.
    alignas(std::max_align_t) unsigned char noFullScreen[1] {};
    SelectionWindows windows { reinterpret_cast<FrmFullScreen&>(noFullScreen), region, lupe, koordinaten };
};

// The buffer as the capture run leaves it before it calls a source.
inline void prepareBuffer(platform::forms::PictureBox& buffer, CaptureRun& run)
{
    buffer.AutoRedraw(true);
    buffer.Picture(nullptr);
    run.State.CaptureOK = 0;
    buffer.BackColor(KeyColor);
    buffer.Width(15);
    buffer.Height(15);
}

// Whether the point (pixels) lies inside the outline by the even-odd rule,
// and how far it lies from the nearest edge.
struct Inside {
    bool odd = false;
    double distance = 1e9;
};
inline Inside insideOutline(const std::vector<platform::desktop::POINT>& corners, double x, double y)
{
    Inside in;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const platform::desktop::POINT a = corners[i], b = corners[(i + 1) % corners.size()];
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / double(b.y - a.y))
            in.odd = !in.odd;
        const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        const double t = length2 == 0 ? 0 : std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0, 1.0);
        in.distance = std::min(in.distance, std::hypot(x - a.x - t * dx, y - a.y - t * dy));
    }
    return in;
}

// The outline's bounding box, pixels, right and bottom inclusive.
struct Box {
    int left, top, right, bottom;
};
inline Box boundingBox(const std::vector<platform::desktop::POINT>& corners)
{
    Box box { corners.front().x, corners.front().y, corners.front().x, corners.front().y };
    for (const platform::desktop::POINT& p : corners) {
        box.left = std::min<int>(box.left, p.x), box.top = std::min<int>(box.top, p.y);
        box.right = std::max<int>(box.right, p.x), box.bottom = std::max<int>(box.bottom, p.y);
    }
    return box;
}

} // namespace capsilo::test
