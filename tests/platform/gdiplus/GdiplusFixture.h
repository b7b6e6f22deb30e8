#pragma once

#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/ImageFunctions.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace capsilo::test {

// Runs a command line of the test tools; fails the test when it fails.
void sh(const std::string& commandLine);

// The library started for each test, and a folder for the files it makes.
class GdiplusTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    // Loads a file; null (and a test failure) when it does not load.
    platform::gdiplus::ImagePtr load(const std::string& path) const;

    const TempDir dir_;

private:
    platform::gdiplus::GdiplusToken token_ = 0;
};

// The pixels of the active frame, row by row, through the lock.
std::vector<platform::gdiplus::ARGB> pixelsOf(platform::gdiplus::GpImage* image);

// What ImageMagick reads from a file as 8-bit ARGB, every frame after the other
// (with coalesce: as the frames show on screen).
std::vector<platform::gdiplus::ARGB> magickPixels(const std::string& path, bool coalesce = false);

// Pixels agree when both are fully transparent or all four channels match;
// the message names the first pixel that differs.
::testing::AssertionResult samePixels(const std::vector<platform::gdiplus::ARGB>& actual,
    const std::vector<platform::gdiplus::ARGB>& expected, uint32_t width);

} // namespace capsilo::test
