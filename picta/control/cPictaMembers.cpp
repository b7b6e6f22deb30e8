// The dispatch interfaces of the display control: _cPicta and _ICrossComm.
#include "picta/control/PictaIds.h"
#include "picta/control/cPicta.h"
#include "picta/control/cPictaProperties.h"

#include "platform/core/Convert.h"

namespace picta {

using platform::core::CBool;
using platform::core::CLng;
using platform::core::CStr;
using platform::core::Variant;
using platform::ole::Arguments;
using platform::ole::MemberTable;

namespace {

// A typed object variant with a null pointer, so that a caller asking for an object still gets
// one, not an empty Variant.
const Variant kNothing = Variant(platform::core::Object { nullptr, "Nothing" });

// A by-reference Long argument: read, and written back after the call.
struct LongRef {
    Arguments& a;
    size_t i;
    int32_t value;
    LongRef(Arguments& arguments, size_t index)
        : a(arguments)
        , i(index)
        , value(CLng(arguments[index]))
    {
    }
    // Runs when the handler's scope ends, after the call has changed value, so a handler needs no
    // write-back of its own. The Arguments must outlive this object.
    ~LongRef() { a[i] = Variant(value); }
};

} // namespace

// The table is built once, on the first call, and shared by all instances, which is why each
// handler takes the control as a parameter. Methods are written out by hand; the property entries
// are generated from the rows of cPictaProperties.
const MemberTable& cPicta::members()
{
    using R = MemberTable::Rows<cPicta>;
    static const MemberTable table([] {
        std::vector<MemberTable::Member> rows {
            R::method("ClearImage", 0x6003001A, {},
                [](cPicta& p, Arguments&) {
                    p.ClearImage();
                    return Variant();
                }),
            R::method("Refresh", 0x6003001B, {},
                [](cPicta& p, Arguments&) {
                    p.RefreshControl();
                    return Variant();
                }),
            R::method("LoadImage_FromFile", 0x6003001C,
                { { "FileName", true }, { "desiredIconWidth", true, true, Variant(0) },
                    { "desiredIconHeight", true, true, Variant(0) },
                    { "desiredIconBitDepth", true, true, Variant(0) } },
                [](cPicta& p, Arguments& a) {
                    std::string file = CStr(a[0]);
                    // The three sizes are read without a check for omission, so they rely on the
                    // default of 0 declared for each above.
                    LongRef w(a, 1), h(a, 2), depth(a, 3);
                    const bool loaded = p.LoadImage_FromFile(file, w.value, h.value, depth.value);
                    // LongRef carries only Longs, so the file name is written back by hand,
                    // whether or not the load succeeded.
                    a[0] = Variant(file);
                    return Variant(loaded);
                }),
            R::method("GetImageScales", 0x6003001D,
                { { "Width", true }, { "Height", true }, { "ScaleMethod", false, true, Variant(-1) },
                    { "desiredWidth", false, true, Variant(0) }, { "desiredHeight", false, true, Variant(0) },
                    { "asRotatedImage", false, true, Variant(false) } },
                [](cPicta& p, Arguments& a) {
                    // Width and Height are input and output at once: the call gets their current
                    // values, and the results reach the caller only through these two arguments.
                    LongRef w(a, 0), h(a, 1);
                    p.GetImageScales(w.value, h.value, CLng(a[2]), CLng(a[3]), CLng(a[4]), CBool(a[5]));
                    return Variant();
                }),
            R::method("Fade", 0x6003001E,
                { { "FinalOpacity" }, { "FadeStepPercent", false, true, Variant(10) },
                    { "FadeDelayInterval", false, true, Variant(30) } },
                [](cPicta& p, Arguments& a) {
                    // Returns after the first step of the fade; the later steps come from the
                    // timer.
                    p.Fade(CLng(a[0]), CLng(a[1]), CLng(a[2]));
                    return Variant();
                }),
            R::method("OffsetShadow", 0x6003001F, { { "x" }, { "y" } },
                [](cPicta& p, Arguments& a) {
                    p.OffsetShadow(CLng(a[0]), CLng(a[1]));
                    return Variant();
                }),
            R::method("OffsetImage", 0x60030020,
                { { "SetOffsets" }, { "x", true }, { "y", true }, { "ShadowX", true, true, Variant(0) },
                    { "ShadowY", true, true, Variant(0) } },
                [](cPicta& p, Arguments& a) {
                    LongRef x(a, 1), y(a, 2), sx(a, 3), sy(a, 4);
                    p.OffsetImage(CBool(a[0]), x.value, y.value, sx.value, sy.value);
                    return Variant();
                }),
            R::method("isMouseOver", 0x60030021, {},
                [](cPicta& p, Arguments&) { return Variant(p.isMouseOver()); }),
        };
        for (const PictaProperty& property : cPictaProperties::rows()) {
            // The handlers keep this pointer for as long as the table lives. That holds because it
            // points into the static array behind rows(), not at a copy made by the loop.
            const PictaProperty* row = &property;
            rows.push_back(
                R::get(row->name, row->dispid, [row](cPicta& p, Arguments&) { return row->get(p); }));
            // A value out of range is dropped without an error: HitTest takes 0 to 3, so putting 4
            // leaves the property as it was. The handler calls row->let unguarded, so a row with
            // putRef needs a let too.
            const auto let = [row](cPicta& p, Arguments& a) {
                if (cPictaProperties::accepts(*row, a[0]))
                    row->let(p, a[0]);
                return Variant();
            };
            // A row without a let gets no put entry, which is what makes the property read-only to
            // callers.
            if (row->let)
                rows.push_back(R::put(row->name, row->dispid, let));
            if (row->putRef)
                rows.push_back(R::putRef(row->name, row->dispid, let));
        }
        return rows;
    }());
    return table;
}

const MemberTable& cPicta::crossCommMembers()
{
    using R = MemberTable::Rows<cPicta>;
    static const MemberTable table({
        R::get("CrossTalkClass", PictaIds::kCrossTalkClass,
            [](cPicta& p, Arguments&) {
                // Without a coordinator the caller gets the null object, so it can test the result
                // before using it.
                if (!p.Coordinator())
                    return kNothing;
                return Variant(platform::core::Object { p.Coordinator(), "cCrossComm" });
            }),
        R::method("ReleaseMouseCapture", PictaIds::kReleaseMouseCapture, {},
            [](cPicta& p, Arguments&) {
                p.ReleaseMouseCapture();
                return Variant();
            }),
    });
    return table;
}

} // namespace picta
