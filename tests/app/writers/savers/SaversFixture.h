#pragma once

#include "app/profiles/MakroState.h"
#include "app/writers/WritersState.h"
#include "platform/core/VbError.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace savers_test {

// The main window's capture buffer as the tests fill it.
class TestCaptureBuffer : public CaptureBuffer {
public:
    platform::ole::Picture CapturedPicture() const override { return picture; }
    platform::ole::Picture picture;
};

// A message box the savers showed.
struct Shown {
    std::string prompt;
    int style = 0;
    std::string title;
};

// GDI+ running, the program's language files, a fresh folder, the profile
// store's and the writers' state, and a recorder of message boxes that
// answers as told.
class SaversTest : public ::testing::Test {
protected:
    SaversTest();
    void SetUp() override;
    void TearDown() override;

    std::string file(const std::string& name) const { return (dir / name).string(); }
    std::vector<std::string> files() const { return capsilo::test::namesIn(dir.path()); }
    void stopGdiplus();

    capsilo::test::TempDir dir;
    MakroState makros;
    TestCaptureBuffer capture;
    WritersState state;
    std::vector<Shown> shown;
    int answer = platform::ui::vbYes;

private:
    platform::gdiplus::GdiplusToken token_ = 0;
    platform::ui::MsgBoxHandler savedHandler_;
    std::string savedFolder_;
};

// A 32-bit picture that owns its bitmap, every pixel coloured by colour(x, y)
// (0x00RRGGBB).
platform::ole::Picture makePicture(int width, int height, const std::function<uint32_t(int, int)>& colour);
// A picture of colours that differ from pixel to pixel, and of noise that no
// coder packs small.
uint32_t pattern(int x, int y);
uint32_t noise(int x, int y);
// The pixels that picture shows, as opaque ARGB.
std::vector<uint32_t> expectedPixels(int width, int height, const std::function<uint32_t(int, int)>& colour);

// The error a call raised, if any.
std::optional<platform::core::VbError> raisedBy(const std::function<void()>& call);

} // namespace savers_test
