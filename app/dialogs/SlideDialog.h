#pragma once

#include <cstdint>
#include <functional>

// The presentation output's slide dialog FrmFolie, shown modeless over the
// slide numbers 1 to SlideCount, the first selected. Its choose button sets
// PowerPointSlide to the chosen number (an empty choice leaves it); its
// new-slide button calls AddSlide(SlideCount + 1) and takes that number.
// Either ends the wait with a choice; any other close ends it without one.
class SlideDialog {
public:
    virtual ~SlideDialog() = default;
    virtual void Show(int32_t SlideCount, int16_t& PowerPointSlide, std::function<void(int32_t)> AddSlide)
        = 0;
    // True while the dialog waits for its answer.
    virtual bool SlideSelection() const = 0;
    // Whether the last wait ended with a slide to paste on.
    virtual bool Chosen() const = 0;
};
