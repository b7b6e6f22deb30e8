#pragma once

// The automation types of dispatch calls in their binary form (strings,
// variants, arrays, arguments, exceptions) and their conversion to and from
// the run-time's Variant.
#include "platform/core/Variant.h"
#include "platform/ole/Com.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ole {

// A counted UTF-16 string: the byte length in the 4 bytes before the first
// character, a NUL after the last. Null is the empty string.
using BSTR = OLECHAR*;
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
BSTR SysAllocString(std::u16string_view text);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);

std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);
BSTR toBSTR(std::string_view utf8);
std::string fromBSTR(BSTR text);

using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VarEnum : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};

struct SAFEARRAYBOUND {
    ULONG cElements;
    int32_t lLbound;
};
// One-dimensional arrays of bytes or strings.
struct SAFEARRAY {
    uint16_t cDims;
    uint16_t fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};
// VT_UI1 or VT_BSTR elements, zeroed; null for another type.
SAFEARRAY* SafeArrayCreateVector(VARTYPE type, int32_t lowerBound, ULONG count);
void SafeArrayDestroy(SAFEARRAY* array);

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        int64_t llVal;
        int32_t lVal;
        uint8_t bVal;
        int16_t iVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        double date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        uint8_t* pbVal;
        int16_t* piVal;
        int32_t* plVal;
        float* pfltVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        double* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        void* byref;
        struct {
            void* pvRecord;
            void* pRecInfo;
        } record;
    };
};
using VARIANTARG = VARIANT;
static_assert(sizeof(VARIANT) == 8 + 2 * sizeof(void*) || sizeof(VARIANT) == 16);

void VariantInit(VARIANT* v);
// Frees what the variant owns (not what a by-reference one points at).
HRESULT VariantClear(VARIANT* v);

// Dispatch call arguments, the last argument first.
struct DISPPARAMS {
    VARIANTARG* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};
inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

// Invoke's flags.
inline constexpr WORD DISPATCH_METHOD = 1;
inline constexpr WORD DISPATCH_PROPERTYGET = 2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 8;

struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    void* pfnDeferredFillIn;
    SCODE scode;
};

// An owned copy of the value: strings as BSTR, Booleans as -1 or 0, objects
// that stand for a dispatch interface as that interface (with a reference),
// any other object in a box that gives it back on this side.
void toVARIANT(const core::Variant& value, VARIANT* out);
// The value, through a by-reference variant to what it points at. An
// interface becomes an object: a dispatch interface one that the host calls
// (see Dispatch.h), a boxed object the object itself. Types without a
// Variant kind raise 458.
core::Variant fromVARIANT(const VARIANT& v);
// Stores the value where a by-reference argument points, in the type it
// points at (a Variant one takes it as it is); 13 when it does not convert.
void writeByRef(const VARIANT& target, const core::Variant& value);
// Whether an argument is an omitted optional one.
bool isMissing(const VARIANT& v);

// The arguments of one outgoing call in their binary form: the slots last
// argument first, a by-reference one pointing into storage of its value's
// own type (a Variant for Empty and Null), an omitted one as the missing
// marker. Frees what it made when it ends.
class OutgoingArguments {
public:
    OutgoingArguments(const std::vector<core::Variant>& values, const std::vector<bool>& byRef,
        const std::vector<bool>& omitted = {});
    ~OutgoingArguments();
    OutgoingArguments(const OutgoingArguments&) = delete;
    OutgoingArguments& operator=(const OutgoingArguments&) = delete;

    // With put, the one argument is the assigned value. Otherwise the last
    // named.size() arguments are named: named[k] is the DISPID of the k-th of
    // them.
    DISPPARAMS* params(bool put, const std::vector<DISPID>& named = {});
    // A by-reference argument as the call left it.
    core::Variant value(size_t i) const { return fromVARIANT(storage_.at(i)); }

private:
    std::vector<VARIANT> storage_;
    std::vector<VARIANT> slots_;
    std::vector<DISPID> namedIds_;
    DISPPARAMS params_ {};
};

// Frees the texts of an exception record.
void clearException(EXCEPINFO& exception);

// An object's dispatch interface, or null: the Variant side of an interface
// that crosses a call. Objects made by fromVARIANT hold one.
IDispatch* dispatchOf(const core::Object& object);

} // namespace platform::ole
