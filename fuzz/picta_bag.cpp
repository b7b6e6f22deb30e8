// A saved property bag of any values for Picta's display control: the control
// is placed on a form from it, written back to a bag and unloaded. A value
// the control cannot take raises its error; nothing else may go wrong.
#include "fuzz/Support.h"
#include "picta/control/cPicta.h"
#include "platform/core/VbError.h"
#include "platform/forms/Form.h"
#include "platform/forms/PropertyBag.h"
#include "platform/ole/ObjectVariants.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using platform::core::Variant;

constexpr const char* kNames[] = { "Image", "Scaler", "Opacity", "Mirror", "Angle", "Enabled", "MPointer",
    "OLEdrop", "MIcon", "GrayScale", "HitTest", "Props", "MaskUsed", "MaskColor", "MaskSource", "Mask",
    "ShadowColor", "ShadowDepth", "ShadowX", "ShadowY", "ShadowOpacity", "Intensity", "ScaleCx", "ScaleCy",
    "Unknown" };

// Hands out the input front to back. Running out is not an error: numbers read as 0 and texts come
// out short, so every byte string describes some bag.
class Input {
public:
    Input(const uint8_t* data, size_t size)
        : data_(data)
        , left_(size)
    {
    }
    bool empty() const { return left_ == 0; }
    // The next n bytes as a number, little-endian; missing bytes read as 0.
    uint64_t number(size_t n)
    {
        uint64_t v = 0;
        // Bytes 34 12 (hex) with n = 2 give 0x1234; with only the 34 left they give 0x34.
        for (size_t i = 0; i < n && left_ > 0; ++i, ++data_, --left_)
            v |= uint64_t(*data_) << (8 * i);
        return v;
    }
    std::string text(size_t n)
    {
        // The clamp comes before the pointer moves, so data_ never passes the end: asking for 200
        // bytes with 3 left returns those 3 and leaves the input empty.
        n = std::min(n, left_);
        std::string s(reinterpret_cast<const char*>(data_), n);
        data_ += n;
        left_ -= n;
        return s;
    }

private:
    const uint8_t* data_;
    size_t left_;
};

// One byte modulo 10 picks the type, then the value takes as many bytes as that type needs. An
// exhausted input picks case 0, the empty Variant; remainder 9 gives a picture variant without a
// picture.
Variant valueOf(Input& in)
{
    switch (in.number(1) % 10) {
    case 0:
        return Variant();
    case 1:
        return Variant(int16_t(in.number(2)));
    case 2:
        return Variant(int32_t(in.number(4)));
    case 3:
        return Variant(uint8_t(in.number(1)));
    case 4:
        // The bits are taken as they are, so NaN, infinities and denormals occur too; a numeric
        // conversion would give whole numbers only.
        return Variant(std::bit_cast<float>(uint32_t(in.number(4))));
    case 5:
        return Variant(std::bit_cast<double>(in.number(8)));
    case 6:
        return Variant(in.number(1) != 0);
    case 7:
        return Variant(in.text(in.number(1)));
    case 8: {
        // The four-byte length may claim up to 4 GiB, but text() cuts it to what is left, so the
        // array is never larger than the input.
        const std::string bytes = in.text(in.number(4));
        return Variant(platform::core::ByteArray(bytes.begin(), bytes.end()));
    }
    default:
        return platform::ole::pictureVariant(nullptr);
    }
}

class BagForm : public platform::forms::Form {
public:
    BagForm()
        : Form("PictaBagForm")
    {
    }
    void place(const platform::forms::PropertyBag& bag) { add<picta::cPicta>("picta", bag).WriteTo(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    capsilo::fuzz::startGui();
    Input in(data, size);
    platform::forms::PropertyBag bag;
    // Each pass uses up at least the name byte, which is what ends the loop. The name is read in
    // its own statement so that it comes before the value's bytes.
    while (!in.empty()) {
        const char* name = kNames[in.number(1) % std::size(kNames)];
        bag.WriteProperty(name, valueOf(in));
    }
    BagForm form;
    form.Load();
    // Only VbError counts as a refusal by the control; any other exception leaves the function and
    // fails the run. The form is unloaded whether or not the control was placed.
    try {
        form.place(bag);
    } catch (const platform::core::VbError&) {
    }
    form.Unload();
    capsilo::fuzz::flushDeletes();
    return 0;
}
