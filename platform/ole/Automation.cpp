/*
 * Converts values between the run-time's Variant and the binary VARIANT form that dispatch calls
 * use. Strings, arrays and objects each have a pair of helpers underneath, and toVARIANT and
 * fromVARIANT choose among them by type. For an outgoing call, OutgoingArguments builds the slots
 * with toVARIANT and afterwards reads by-reference results back with fromVARIANT; writeByRef does
 * the reverse job, storing a value where a by-reference argument points. What toVARIANT makes is
 * owned by the VARIANT that receives it and goes back through VariantClear, so each move of
 * ownership must leave exactly one owner.
 */
#include "platform/ole/Automation.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/ole/CountedObject.h"
#include "platform/ole/Dispatch.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform::ole {

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    // The margin of 8 covers the 4-byte prefix and the 2-byte terminator, so neither the byte
    // count nor the block size can wrap in 32 bits.
    if (length > (std::numeric_limits<uint32_t>::max() - 8) / sizeof(OLECHAR))
        return nullptr;
    const uint32_t bytes = length * static_cast<uint32_t>(sizeof(OLECHAR));
    // For "abc" the count is 6 and the block 4 + 6 + 2 = 12 bytes; the caller gets the address 4
    // bytes in.
    auto* block = static_cast<uint8_t*>(std::malloc(sizeof(uint32_t) + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    std::memcpy(block, &bytes, sizeof bytes);
    auto* chars = reinterpret_cast<OLECHAR*>(block + sizeof(uint32_t));
    // Null text with a length gives a zeroed buffer of that many characters for the caller to
    // fill.
    if (text)
        std::memcpy(chars, text, bytes);
    else
        std::memset(chars, 0, bytes);
    chars[length] = 0;
    return chars;
}

BSTR SysAllocString(std::u16string_view text)
{
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// Steps back over the length prefix to the start of the block, so the pointer must be one that
// SysAllocStringLen returned, not one into the middle of a string.
void SysFreeString(BSTR text)
{
    if (text)
        std::free(reinterpret_cast<uint8_t*>(text) - sizeof(uint32_t));
}

// Reads the stored byte count instead of looking for a NUL, so embedded NULs count as characters.
UINT SysStringLen(BSTR text)
{
    if (!text)
        return 0;
    uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<uint8_t*>(text) - sizeof(uint32_t), sizeof bytes);
    return bytes / sizeof(OLECHAR);
}

// Decodes one sequence per round and never fails: malformed input turns into replacement
// characters. The reserve suffices because no sequence yields more UTF-16 units than it has bytes.
std::u16string toUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The number of continuation bytes the lead byte announces; -1 for a byte that cannot
        // lead, which is 0x80 to 0xBF or 0xF8 and above.
        const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool valid = extra >= 0 && i + static_cast<size_t>(extra) < utf8.size();
        // Each continuation byte adds six bits: E2 82 AC starts with c = 2, then gives 0x82, then
        // 0x20AC.
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Only the lead byte is skipped, so a valid character right after a broken or cut-off
        // sequence is still decoded.
        if (!valid || c > 0x10FFFF) {
            out.push_back(u'\xFFFD');
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        // Beyond 16 bits a surrogate pair is needed: 0x1F600 less 0x10000 is 0xF600, which splits
        // into 0xD83D and 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        uint32_t c = utf16[i];
        // A high surrogate followed by a low one becomes one code point, and the ++i inside the
        // expression consumes the second unit. A surrogate without its partner becomes U+FFFD,
        // since UTF-8 has no form for it.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00
            && utf16[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        // The size of the code point picks one to four bytes; 0xE9, for example, takes two, C3 and
        // A9.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

BSTR toBSTR(std::string_view utf8)
{
    return SysAllocString(toUtf16(utf8));
}

// The length comes from the prefix, so text with embedded NULs comes through whole; null gives an
// empty string.
std::string fromBSTR(BSTR text)
{
    return text ? toUtf8(std::u16string_view(text, SysStringLen(text))) : std::string();
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, int32_t lowerBound, ULONG count)
{
    // An element size of 0 marks an unsupported type, and the test below must reject it before
    // dividing by it.
    const ULONG element = type == VT_UI1 ? 1 : type == VT_BSTR ? sizeof(BSTR) : 0;
    if (!element || count > std::numeric_limits<uint32_t>::max() / element)
        return nullptr;
    auto* array = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
    if (!array)
        return nullptr;
    array->cDims = 1;
    // FADF_BSTR marks string elements, which the array frees.
    array->fFeatures = type == VT_BSTR ? 0x100 : 0;
    array->cbElements = element;
    array->rgsabound[0] = { count, lowerBound };
    // Room for at least one element, because calloc may return null for a size of zero and an
    // empty array would then look like a failed allocation. Zeroed string elements are null BSTRs,
    // which SysFreeString accepts.
    array->pvData = std::calloc(count ? count : 1, element);
    if (!array->pvData) {
        std::free(array);
        return nullptr;
    }
    return array;
}

// String elements are freed before the block that holds their pointers. An array only partly
// filled can be destroyed too, as its remaining elements are null.
void SafeArrayDestroy(SAFEARRAY* array)
{
    if (!array)
        return;
    if (array->fFeatures & 0x100)
        for (ULONG i = 0; i < array->rgsabound[0].cElements; ++i)
            SysFreeString(static_cast<BSTR*>(array->pvData)[i]);
    std::free(array->pvData);
    std::free(array);
}

void VariantInit(VARIANT* v)
{
    std::memset(v, 0, sizeof *v);
}

HRESULT VariantClear(VARIANT* v)
{
    if (!v)
        return E_POINTER;
    // A by-reference variant only borrows its target, so nothing is freed for it. VT_ARRAY is a
    // flag combined with the element type and has to be tested before the plain types.
    if (!(v->vt & VT_BYREF)) {
        if (v->vt & VT_ARRAY)
            SafeArrayDestroy(v->parray);
        else if (v->vt == VT_BSTR)
            SysFreeString(v->bstrVal);
        else if ((v->vt == VT_DISPATCH || v->vt == VT_UNKNOWN) && v->punkVal)
            Release(v->punkVal);
    }
    // Back to VT_EMPTY, so a second clear finds nothing to free.
    VariantInit(v);
    return S_OK;
}

namespace {

// Ours: the interface of a box that carries a run-time object (a picture, a
// form's control) through a call within the process.
constexpr IID IID_IObjectBox { 0x2B0E54C1, 0x7A36, 0x4F0D,
    { 0x8C, 0x5E, 0x41, 0x93, 0x0A, 0x6D, 0xE2, 0x17 } };

// The interface stands first, so a box and its IUnknown share one address; unboxed relies on this
// when it casts back. The count starts at 1, which is the reference boxed passes to its caller.
struct ObjectBox {
    IUnknown unknown;
    std::atomic<ULONG> references { 1 };
    core::Object object;

    bool answers(const IID& iid) const { return iid == IID_IObjectBox; }
};
constexpr const IUnknownVtbl& kObjectBoxVtbl = CountedObject<ObjectBox>::unknown;

IUnknown* boxed(const core::Object& object)
{
    auto* box = new ObjectBox { { &kObjectBoxVtbl }, 1, object };
    return &box->unknown;
}

// Borrows the interface: the caller's reference stays the caller's, and the returned object holds
// whatever it needs by itself.
core::Object unboxed(IUnknown* unknown)
{
    if (!unknown)
        return {};
    void* box = nullptr;
    if (SUCCEEDED(QueryInterface(unknown, IID_IObjectBox, &box))) {
        // The object is copied out before the Release, which may destroy the box.
        core::Object object = static_cast<ObjectBox*>(box)->object;
        Release(box);
        return object;
    }
    // Another object's interface: through its dispatch interface when it has
    // one, else kept as it is.
    ComPtr<IDispatch> dispatch = ComPtr<IUnknown>::share(unknown).as<IDispatch>(IID_IDispatch);
    if (dispatch)
        return Dispatch::object(std::move(dispatch));
    // The shared ComPtr keeps one reference for all copies of the object and releases it with the
    // last of them.
    return { std::make_shared<ComPtr<IUnknown>>(ComPtr<IUnknown>::share(unknown)), "Unknown" };
}

// Bytes are copied as they are, while each string becomes a new BSTR that the array owns. A failed
// allocation raises instead of returning null.
template <class T> SAFEARRAY* arrayOf(const std::vector<T>& items, VARTYPE type)
{
    SAFEARRAY* array = SafeArrayCreateVector(type, 0, static_cast<ULONG>(items.size()));
    if (!array)
        core::raise(core::vbErrOutOfMemory);
    for (size_t i = 0; i < items.size(); ++i) {
        if constexpr (std::is_same_v<T, uint8_t>)
            static_cast<uint8_t*>(array->pvData)[i] = items[i];
        else
            static_cast<BSTR*>(array->pvData)[i] = toBSTR(items[i]);
    }
    return array;
}

core::Variant fromArray(const SAFEARRAY* array, VARTYPE element)
{
    // A null array pointer stands for an array without elements, and the element type decides
    // which kind of empty array results.
    if (!array)
        return element == VT_UI1 ? core::Variant(core::ByteArray {}) : core::Variant(core::StringArray {});
    if (array->cDims != 1)
        core::raise(core::vbErrTypeMismatch);
    const ULONG count = array->rgsabound[0].cElements;
    if (element == VT_UI1) {
        const auto* bytes = static_cast<const uint8_t*>(array->pvData);
        return core::ByteArray(bytes, bytes + count);
    }
    core::StringArray strings;
    for (ULONG i = 0; i < count; ++i)
        strings.push_back(fromBSTR(static_cast<BSTR*>(array->pvData)[i]));
    return strings;
}

} // namespace

// Overwrites out without freeing it, so it must not own anything on entry; clear a used one first.
void toVARIANT(const core::Variant& value, VARIANT* out)
{
    VariantInit(out);
    std::visit(
        [out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, core::Empty>) {
                out->vt = VT_EMPTY;
            } else if constexpr (std::is_same_v<T, core::Null>) {
                out->vt = VT_NULL;
            } else if constexpr (std::is_same_v<T, int16_t>) {
                out->vt = VT_I2;
                out->iVal = v;
            } else if constexpr (std::is_same_v<T, int32_t>) {
                out->vt = VT_I4;
                out->lVal = v;
            } else if constexpr (std::is_same_v<T, float>) {
                out->vt = VT_R4;
                out->fltVal = v;
            } else if constexpr (std::is_same_v<T, double>) {
                out->vt = VT_R8;
                out->dblVal = v;
            } else if constexpr (std::is_same_v<T, core::Date>) {
                out->vt = VT_DATE;
                out->date = v.value;
            } else if constexpr (std::is_same_v<T, std::string>) {
                out->vt = VT_BSTR;
                out->bstrVal = toBSTR(v);
            } else if constexpr (std::is_same_v<T, core::Object>) {
                // Nothing is passed as a null dispatch pointer, not as VT_EMPTY, so it is still an
                // object on the other side.
                if (!v.ptr) {
                    out->vt = VT_DISPATCH;
                    out->pdispVal = nullptr;
                } else if (IDispatch* dispatch = dispatchOf(v)) {
                    out->vt = VT_DISPATCH;
                    out->pdispVal = dispatch;
                    // dispatchOf lends its pointer; the variant needs a reference of its own
                    // because VariantClear will release one.
                    AddRef(dispatch);
                } else {
                    out->vt = VT_UNKNOWN;
                    out->punkVal = boxed(v);
                }
            } else if constexpr (std::is_same_v<T, bool>) {
                out->vt = VT_BOOL;
                out->boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
            } else if constexpr (std::is_same_v<T, uint8_t>) {
                out->vt = VT_UI1;
                out->bVal = v;
            } else if constexpr (std::is_same_v<T, core::ByteArray>) {
                out->vt = VT_ARRAY | VT_UI1;
                out->parray = arrayOf(v, VT_UI1);
            } else {
                // Takes every kind not named above, so a new Variant kind needs its own branch
                // before this one.
                out->vt = VT_ARRAY | VT_BSTR;
                out->parray = arrayOf(v, VT_BSTR);
            }
        },
        value.value());
}

core::Variant fromVARIANT(const VARIANT& v)
{
    const bool byRef = v.vt & VT_BYREF;
    // With the flag removed, one case serves both forms: 0x4003 becomes VT_I4 and is read through
    // plVal, while plain 3 is read from lVal.
    const VARTYPE type = static_cast<VARTYPE>(v.vt & ~VT_BYREF);
    if (byRef && !v.byref)
        core::raise(core::vbErrObjectNotSet);
    if (type & VT_ARRAY)
        return fromArray(byRef ? *v.pparray : v.parray, static_cast<VARTYPE>(type & ~VT_ARRAY));
    switch (type) {
    case VT_EMPTY:
        return {};
    case VT_NULL:
        return core::Null {};
    case VT_I2:
        return byRef ? *v.piVal : v.iVal;
    case VT_I4:
        return byRef ? *v.plVal : v.lVal;
    case VT_R4:
        return byRef ? *v.pfltVal : v.fltVal;
    case VT_R8:
        return byRef ? *v.pdblVal : v.dblVal;
    case VT_DATE:
        return core::Date { byRef ? *v.pdate : v.date };
    case VT_BSTR:
        return fromBSTR(byRef ? *v.pbstrVal : v.bstrVal);
    // Any non-zero value counts as True, not just -1.
    case VT_BOOL:
        return (byRef ? *v.pboolVal : v.boolVal) != VARIANT_FALSE;
    case VT_UI1:
        return byRef ? *v.pbVal : v.bVal;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        // A dispatch pointer can be read through the IUnknown member because every interface table
        // begins with the same three slots.
        return unboxed(byRef ? *v.ppunkVal : v.punkVal);
    // Valid only by reference. The inner variant may itself be by reference, so the recursion
    // follows the chain to the value.
    case VT_VARIANT:
        if (byRef)
            return fromVARIANT(*v.pvarVal);
        break;
    default:
        break;
    }
    core::raise(458, {}, "Variable uses an Automation type not supported");
}

void writeByRef(const VARIANT& target, const core::Variant& value)
{
    // An argument passed by value has nowhere to store a result, so the call does nothing.
    if (!(target.vt & VT_BYREF) || !target.byref)
        return;
    const VARTYPE type = static_cast<VARTYPE>(target.vt & ~VT_BYREF);
    // Every conversion finishes before its target is changed, so one that raises leaves the old
    // value in place.
    switch (type) {
    case VT_I2:
        *target.piVal = core::CInt(value);
        return;
    case VT_I4:
        *target.plVal = core::CLng(value);
        return;
    case VT_R4:
        *target.pfltVal = static_cast<float>(core::CDbl(value));
        return;
    case VT_R8:
        *target.pdblVal = core::CDbl(value);
        return;
    case VT_DATE:
        *target.pdate = value.holds<core::Date>() ? value.get<core::Date>().value : core::CDbl(value);
        return;
    case VT_BOOL:
        *target.pboolVal = core::CBool(value) ? VARIANT_TRUE : VARIANT_FALSE;
        return;
    case VT_UI1:
        *target.pbVal = core::CByte(value);
        return;
    case VT_BSTR: {
        BSTR text = toBSTR(core::CStr(value));
        // The target owns its string, so the old one is freed once the new text exists.
        SysFreeString(*target.pbstrVal);
        *target.pbstrVal = text;
        return;
    }
    case VT_VARIANT: {
        VARIANT next;
        toVARIANT(value, &next);
        VariantClear(target.pvarVal);
        *target.pvarVal = next;
        return;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        if (!value.isObject())
            core::raise(core::vbErrTypeMismatch);
        VARIANT next;
        toVARIANT(value, &next);
        // The new reference is already held here, so assigning the object that the target holds
        // now cannot destroy it. The reference from toVARIANT passes to the target without another
        // AddRef.
        if (*target.ppunkVal)
            Release(*target.ppunkVal);
        *target.ppunkVal = next.punkVal;
        return;
    }
    default:
        if (type & VT_ARRAY) {
            VARIANT next;
            toVARIANT(value, &next);
            if ((next.vt & ~VT_ARRAY) != (type & ~VT_ARRAY)) {
                VariantClear(&next);
                core::raise(core::vbErrTypeMismatch);
            }
            SafeArrayDestroy(*target.pparray);
            *target.pparray = next.parray;
            return;
        }
        core::raise(core::vbErrTypeMismatch);
    }
}

// Both vectors get their full size up front and must not grow later, since by-reference slots
// point into storage_.
OutgoingArguments::OutgoingArguments(const std::vector<core::Variant>& values, const std::vector<bool>& byRef,
    const std::vector<bool>& omitted)
    : storage_(values.size())
    , slots_(values.size())
{
    const size_t n = values.size();
    for (size_t i = 0; i < n; ++i) {
        // Fills from the back: arguments a, b, c land in the slots as c, b, a, while storage_
        // keeps the caller's order for value(i).
        VARIANT& slot = slots_[n - 1 - i];
        VariantInit(&slot);
        VariantInit(&storage_[i]);
        if (i < omitted.size() && omitted[i]) {
            slot.vt = VT_ERROR;
            slot.scode = DISP_E_PARAMNOTFOUND;
            continue;
        }
        toVARIANT(values[i], &storage_[i]);
        if (i >= byRef.size() || !byRef[i]) {
            slot = storage_[i];
            // Ownership moves to the slot; emptying the storage entry prevents a double free in
            // the destructor.
            VariantInit(&storage_[i]);
        } else if (storage_[i].vt == VT_EMPTY || storage_[i].vt == VT_NULL) {
            // Empty and Null have no data to point at, so the callee gets the whole variant and
            // may store any type in it.
            slot.vt = VT_BYREF | VT_VARIANT;
            slot.pvarVal = &storage_[i];
        } else {
            slot.vt = static_cast<VARTYPE>(storage_[i].vt | VT_BYREF);
            // The members of the union share one address, so this pointer fits whatever type vt
            // names.
            slot.byref = &storage_[i].llVal;
        }
    }
}

OutgoingArguments::~OutgoingArguments()
{
    // Frees by-reference values as the callee left them, including any it replaced; the slots that
    // point at them own nothing.
    for (VARIANT& v : storage_)
        VariantClear(&v);
    for (VARIANT& v : slots_)
        if (!(v.vt & VT_BYREF))
            VariantClear(&v);
}

// With arguments a, b, c and named { 5, 7 }, the slots are c, b, a and the IDs become { 7, 5 }: c
// is 7 and b is 5. The result points into this object and holds until the next call of params or
// the object's end.
DISPPARAMS* OutgoingArguments::params(bool put, const std::vector<DISPID>& named)
{
    // The slots run last argument first, so the named ones lead, the last
    // of them first.
    namedIds_.assign(named.rbegin(), named.rend());
    // A put replaces any names given with the single ID that marks the assigned value.
    if (put)
        namedIds_ = { DISPID_PROPERTYPUT };
    params_ = { slots_.data(), namedIds_.empty() ? nullptr : namedIds_.data(),
        static_cast<UINT>(slots_.size()), static_cast<UINT>(namedIds_.size()) };
    return &params_;
}

// Resetting the record drops the freed pointers, so it can be reused or cleared again.
void clearException(EXCEPINFO& exception)
{
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    exception = {};
}

// Both tests are needed: VT_ERROR can carry other codes, and scode shares its bytes with the other
// values of the union.
bool isMissing(const VARIANT& v)
{
    return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND;
}

} // namespace platform::ole
