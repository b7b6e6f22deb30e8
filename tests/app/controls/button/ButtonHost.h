#pragma once

// A form that hosts buttons on magenta, for tests that look at what a
// button shows and what it raises.
#include "app/controls/button/Button.h"
#include "platform/forms/Form.h"
#include "platform/gdi/Gdi.h"
#include "platform/ole/StdPicture.h"
#include "tests/support/GdiPictures.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace buttontest {

constexpr uint32_t kMagenta = 0xFF00FF;

class ButtonHost : public platform::forms::Form {
public:
    explicit ButtonHost(int buttons = 1)
        : Form("ButtonHost")
        , count_(buttons)
    {
        BackColor(kMagenta);
    }
    std::vector<Button*> buttons;
    // When set before loading, the first button is restored from it.
    std::optional<platform::forms::PropertyBag> stored;

protected:
    void createControls() override
    {
        for (int i = 0; i < count_; ++i) {
            const std::string name = "Button" + std::to_string(i + 1);
            buttons.push_back(i == 0 && stored ? &add<Button>(name, *stored) : &add<Button>(name));
        }
    }

private:
    int count_;
};

// Places the button at (x, y) with the size in pixels (the host's scale is
// twips).
inline void place(Button& b, int x, int y, int w, int h)
{
    b.Move(x * 15.0, y * 15.0, w * 15.0, h * 15.0);
}

// The colour of a face pixel as the persistent image holds it.
inline uint32_t facePixel(const Button& b, int x, int y)
{
    return platform::gdi::GetPixel(b.hDC(), x, y);
}

// A picture of w x h pixels whose colours (0xRRGGBB) a function gives.
inline platform::ole::Picture solidPicture(int w, int h, std::function<uint32_t(int, int)> rgbAt)
{
    platform::ole::PICTDESC desc;
    desc.hbitmap = capsilo::test::makeBitmap(w, h, [&](int x, int y) { return 0xFF000000u | rgbAt(x, y); });
    return platform::ole::OleCreatePictureIndirect(desc, true);
}

} // namespace buttontest
