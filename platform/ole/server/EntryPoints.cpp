// The four exports of a server library, with COM's signatures, and its
// class objects.
#include "platform/ole/InprocServers.h"
#include "platform/ole/server/InprocServer.h"

#include <dlfcn.h>

#include <atomic>
#include <new>

namespace platform::ole {

namespace {

std::atomic<long> objectsAlive { 0 };
std::atomic<long> locksHeld { 0 };

// One class object per creatable class, for as long as the library is
// loaded; it counts no object of its own, only the locks it is given.
struct ClassObject {
    // Must stay the first member: callers hold its address as their IClassFactory pointer, and
    // of() casts that address back to the ClassObject.
    IClassFactory factory;
    const ServedClass* served;

    static ClassObject* of(void* self) { return static_cast<ClassObject*>(self); }
    // Hands out self without counting a reference, which fits the fixed counts of addRef and
    // release.
    static HRESULT queryInterface(IUnknown* self, const IID* iid, void** out)
    {
        if (!out || !iid)
            return E_POINTER;
        if (*iid == IID_IUnknown || *iid == IID_IClassFactory) {
            *out = self;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constant because the object lives in the static list of classObjects(), so no
    // Release may end it.
    static ULONG addRef(IUnknown*) { return 2; }
    static ULONG release(IUnknown*) { return 1; }
    static HRESULT createInstance(IClassFactory* self, IUnknown* outer, const IID* iid, void** out)
    {
        if (!out || !iid)
            return E_POINTER;
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        try {
            // This local reference is dropped on return. The caller keeps the object through the
            // one QueryInterface adds; if the object lacks the wanted interface, it ends here.
            ComPtr<IUnknown> object = of(self)->served->create();
            if (!object)
                return E_OUTOFMEMORY;
            return QueryInterface(object.get(), *iid, out);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    static HRESULT lockServer(IClassFactory*, BOOL lock)
    {
        serverLock(lock != 0);
        return S_OK;
    }
};
constexpr IClassFactoryVtbl kClassObjectVtbl { { &ClassObject::queryInterface, &ClassObject::addRef,
                                                   &ClassObject::release },
    &ClassObject::createInstance, &ClassObject::lockServer };

std::vector<ClassObject>& classObjects()
{
    // Built on first use and not resized afterwards, so the factory addresses given to callers
    // stay valid. The entries point into the definition's classes, which must stay in place too.
    static std::vector<ClassObject> objects = [] {
        std::vector<ClassObject> made;
        for (const ServedClass& c : inprocServerDefinition().classes)
            if (!c.progId.empty() && c.create)
                made.push_back({ { &kClassObjectVtbl }, &c });
        return made;
    }();
    return objects;
}

// The library's own file, as the loader found it.
std::string libraryPath()
{
    // dladdr finds the library by the address of a function inside it. realpath then makes the
    // path absolute, so that a registration does not depend on the current directory.
    Dl_info info {};
    if (!dladdr(reinterpret_cast<void*>(&libraryPath), &info) || !info.dli_fname)
        return {};
    char resolved[4096];
    return realpath(info.dli_fname, resolved) ? std::string(resolved) : std::string(info.dli_fname);
}

// Goes on after a failure and returns the last one: if the second of three classes fails, the
// third is still tried and the caller gets the second's code.
template <class Each> HRESULT forEachCreatable(Each each)
{
    const ServerDefinition& definition = inprocServerDefinition();
    const std::string library = libraryPath();
    if (library.empty())
        return SELFREG_E_CLASS;
    HRESULT result = S_OK;
    for (const ServedClass& c : definition.classes)
        if (!c.progId.empty() && c.create) {
            const HRESULT hr = each(ClassRegistration {
                c.clsid, c.progId, library, c.control, definition.typeLibrary, definition.version });
            if (FAILED(hr))
                result = hr;
        }
    return result;
}

} // namespace

void serverObjectMade()
{
    ++objectsAlive;
}

void serverObjectEnded()
{
    --objectsAlive;
}

// An unlock at 0 is ignored, so a surplus one cannot cancel a later lock.
void serverLock(bool lock)
{
    if (lock)
        ++locksHeld;
    else if (locksHeld > 0)
        --locksHeld;
}

bool serverInUse()
{
    return objectsAlive > 0 || locksHeld > 0;
}

} // namespace platform::ole

using namespace platform::ole;

extern "C" HRESULT DllGetClassObject(const CLSID* clsid, const IID* iid, void** object)
{
    if (!clsid || !iid || !object)
        return E_POINTER;
    *object = nullptr;
    // A class without a ProgID has no class object, so its CLSID is answered as not available.
    for (ClassObject& c : classObjects())
        if (c.served->clsid == *clsid)
            return QueryInterface(&c.factory, *iid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

// S_FALSE keeps the library loaded. A client holding just a class object is not counted and needs
// a server lock.
extern "C" HRESULT DllCanUnloadNow()
{
    return serverInUse() ? S_FALSE : S_OK;
}

extern "C" HRESULT DllRegisterServer()
{
    return forEachCreatable(&registerClass);
}

extern "C" HRESULT DllUnregisterServer()
{
    return forEachCreatable(&unregisterClass);
}
