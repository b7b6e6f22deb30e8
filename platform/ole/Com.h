#pragma once

// The binary form of the component interfaces that the program and its
// control libraries share: every interface is a pointer to an object whose
// first word points at a table of functions in COM slot order, QueryInterface,
// AddRef and Release first; each function takes the interface pointer first.
// GUIDs are 16 bytes in the Windows layout; HRESULT and BOOL are 32-bit.
#include "platform/core/Guid.h"
#include "platform/ole/OleColor.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace platform::ole {

using GUID = core::Guid;
using IID = core::Guid;
using CLSID = core::Guid;
static_assert(sizeof(GUID) == 16 && std::is_standard_layout_v<GUID>);

using ULONG = uint32_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using WORD = uint16_t;
using BOOL = int32_t;
using LCID = uint32_t;
using DISPID = int32_t;
using SCODE = int32_t;
static_assert(sizeof(HRESULT) == 4);

constexpr HRESULT hresult(uint32_t code)
{
    return static_cast<HRESULT>(code);
}
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = hresult(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = hresult(0x80004002);
inline constexpr HRESULT E_POINTER = hresult(0x80004003);
inline constexpr HRESULT E_FAIL = hresult(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = hresult(0x8000FFFF);
inline constexpr HRESULT E_OUTOFMEMORY = hresult(0x8007000E);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = hresult(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hresult(0x80040111);
inline constexpr HRESULT SELFREG_E_CLASS = hresult(0x80040201);
inline constexpr HRESULT CONNECT_E_NOCONNECTION = hresult(0x80040200);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = hresult(0x80040202);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = hresult(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = hresult(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = hresult(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = hresult(0x80020006);
inline constexpr HRESULT DISP_E_EXCEPTION = hresult(0x80020009);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = hresult(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = hresult(0x8002000F);
// A run-time error n crosses an interface as this plus n.
inline constexpr uint32_t kRunTimeErrorBase = 0x800A0000;

constexpr bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}

// The interfaces' identities, as every COM implementation numbers them.
inline constexpr IID IID_IUnknown { 0x00000000, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
inline constexpr IID IID_IDispatch { 0x00020400, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
inline constexpr IID IID_IClassFactory { 0x00000001, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
inline constexpr IID IID_IConnectionPointContainer { 0xB196B284, 0xBAB4, 0x101A,
    { 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07 } };
inline constexpr IID IID_IConnectionPoint { 0xB196B286, 0xBAB4, 0x101A,
    { 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07 } };
struct IUnknown;
struct IUnknownVtbl {
    HRESULT (*QueryInterface)(IUnknown* self, const IID* iid, void** object);
    ULONG (*AddRef)(IUnknown* self);
    ULONG (*Release)(IUnknown* self);
};
struct IUnknown {
    const IUnknownVtbl* lpVtbl;
};

struct VARIANT;
struct DISPPARAMS;
struct EXCEPINFO;
using OLECHAR = char16_t;

struct IDispatch;
struct IDispatchVtbl {
    IUnknownVtbl unknown;
    HRESULT (*GetTypeInfoCount)(IDispatch* self, UINT* count);
    HRESULT (*GetTypeInfo)(IDispatch* self, UINT index, LCID lcid, void** typeInfo);
    HRESULT(*GetIDsOfNames)
    (IDispatch* self, const IID* iid, OLECHAR** names, UINT count, LCID lcid, DISPID* dispids);
    HRESULT(*Invoke)
    (IDispatch* self, DISPID member, const IID* iid, LCID lcid, WORD flags, DISPPARAMS* params,
        VARIANT* result, EXCEPINFO* exception, UINT* argumentError);
};
struct IDispatch {
    const IDispatchVtbl* lpVtbl;
};

struct IClassFactory;
struct IClassFactoryVtbl {
    IUnknownVtbl unknown;
    HRESULT (*CreateInstance)(IClassFactory* self, IUnknown* outer, const IID* iid, void** object);
    HRESULT (*LockServer)(IClassFactory* self, BOOL lock);
};
struct IClassFactory {
    const IClassFactoryVtbl* lpVtbl;
};

struct IConnectionPoint;
struct IConnectionPointContainer;
struct IConnectionPointContainerVtbl {
    IUnknownVtbl unknown;
    HRESULT (*EnumConnectionPoints)(IConnectionPointContainer* self, void** enumerator);
    HRESULT (*FindConnectionPoint)(IConnectionPointContainer* self, const IID* iid, IConnectionPoint** point);
};
struct IConnectionPointContainer {
    const IConnectionPointContainerVtbl* lpVtbl;
};

struct IConnectionPointVtbl {
    IUnknownVtbl unknown;
    HRESULT (*GetConnectionInterface)(IConnectionPoint* self, IID* iid);
    HRESULT (*GetConnectionPointContainer)(IConnectionPoint* self, IConnectionPointContainer** container);
    HRESULT (*Advise)(IConnectionPoint* self, IUnknown* sink, DWORD* cookie);
    HRESULT (*Unadvise)(IConnectionPoint* self, DWORD cookie);
    HRESULT (*EnumConnections)(IConnectionPoint* self, void** enumerator);
};
struct IConnectionPoint {
    const IConnectionPointVtbl* lpVtbl;
};

// The entry points of an in-process server library, with COM's signatures.
using DllGetClassObjectProc = HRESULT(const CLSID* clsid, const IID* iid, void** object);
using DllCanUnloadNowProc = HRESULT();
using DllRegisterServerProc = HRESULT();
using DllUnregisterServerProc = HRESULT();

// Calls through any interface by its IUnknown slots.
inline ULONG AddRef(void* object)
{
    auto* unknown = static_cast<IUnknown*>(object);
    return unknown->lpVtbl->AddRef(unknown);
}
inline ULONG Release(void* object)
{
    auto* unknown = static_cast<IUnknown*>(object);
    return unknown->lpVtbl->Release(unknown);
}
inline HRESULT QueryInterface(void* object, const IID& iid, void** out)
{
    auto* unknown = static_cast<IUnknown*>(object);
    return unknown->lpVtbl->QueryInterface(unknown, &iid, out);
}

// One counted reference on an interface.
template <class T> class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller holds.
    static ComPtr adopt(T* p)
    {
        ComPtr c;
        c.p_ = p;
        return c;
    }
    // Adds a reference of its own.
    static ComPtr share(T* p)
    {
        if (p)
            ole::AddRef(p);
        return adopt(p);
    }
    ComPtr(const ComPtr& o)
        : p_(o.p_)
    {
        if (p_)
            ole::AddRef(p_);
    }
    ComPtr(ComPtr&& o) noexcept
        : p_(std::exchange(o.p_, nullptr))
    {
    }
    ComPtr& operator=(ComPtr o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }
    ~ComPtr() { reset(); }

    void reset()
    {
        if (T* p = std::exchange(p_, nullptr))
            ole::Release(p);
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For an out argument: releases what it held.
    T** put()
    {
        reset();
        return &p_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    T* detach() { return std::exchange(p_, nullptr); }

    // Another interface of the same object, or none.
    template <class U> ComPtr<U> as(const IID& iid) const
    {
        ComPtr<U> other;
        if (p_)
            ole::QueryInterface(p_, iid, other.putVoid());
        return other;
    }

private:
    T* p_ = nullptr;
};

} // namespace platform::ole
