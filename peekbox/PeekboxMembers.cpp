/*
 * Lets late-bound callers use the control by turning a member's name or dispatch id into a call on
 * a Peekbox. Each row of the table holds a small function that converts the caller's Variants with
 * the run-time's rules (CLng, CBool, CStr), calls the C++ method of the same name and wraps the
 * result in a Variant again. Conversion comes before the call, so an argument that cannot be
 * converted raises its error while the control is still unchanged. The server definition passes
 * the table on together with the control's interface id.
 */
#include "peekbox/Peekbox.h"
#include "peekbox/PeekboxIds.h"
#include "platform/core/Convert.h"
#include "platform/ole/MemberTable.h"

using namespace platform;
using core::Variant;
using ole::Arguments;
using namespace PeekboxIds;

namespace {

using R = ole::MemberTable::Rows<Peekbox>;

// A member that gives nothing back.
template <class F> R::Body doing(F f)
{
    // A row must return a Variant, so the call is wrapped and an empty Variant stands in for the
    // missing result. The callable f is captured by value, because the returned body outlives this
    // function: the table keeps it for as long as the table exists.
    return [f](Peekbox& p, Arguments& a) {
        f(p, a);
        return Variant();
    };
}

// Automation has no unsigned 32-bit type in use here, so a colour travels as a signed Long with
// the same bits. The system colour 0x80000005, for example, reaches the caller as -2147483643, and
// the BackColor put row casts it back to 0x80000005.
Variant colour(uint32_t value)
{
    return Variant(static_cast<int32_t>(value));
}

} // namespace

// Gives the one table that all Peekbox objects share. It holds no object itself: the Peekbox to
// work on is handed to a row's function with each call, along with the arguments.
const ole::MemberTable& Peekbox::members()
{
    // The static table is built on the first call and reused afterwards. Arguments are read by
    // position, a[0] being the first name in the row's list, so the order of names and the order
    // of conversions must agree. Property puts get the new value as a[0]. Properties with only a
    // get row, such as HasImage or ScrollHMax, cannot be assigned. A new member needs its id in
    // PeekboxIds.h and a row here.
    static const ole::MemberTable table({
        R::method("ColorARGB", kColorARGB, { { "Color" }, { "Alpha" } },
            [](Peekbox&, Arguments& a) { return Variant(ColorARGB(core::CLng(a[0]), core::CByte(a[1]))); }),
        R::method("OLEDrag", kOLEDrag, {}, doing([](Peekbox& p, Arguments&) { p.OLEDrag(); })),
        R::method("InitializeTypes", kInitializeTypes, { { "ImageTypesMask" } },
            doing([](Peekbox& p, Arguments& a) { p.InitializeTypes(core::CStr(a[0])); })),
        R::method("ImportImage", kImportImage, { { "Filename" } },
            [](Peekbox& p, Arguments& a) { return Variant(p.ImportImage(core::CStr(a[0]))); }),
        R::method("ImportImageStdPicture", kImportImageStdPicture, { { "StdPic" } },
            [](Peekbox& p, Arguments& a) { return Variant(p.ImportImageStdPicture(a[0])); }),
        R::method("DestroyImage", kDestroyImage, {}, doing([](Peekbox& p, Arguments&) { p.DestroyImage(); })),
        R::method("Clear", kClear, {}, doing([](Peekbox& p, Arguments&) { p.Clear(); })),
        R::method("Refresh", kRefresh, {}, doing([](Peekbox& p, Arguments&) { p.Refresh(); })),
        R::method("Scroll", kScroll, { { "x" }, { "y" } },
            [](Peekbox& p, Arguments& a) { return Variant(p.Scroll(core::CLng(a[0]), core::CLng(a[1]))); }),
        R::method(
            "UpdatePointer", kUpdatePointer, {}, doing([](Peekbox& p, Arguments&) { p.UpdatePointer(); })),
        R::method(
            "PauseAnimation", kPauseAnimation, {}, doing([](Peekbox& p, Arguments&) { p.PauseAnimation(); })),
        R::method("ResumeAnimation", kResumeAnimation, {},
            doing([](Peekbox& p, Arguments&) { p.ResumeAnimation(); })),
        R::method("Rotate90CW", kRotate90CW, {}, doing([](Peekbox& p, Arguments&) { p.Rotate90CW(); })),
        R::method("Rotate90ACW", kRotate90ACW, {}, doing([](Peekbox& p, Arguments&) { p.Rotate90ACW(); })),
        R::method("CopyImage", kCopyImage, {}, doing([](Peekbox& p, Arguments&) { p.CopyImage(); })),
        R::put("BackColor", kBackColor,
            doing([](Peekbox& p, Arguments& a) { p.BackColor(static_cast<uint32_t>(core::CLng(a[0]))); })),
        R::get("BackColor", kBackColor, [](Peekbox& p, Arguments&) { return colour(p.BackColor()); }),
        R::put("BestFitMode", kBestFitMode,
            doing([](Peekbox& p, Arguments& a) { p.BestFitMode(core::CBool(a[0])); })),
        R::get("BestFitMode", kBestFitMode, [](Peekbox& p, Arguments&) { return Variant(p.BestFitMode()); }),
        R::put("Border", kBorder, doing([](Peekbox& p, Arguments& a) { p.Border(core::CBool(a[0])); })),
        R::get("Border", kBorder, [](Peekbox& p, Arguments&) { return Variant(p.Border()); }),
        R::put("Enabled", kEnabled, doing([](Peekbox& p, Arguments& a) { p.Enabled(core::CBool(a[0])); })),
        R::get("Enabled", kEnabled, [](Peekbox& p, Arguments&) { return Variant(p.Enabled()); }),
        R::get("HasImage", kHasImage, [](Peekbox& p, Arguments&) { return Variant(p.HasImage()); }),
        R::get("ImageWidth", kImageWidth, [](Peekbox& p, Arguments&) { return Variant(p.ImageWidth()); }),
        R::get("ImageHeight", kImageHeight, [](Peekbox& p, Arguments&) { return Variant(p.ImageHeight()); }),
        R::get("ImageFrames", kImageFrames, [](Peekbox& p, Arguments&) { return Variant(p.ImageFrames()); }),
        R::get("ImageTimeString", kImageTimeString,
            [](Peekbox& p, Arguments&) { return Variant(p.ImageTimeString()); }),
        R::get("IsPlaying", kIsPlaying, [](Peekbox& p, Arguments&) { return Variant(p.IsPlaying()); }),
        R::get("MaxRenderWidth", kMaxRenderWidth,
            [](Peekbox& p, Arguments&) { return Variant(p.MaxRenderWidth()); }),
        R::put("MaxRenderWidth", kMaxRenderWidth,
            doing([](Peekbox& p, Arguments& a) { p.MaxRenderWidth(core::CLng(a[0])); })),
        R::get("MaxRenderHeight", kMaxRenderHeight,
            [](Peekbox& p, Arguments&) { return Variant(p.MaxRenderHeight()); }),
        R::put("MaxRenderHeight", kMaxRenderHeight,
            doing([](Peekbox& p, Arguments& a) { p.MaxRenderHeight(core::CLng(a[0])); })),
        R::put("Zoom", kZoom, doing([](Peekbox& p, Arguments& a) { p.Zoom(core::CLng(a[0])); })),
        R::get("Zoom", kZoom, [](Peekbox& p, Arguments&) { return Variant(p.Zoom()); }),
        R::get("ScrollHMax", kScrollHMax, [](Peekbox& p, Arguments&) { return Variant(p.ScrollHMax()); }),
        R::get("ScrollVMax", kScrollVMax, [](Peekbox& p, Arguments&) { return Variant(p.ScrollVMax()); }),
        R::get("ScrollHPos", kScrollHPos, [](Peekbox& p, Arguments&) { return Variant(p.ScrollHPos()); }),
        R::get("ScrollVPos", kScrollVPos, [](Peekbox& p, Arguments&) { return Variant(p.ScrollVPos()); }),
        R::get("hWnd", kHWnd, [](Peekbox& p, Arguments&) { return Variant(static_cast<int32_t>(p.hWnd())); }),
    });
    // The reference stays valid until the program ends, so callers may keep its address, as the
    // server definition does.
    return table;
}
