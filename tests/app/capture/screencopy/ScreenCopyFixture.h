/*
 * Puts the screen-copy code on a loaded form with a fake desktop behind it, so a test can tell
 * from a copied pixel which screen position it came from. SetUp replaces the desktop backend and
 * the message box handler for each test. The test then lays out monitors, screen pixels and
 * windows through the desktop pointer, passes pictures() and state to the copy, and reads the
 * result and the recorded messages.
 */
#pragma once

// The capture buffer, the desktop-copy box and FrmPics' DCPic on one form,
// an in-memory desktop whose screen shows a pattern, and a recorder of the
// message boxes the copies show.
#include "app/capture/CapturePictures.h"
#include "app/capture/CaptureState.h"
#include "platform/desktop/FakeDesktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/GuiTest.h"

#include <string>
#include <vector>

namespace capsilo::test {

class CaptureBoxes : public platform::forms::Form {
public:
    CaptureBoxes()
        : Form("CaptureBoxes")
    {
    }
    // These stay null until createControls has run; they only refer to boxes that the form adds.
    platform::forms::PictureBox* CapturedPic = nullptr;
    platform::forms::PictureBox* tmpPicBox = nullptr;
    platform::forms::PictureBox* DCPic = nullptr;

protected:
    void createControls() override
    {
        using namespace platform::forms;
        tmpPicBox = &add<PictureBox>("tmpPicBox");
        tmpPicBox->Visible(false);
        CapturedPic = &add<PictureBox>("CapturedPic");
        CapturedPic->Visible(false);
        CapturedPic->BorderStyle(0);
        CapturedPic->Appearance(0);
        CapturedPic->AutoSize(true);
        DCPic = &add<PictureBox>("DCPic");
        DCPic->BorderStyle(0);
        DCPic->AutoRedraw(true);
    }
};

// 0x00RRGGBB of the screen at (x, y): no two pixels of the screen alike,
// and never the key colour.
constexpr uint32_t screenPixel(int x, int y)
{
    // Twelve bits of x lie below eleven bits of y, so values are unique up to 4096 by 2048. Pixel
    // (150, 120) gives 0x078096. Bit 23 stays clear, while the key colour 0xFF00FF has it set.
    return static_cast<uint32_t>(x & 0xFFF) | (static_cast<uint32_t>(y & 0x7FF) << 12);
}

// The picture's pixels, 0x00RRGGBB, top row first.
inline std::vector<uint32_t> pixelsOfPicture(const platform::ole::Picture& picture)
{
    std::vector<uint32_t> pixels
        = readBitmap(picture->Handle(), picture->pixelWidth(), picture->pixelHeight());
    // The top byte carries no colour, so it is cleared before tests compare whole values.
    for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

class ScreenCopyTest : public LoadedFormTest<CaptureBoxes> {
protected:
    void SetUp() override
    {
        LoadedFormTest::SetUp();
        auto fake = std::make_unique<platform::desktop::FakeDesktop>();
        // The raw pointer is taken before the move because the backend then owns the fake.
        desktop = fake.get();
        platform::desktop::setBackend(std::move(fake));
        previousBox_
            = platform::ui::setMsgBoxHandler([this](const std::string& prompt, int, const std::string&) {
                  messages.push_back(prompt);
                  return platform::ui::vbOK;
              });
    }
    void TearDown() override
    {
        // The handler captures this, so it must be gone before the fixture is destroyed.
        platform::ui::setMsgBoxHandler(previousBox_);
        LoadedFormTest::TearDown();
    }

    // One primary monitor of the size; the screen shows screenPixel.
    void useScreen(int width, int height)
    {
        desktop->setMonitors({ platform::desktop::Monitor {
            "primary", { 0, 0, width, height }, { 0, 0, width, height }, true } });
        patternScreen(width, height);
    }
    void patternScreen(int width, int height)
    {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(screenPixel(x, y));
        desktop->setScreenPixels(width, height, std::move(pixels));
    }

    platform::desktop::Hwnd addWindow(const std::string& className, const std::string& title,
        platform::desktop::RECT rect, bool bordered = true, uint32_t thread = 1)
    {
        platform::desktop::FakeDesktop::Window w;
        w.facts.className = className;
        w.facts.title = title;
        // Frame and client are equal here even for a bordered window; a test that needs them to
        // differ fills in its own Window.
        w.facts.rect = w.facts.client = rect;
        w.facts.visible = true;
        w.facts.bordered = bordered;
        w.facts.thread = thread;
        return desktop->addWindow(w);
    }

    // Overlay is not set here; a FrozenRegion test has to add it.
    CapturePictures pictures() { return { form.CapturedPic, form.tmpPicBox, form.DCPic }; }

    platform::desktop::FakeDesktop* desktop = nullptr;
    CaptureState state;
    std::vector<std::string> messages;

private:
    platform::ui::MsgBoxHandler previousBox_;
};

} // namespace capsilo::test
