/*
 * Checks how animated and single images report their frames. The input files are made with
 * ImageMagick, loaded through the fixture, and then asked for frame counts, dimensions and delays
 * or switched from frame to frame. An animated GIF counts its frames in time, a PNG has a single
 * page, and asking either for the other dimension is refused. The active frame is state of the
 * image object, so the pixels read depend on the last successful selection.
 */
#include "tests/platform/gdiplus/GdiplusFixture.h"

#include <cstring>

using namespace platform::gdiplus;

namespace capsilo::test {

namespace {

// Five frames on a 20 x 16 canvas: a red background (kept), a blue box that
// is cleared to transparent afterwards, a green box whose disposal restores the
// canvas before it, a yellow box, and a wholly transparent box that changes nothing.
constexpr const char* kMakeAnimation = "convert +dither -colors 8 -delay 7 -dispose none -size 20x16 xc:red "
                                       "-dispose background -page +3+4 -size 8x6 xc:blue "
                                       "-dispose previous -page +10+8 -size 6x5 xc:lime "
                                       "-dispose none -delay 150 -page +1+1 -size 5x5 xc:yellow "
                                       "-page +6+2 -size 4x4 xc:none ";

class ImageFrames : public GdiplusTest { };

TEST_F(ImageFrames, GifFramesComposeAsTheirDisposalSays)
{
    sh(kMakeAnimation + file("anim.gif"));
    const ImagePtr image = load(file("anim.gif"));
    ASSERT_TRUE(image);
    uint32_t count = 0;
    ASSERT_EQ(GdipImageGetFrameCount(image.get(), &FrameDimensionTime, &count), Ok);
    ASSERT_EQ(count, 5u);
    EXPECT_EQ(GdipImageGetFrameCount(image.get(), &FrameDimensionPage, &count), InvalidParameter);

    // Coalesced, each frame covers the full canvas of 320 pixels, so five give 1600, and frame(2)
    // is the range from 640 up to 960.
    const std::vector<ARGB> all = magickPixels(file("anim.gif"), true);
    const size_t frameSize = 20 * 16;
    ASSERT_EQ(all.size(), 5 * frameSize);
    auto frame = [&](size_t i) {
        return std::vector<ARGB>(all.begin() + i * frameSize, all.begin() + (i + 1) * frameSize);
    };
    EXPECT_TRUE(samePixels(pixelsOf(image.get()), frame(0), 20)) << "a new image shows its first frame";
    // The order runs forward, goes back from 4 to 2 and to 0, then jumps to 3 over two frames. A
    // frame builds on those before it, so it must come out the same by whichever route it is
    // reached.
    for (uint32_t i : { 1, 2, 3, 4, 2, 0, 3 }) {
        ASSERT_EQ(GdipImageSelectActiveFrame(image.get(), &FrameDimensionTime, i), Ok);
        EXPECT_TRUE(samePixels(pixelsOf(image.get()), frame(i), 20)) << "frame " << i;
    }
    EXPECT_EQ(GdipImageSelectActiveFrame(image.get(), &FrameDimensionTime, 5), InvalidParameter);

    GpImage* clone = nullptr;
    ASSERT_EQ(GdipCloneImage(image.get(), &clone), Ok);
    const ImagePtr cloneOwner(clone);
    ASSERT_EQ(GdipImageSelectActiveFrame(clone, &FrameDimensionTime, 4), Ok);
    EXPECT_TRUE(samePixels(pixelsOf(clone), frame(4), 20));
    // The loop ended on frame 3 and the request for index 5 was refused, so the original is still
    // expected to show frame 3.
    EXPECT_TRUE(samePixels(pixelsOf(image.get()), frame(3), 20)) << "the clone's frame is its own";
}

TEST_F(ImageFrames, OtherImagesHaveOnePage)
{
    sh("convert -size 4x3 xc:red " + file("p.png"));
    const ImagePtr image = load(file("p.png"));
    ASSERT_TRUE(image);
    uint32_t count = 0;
    EXPECT_EQ(GdipImageGetFrameCount(image.get(), &FrameDimensionTime, &count), InvalidParameter);
    EXPECT_EQ(GdipImageGetFrameCount(image.get(), &FrameDimensionPage, &count), Ok);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(GdipImageSelectActiveFrame(image.get(), &FrameDimensionPage, 0), Ok);
    // With one page, 0 is the only valid index.
    EXPECT_EQ(GdipImageSelectActiveFrame(image.get(), &FrameDimensionPage, 1), InvalidParameter);
}

TEST_F(ImageFrames, FrameDelaysAsOnePropertyItem)
{
    // 65535 is the largest delay that the 16-bit field of a GIF holds; taken as a signed 16-bit
    // value it would come out as -1.
    sh("convert -size 6x4 -delay 10 xc:red -delay 20 xc:blue -delay 65535 xc:lime " + file("d.gif"));
    sh("convert -size 6x4 xc:red " + file("p.png"));
    const ImagePtr gif = load(file("d.gif"));
    const ImagePtr png = load(file("p.png"));
    ASSERT_TRUE(gif && png);

    uint32_t size = 0;
    ASSERT_EQ(GdipGetPropertyItemSize(gif.get(), PropertyTagFrameDelay, &size), Ok);
    EXPECT_EQ(size, 16u + 3 * 4) << "the item, then one 32-bit value per frame";
    std::vector<uint8_t> buffer(size);
    auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
    // The item's 16 bytes and the 12 of its values make 28; a buffer one byte short is refused.
    EXPECT_EQ(GdipGetPropertyItem(gif.get(), PropertyTagFrameDelay, size - 1, item), InvalidParameter);
    ASSERT_EQ(GdipGetPropertyItem(gif.get(), PropertyTagFrameDelay, size, item), Ok);
    EXPECT_EQ(item->id, PropertyTagFrameDelay);
    // The length counts just the value, 3 x 4 bytes, without the item in front of it.
    EXPECT_EQ(item->length, 12u);
    EXPECT_EQ(item->type, PropertyTagTypeLong);
    ASSERT_EQ(propertyValue(*item), buffer.data() + 16) << "the value right behind the item";
    int32_t delays[3];
    std::memcpy(delays, propertyValue(*item), sizeof delays);
    EXPECT_EQ(std::vector<int32_t>(delays, delays + 3), (std::vector<int32_t> { 10, 20, 65535 }))
        << "hundredths, as stored";

    EXPECT_EQ(GdipGetPropertyItemSize(gif.get(), 0x5101, &size), PropertyNotFound) << "another id";
    EXPECT_EQ(GdipGetPropertyItemSize(png.get(), PropertyTagFrameDelay, &size), PropertyNotFound)
        << "no frames in time";
    EXPECT_EQ(GdipGetPropertyItem(png.get(), PropertyTagFrameDelay, 64, item), PropertyNotFound);

    for (const auto& [image, dimension] :
        { std::pair { gif.get(), FrameDimensionTime }, std::pair { png.get(), FrameDimensionPage } }) {
        uint32_t count = 0;
        ASSERT_EQ(GdipImageGetFrameDimensionsCount(image, &count), Ok);
        ASSERT_EQ(count, 1u);
        platform::core::Guid listed {};
        ASSERT_EQ(GdipImageGetFrameDimensionsList(image, &listed, count), Ok);
        EXPECT_EQ(listed, dimension);
        // The image has one dimension and listed has room for one GUID, so a request for 2 is
        // refused.
        EXPECT_EQ(GdipImageGetFrameDimensionsList(image, &listed, 2), InvalidParameter);
    }
}

} // namespace

} // namespace capsilo::test
