#pragma once

#include "platform/ole/Com.h"

#include <atomic>

namespace platform::ole {

// The IUnknown slots of a small object of one interface, which begins with
// its interface pointer, holds `std::atomic<ULONG> references` (1 when
// made) and answers `bool answers(const IID&) const`; it ends with its last
// reference.
template <class T> struct CountedObject {
    static HRESULT queryInterface(IUnknown* self, const IID* iid, void** out)
    {
        if (!out || !iid)
            return E_POINTER;
        if (*iid == IID_IUnknown || reinterpret_cast<T*>(self)->answers(*iid)) {
            *out = self;
            AddRef(self);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    static ULONG addRef(IUnknown* self) { return ++reinterpret_cast<T*>(self)->references; }
    static ULONG release(IUnknown* self)
    {
        auto* object = reinterpret_cast<T*>(self);
        const ULONG left = --object->references;
        if (!left)
            delete object;
        return left;
    }
    static constexpr IUnknownVtbl unknown { &queryInterface, &addRef, &release };
};

} // namespace platform::ole
