/*
 * Saves, draws and loads the pixels of a store through GDI+. Each of the three jobs first gets a
 * token from CallToken, then builds its GDI+ objects. Saving and drawing wrap the store's own
 * memory without copying it, so the store must outlive the wrapper. These objects are declared
 * after the token, and C++ destroys locals in reverse order, so they are released before GDI+ can
 * shut down; keep that order.
 */
#include "picta/image/cGDIPlus.h"

#include "picta/image/c32bppDIB.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/GraphicsFunctions.h"
#include "platform/gdiplus/ImageEncoders.h"
#include "platform/gdiplus/ImageFunctions.h"

#include <cstring>

namespace picta {

namespace gp = platform::gdiplus;

namespace {

// A start of GDI+ for one call when the caller lent no token.
class CallToken {
public:
    // A lent token is taken as it is and skips the presence test too. With presenceTest set,
    // absent GDI+ leaves the token 0, and the caller sees the failure through operator bool.
    CallToken(uint32_t lent, bool presenceTest)
        : token_(lent)
    {
        if (token_ || (presenceTest && !cGDIPlus::gdiplusPresent()))
            return;
        gp::GdiplusStartupInput input;
        if (gp::GdiplusStartup(&token_, &input) == gp::Ok)
            own_ = true;
        else
            token_ = 0;
    }
    ~CallToken()
    {
        // A lent token stays running, since its lender may still hold GDI+ objects; a session
        // started here ends here.
        if (own_)
            gp::GdiplusShutdown(token_);
    }
    CallToken(const CallToken&) = delete;
    CallToken& operator=(const CallToken&) = delete;
    explicit operator bool() const { return token_ != 0; }

private:
    uint32_t token_ = 0;
    bool own_ = false;
};

// The store as a GDI+ bitmap over its own memory: upside down until flipped,
// or, read from its last row up, the right way up.
gp::ImagePtr wrapStore(const c32bppDIB& store, bool upright = false)
{
    gp::GpBitmap* bitmap = nullptr;
    const int32_t stride = store.scanWidth();
    // Upright starts at the last row and steps back with a negative stride: 3 rows of 8 bytes
    // begin at byte 16, then 8, then 0. The product is taken in size_t so a large picture can't
    // overflow 32 bits.
    uint8_t* first
        = upright ? store.BitsPointer() + size_t(store.Height() - 1) * size_t(stride) : store.BitsPointer();
    if (gp::GdipCreateBitmapFromScan0(store.Width(), store.Height(), upright ? -stride : stride,
            gp::PixelFormat32bppPARGB, first, &bitmap)
        != gp::Ok)
        return nullptr;
    return gp::ImagePtr(bitmap);
}

// 1-based index of the encoder of that MIME type, its class id in clsid; -1 when none.
int32_t FindEncoderClsid(const std::u16string& mime, platform::core::Guid& clsid)
{
    uint32_t count = 0, size = 0;
    if (gp::GdipGetImageEncodersSize(&count, &size) != gp::Ok || size == 0)
        return -1;
    // size counts bytes, so it is rounded up to whole records: with a 100-byte record, 250 bytes
    // give 3 records.
    std::vector<gp::ImageCodecInfo> records(size / sizeof(gp::ImageCodecInfo) + 1);
    if (gp::GdipGetImageEncoders(count, size, records.data()) != gp::Ok)
        return -1;
    const auto lower = [](std::u16string s) {
        for (char16_t& c : s)
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c - u'A' + u'a');
        return s;
    };
    for (uint32_t i = 0; i < count; ++i) {
        if (records[i].MimeType && lower(records[i].MimeType) == lower(mime)) {
            clsid = records[i].Clsid;
            return int32_t(i + 1);
        }
    }
    return -1;
}

} // namespace

bool cGDIPlus::gdiplusPresent()
{
    return gp::gdiplusPresent();
}

bool cGDIPlus::StartStopGdiplus(uint32_t& token, bool shutdown)
{
    if (shutdown) {
        if (token)
            gp::GdiplusShutdown(token);
        return false;
    }
    gp::GdiplusStartupInput input;
    if (gp::GdiplusStartup(&token, &input) == gp::Ok)
        return true;
    token = 0;
    return false;
}

bool cGDIPlus::isGDIplusOk(uint32_t& gdiToken, bool KeepToken)
{
    if (!gdiplusPresent() || !StartStopGdiplus(gdiToken, false))
        return false;
    if (!KeepToken)
        StartStopGdiplus(gdiToken, true);
    return true;
}

bool cGDIPlus::SaveToPNG(
    const std::string& FileName, ByteArray& outStream, const c32bppDIB& cHost, uint32_t GlobalToken)
{
    if (!cHost.Handle())
        return false;
    const CallToken token(GlobalToken, true);
    if (!token)
        return false;
    // Upright without a turned copy of a large picture.
    const gp::ImagePtr bitmap = wrapStore(cHost, true);
    if (!bitmap)
        return false;
    platform::core::Guid png;
    // The encoder is looked up before outStream is cleared, so a failure up to here leaves the
    // caller's bytes as they were.
    if (FindEncoderClsid(u"image/png", png) < 0)
        return false;
    if (!FileName.empty())
        return gp::GdipSaveImageToFile(bitmap.get(), FileName, &png, nullptr) == gp::Ok;
    outStream.clear();
    // Encoding goes to a local array, so a failed save leaves outStream empty, not half filled.
    ByteArray stream;
    if (gp::GdipSaveImageToStream(bitmap.get(), stream, &png, nullptr) != gp::Ok || stream.empty())
        return false;
    outStream = std::move(stream);
    return true;
}

bool cGDIPlus::RenderGdiplus(const c32bppDIB& store, platform::gdi::HDC hDC, float Angle, int32_t Opacity,
    int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight, int32_t SrcX, int32_t SrcY,
    int32_t srcWidth, int32_t srcHeight, bool highQuality, int32_t grayScale, uint32_t GlobalToken,
    float LightAdjustment)
{
    if (Opacity == 0)
        return true;
    const CallToken token(GlobalToken, false);
    if (!token)
        return false;
    const gp::ImagePtr bitmap = wrapStore(store);
    gp::GpGraphics* made = nullptr;
    if (!bitmap || gp::GdipCreateFromHDC(hDC, &made) != gp::Ok)
        return false;
    const gp::GraphicsPtr graphics(made);
    gp::GdipSetInterpolationMode(graphics.get(),
        highQuality ? gp::InterpolationModeHighQualityBicubic : gp::InterpolationModeNearestNeighbor);

    // The signs are kept because the sizes are made positive below, while the rotation centre
    // still needs the direction.
    int32_t xDir = 1, yDir = 1;
    gp::RotateFlipType flip = gp::RotateNoneFlipY;
    if (destHeight < 0) {
        yDir = -1;
        destHeight = -destHeight;
        // The wrapped store is already upside down, so a negative height needs no flip.
        flip = gp::RotateNoneFlipNone;
    }
    if (destWidth < 0) {
        xDir = -1;
        destWidth = -destWidth;
        // Bit 4 toggles the horizontal mirror: FlipY is 6, and 6 ^ 4 = 2, a half turn, which
        // equals both mirrors; no flip, 0, becomes 4, FlipX.
        flip = gp::RotateFlipType(flip ^ 4);
    }
    gp::GdipImageRotateFlip(bitmap.get(), flip);

    gp::ImageAttributesPtr attributes;
    gp::ColorMatrix matrix;
    // Rows are input channels and columns output channels. For grey, the three colour outputs get
    // the same weighted sum; the diagonal form keeps the colours. Row 4 is an added offset, so a
    // LightAdjustment of 20 adds 0.2 of full brightness.
    const auto makeAttributes = [&](const std::array<float, 3>& weights, bool diagonal) {
        matrix = {};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                matrix.m[row][column] = diagonal ? (row == column ? 1.f : 0.f) : weights[size_t(row)];
        matrix.m[3][3] = 1;
        matrix.m[4][4] = 1;
        if (LightAdjustment != 0)
            for (int column = 0; column < 3; ++column)
                matrix.m[4][column] = LightAdjustment / 100;
        gp::GpImageAttributes* a = nullptr;
        if (gp::GdipCreateImageAttributes(&a) == gp::Ok)
            attributes.reset(a);
    };
    const auto setMatrix = [&]() {
        return gp::GdipSetImageAttributesColorMatrix(attributes.get(), gp::ColorAdjustTypeBitmap, true,
                   &matrix, &matrix, gp::ColorMatrixFlagsDefault)
            == gp::Ok;
    };
    if (grayScale != -1 || LightAdjustment != 0) {
        makeAttributes(modParsers::GrayScaleWeights(grayScale), grayScale == -1);
        if (attributes && !setMatrix())
            attributes.reset();
    }
    gp::GpStatus drawn = gp::GenericError;
    if (Angle != 0 || Opacity != 100) {
        if (!attributes)
            makeAttributes({ 1, 1, 1 }, true);
        if (!attributes)
            return false;
        // Changing alpha alone keeps any grey or light set above; an Opacity of 40 becomes 0.4.
        // The matrix must then be handed over again.
        matrix.m[3][3] = float(Opacity) / 100;
        if (!setMatrix())
            return false;
        if (Angle != 0) {
            // The picture is turned about the origin, then moved to the centre of its place: destX
            // 10 with a width of -100 gives 10 - 50 = -40. Appending the move keeps it out of the
            // rotation.
            if (gp::GdipRotateWorldTransform(graphics.get(), Angle + 180, gp::MatrixOrderPrepend) == gp::Ok)
                gp::GdipTranslateWorldTransform(graphics.get(), float(destX + (destWidth / 2) * xDir),
                    float(destY + (destHeight / 2) * yDir), gp::MatrixOrderAppend);
            // Negative sizes from the lower right corner already turn the picture by 180 degrees:
            // 100 by 60 runs from (50, 30) to (-50, -30). The 180 added to Angle cancels that.
            drawn = gp::GdipDrawImageRectRectI(graphics.get(), bitmap.get(), destWidth / 2, destHeight / 2,
                -destWidth, -destHeight, SrcX, SrcY, srcWidth, srcHeight, gp::UnitPixel, attributes.get());
        } else {
            drawn = gp::GdipDrawImageRectRectI(graphics.get(), bitmap.get(), destX, destY, destWidth,
                destHeight, SrcX, SrcY, srcWidth, srcHeight, gp::UnitPixel, attributes.get());
        }
    } else {
        drawn = gp::GdipDrawImageRectRectI(graphics.get(), bitmap.get(), destX, destY, destWidth, destHeight,
            SrcX, SrcY, srcWidth, srcHeight, gp::UnitPixel, attributes.get());
    }
    return drawn == gp::Ok;
}

bool cGDIPlus::LoadGdiplusImage(
    const std::string& FileName, std::span<const uint8_t> inStream, c32bppDIB& store, uint32_t GlobalToken)
{
    const CallToken token(GlobalToken, true);
    if (!token)
        return false;
    gp::GpImage* loaded = nullptr;
    const gp::GpStatus status = FileName.empty() ? gp::GdipLoadImageFromStream(inStream, &loaded)
                                                 : gp::GdipLoadImageFromFile(FileName, &loaded);
    if (status != gp::Ok || !loaded)
        return false;
    const gp::ImagePtr image(loaded);
    // The store takes the decoded pixels over instead of a drawing of them:
    // a large picture is held once.
    gp::PixelFormat format = 0;
    gp::ArgbSurface pixels;
    // The format is read before the pixels leave the image. A failing step skips the rest and
    // destroys the store's DIB; the earlier returns leave the store untouched.
    if (gp::GdipGetImagePixelFormat(image.get(), &format) != gp::Ok
        || gp::GdipTakeImagePixels(image.get(), &pixels) != gp::Ok || !store.AdoptArgbPixels(pixels)) {
        store.DestroyDIB();
        return false;
    }
    store.SetAlpha(format == gp::PixelFormat32bppARGB || format == gp::PixelFormat32bppPARGB);
    store.SetImageType(img_PNG);
    return true;
}

} // namespace picta
