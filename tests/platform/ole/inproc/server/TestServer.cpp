/*
 * Defines the library that the in-process server tests load: a creatable control, cProbe, and a
 * helper object that the control hands out. Both classes describe their members in a static table
 * that ties a name and a dispatch id to a lambda, which receives the instance and the call's
 * arguments. The paint, hit test and mouse handlers record what they saw in the probe's fields,
 * and the read-only members return those fields, so a test can let the control act and then
 * question it.
 */
#include "tests/platform/ole/inproc/server/TestServer.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/gdi/ClipBox.h"
#include "platform/gdi/Gdi.h"
#include "platform/ole/Dispatch.h"
#include "platform/ole/server/InprocServer.h"

using namespace platform;
using namespace testserver;
using ole::Arguments;
using ole::MemberTable;
using ole::Parameter;

namespace {

constexpr ole::IID kProbeInterface { 0x5E0C4A21, 0x1D2B, 0x4C3D,
    { 0x8E, 0x4F, 0x50, 0x61, 0x72, 0x83, 0x94, 0xA5 } };
constexpr ole::IID kProbeEvents { 0x5E0C4A22, 0x1D2B, 0x4C3D,
    { 0x8E, 0x4F, 0x50, 0x61, 0x72, 0x83, 0x94, 0xA5 } };
constexpr ole::IID kHelperInterface { 0x5E0C4A23, 0x1D2B, 0x4C3D,
    { 0x8E, 0x4F, 0x50, 0x61, 0x72, 0x83, 0x94, 0xA5 } };
// The registration test compares the text form of this id and the version "1.0" below, so they
// must change together with it.
constexpr ole::GUID kTypeLibrary { 0x5E0C4A00, 0x1D2B, 0x4C3D,
    { 0x8E, 0x4F, 0x50, 0x61, 0x72, 0x83, 0x94, 0xA5 } };

class cHelper {
public:
    static const MemberTable& members()
    {
        using R = MemberTable::Rows<cHelper>;
        // Built on the first call and then shared by all instances, which is why the lambdas take
        // the object as a parameter instead of capturing it.
        static const MemberTable table({
            R::get("Name", kHelperName, [](cHelper&, Arguments&) { return core::Variant("helper"); }),
        });
        return table;
    }
};

class cProbe : public forms::UserControl {
public:
    explicit cProbe(const forms::ControlPlace& place)
        : UserControl(place, true)
    {
        // Puts the pointer coordinates in pixels, so that UserControl_HitTest can compare X with
        // clientWidthPixels().
        ScaleMode(forms::vbPixels);
    }
    std::string TypeName() const override { return "cProbe"; }

    static const MemberTable& members()
    {
        using R = MemberTable::Rows<cProbe>;
        using core::Variant;
        static const MemberTable table({
            R::get("Value", kValue, [](cProbe& p, Arguments&) { return Variant(p.value_); }),
            R::put("Value", kValue,
                [](cProbe& p, Arguments& a) {
                    // The conversion comes before the assignment, so a value that CLng refuses
                    // leaves value_ as it was.
                    p.value_ = core::CLng(a[0]);
                    return Variant();
                }),
            R::get("Picture", kPicture, [](cProbe& p, Arguments&) { return p.picture_; }),
            R::putRef("Picture", kPicture,
                [](cProbe& p, Arguments& a) {
                    // Any object is accepted, not just a picture; a plain value is refused before
                    // picture_ is touched.
                    if (!a[0].isObject())
                        core::raise(core::vbErrTypeMismatch);
                    p.picture_ = a[0];
                    return Variant();
                }),
            R::method("Twice", kTwice, { { "n", true }, { "factor", false, true, Variant(2) } },
                [](cProbe&, Arguments& a) {
                    // Writing to a[0] changes the caller's variable, since n is passed by
                    // reference. With factor left out, n = 21 becomes 42, and 42 is the result as
                    // well.
                    a[0] = core::CLng(a[0]) * core::CLng(a[1]);
                    return a[0];
                }),
            R::method("Fail", kFail, { { "number" } },
                [](cProbe&, Arguments& a) -> Variant {
                    // raise leaves by an exception, so there is no return statement to deduce a
                    // type from; that is why the lambda states Variant as its result.
                    core::raise(core::CLng(a[0]), "cProbe.Fail", "Probe failed");
                }),
            R::get("Helper", kHelper,
                [](cProbe&, Arguments&) {
                    // Each read makes a new helper. The server object takes ownership of the
                    // cHelper and gets an empty event id, as the helper raises no events.
                    auto helper = ole::ServerObject::make(
                        { { { kHelperInterface, &cHelper::members() } }, {} }, std::make_unique<cHelper>());
                    return Variant(ole::Dispatch::object(std::move(helper)));
                }),
            R::method("Fire", kFire, {},
                [](cProbe& p, Arguments&) {
                    // The handler writes into this vector, so it has to outlive the call. If
                    // value_ is 5 and the handler sets its argument to 8, both value_ and the
                    // result become 8; without a change by a handler, 5 stays.
                    std::vector<Variant> arguments { Variant(p.value_) };
                    ole::RaiseEvent(p, kChanged, arguments, { true });
                    p.value_ = core::CLng(arguments[0]);
                    return Variant(p.value_);
                }),
            R::get("ContainerMode", kContainerMode,
                [](cProbe& p, Arguments&) { return Variant(p.ContainerScaleMode()); }),
            R::get(
                "UserMode", kUserMode, [](cProbe& p, Arguments&) { return Variant(p.Ambient().UserMode); }),
            R::get("Beneath", kBeneath, [](cProbe& p, Arguments&) { return Variant(p.beneath_); }),
            R::get("ClipBox", kClipBox, [](cProbe& p, Arguments&) { return Variant(p.clipBox_); }),
            R::get("HitTests", kHitTests, [](cProbe& p, Arguments&) { return Variant(p.hitTests_); }),
            R::get("Presses", kPresses, [](cProbe& p, Arguments&) { return Variant(p.presses_); }),
            R::method("ScaleX", kScaleX, { { "value" }, { "from" }, { "to" } },
                [](cProbe& p, Arguments& a) {
                    return Variant(p.ScaleX(core::CDbl(a[0]), core::CInt(a[1]), core::CInt(a[2])));
                }),
            R::method("ScaleY", kScaleY, { { "value" }, { "from" }, { "to" } },
                [](cProbe& p, Arguments& a) {
                    return Variant(p.ScaleY(core::CDbl(a[0]), core::CInt(a[1]), core::CInt(a[2])));
                }),
        });
        return table;
    }

protected:
    void UserControl_Paint() override
    {
        const gdi::HDC dc = hDC();
        // Has to be read before FillRect, which would otherwise cover (2, 2) with the probe's own
        // colour.
        beneath_ = static_cast<int32_t>(gdi::GetPixel(dc, 2, 2));
        gdi::RECT box {};
        gdi::GetClipBox(dc, &box);
        clipBox_ = std::to_string(box.left) + "," + std::to_string(box.top) + "," + std::to_string(box.right)
            + "," + std::to_string(box.bottom);
        const gdi::HBRUSH face = gdi::CreateSolidBrush(kProbeFace);
        // A RECT excludes its right edge. With a width of 101 the fill covers columns 0 to 49, the
        // same ones that UserControl_HitTest accepts with X < 50.
        const gdi::RECT left { 0, 0, clientWidthPixels() / 2, clientHeightPixels() };
        gdi::FillRect(dc, &left, face);
        // The brush is made anew for each paint, so without this every paint would leave one
        // behind.
        gdi::DeleteObject(face);
    }
    void UserControl_HitTest(float X, float, int16_t& HitResult) override
    {
        // Counts misses too. To the right of the middle, HitResult stays as the caller set it.
        ++hitTests_;
        if (X < static_cast<float>(clientWidthPixels() / 2))
            HitResult = 3;
    }
    void UserControl_MouseDown(int16_t, int16_t, float, float) override { ++presses_; }

private:
    int32_t value_ = 0;
    core::Variant picture_;
    // Stays -1 until the first paint stores a colour.
    int32_t beneath_ = -1;
    std::string clipBox_;
    int32_t hitTests_ = 0;
    int32_t presses_ = 0;
};

} // namespace

const ole::ServerDefinition& ole::inprocServerDefinition()
{
    // The helper's entry has no ProgID, is marked as not creatable and has no maker, so the one
    // way to get a helper is the probe's Helper member.
    static const ServerDefinition definition { kTypeLibrary, "1.0",
        {
            { "cProbe", kProbeClass, kProbeProgId, true,
                [] {
                    return ServerObject::makeControl<cProbe>(
                        { { { kProbeInterface, &cProbe::members() } }, kProbeEvents });
                } },
            { "cHelper", kHelperClass, "", false, {} },
        } };
    return definition;
}
