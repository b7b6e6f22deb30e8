/*
 * Gives one C++ object several COM interfaces through a list of small faces, each with its own
 * function table pointer and a link back to the owner. A call arrives at a face, a static function
 * finds the owner, and dispatch calls go on through the face's member table to the served object.
 * The faces share the owner's one reference count, whose last release deletes the owner. Events go
 * the other way: RaiseEvent calls the sinks that advise stored. A control starts without a served
 * object, which createControl makes once its place is known.
 */
#include "platform/core/VbError.h"
#include "platform/forms/FormsControl.h"
#include "platform/ole/Dispatch.h"
#include "platform/ole/server/InprocServer.h"

#include <new>

namespace platform::ole {

// Every interface of an object is one face: the table's pointer first, as
// callers see it, then which object it belongs to.
struct ServerObject::Face {
    // Must stay first: COM callers expect the table at the address they hold, and ServerObject::of
    // reads it there to recognise a face.
    const void* vtbl;
    ServerObject* owner;
    IID iid;
    // Null except in dispatch faces, so just the functions of kDispatchVtbl may use it.
    const MemberTable* members;
};

struct FaceCalls {
    static ServerObject::Face* face(void* self) { return static_cast<ServerObject::Face*>(self); }
    static ServerObject* owner(void* self) { return face(self)->owner; }

    static HRESULT queryInterface(IUnknown* self, const IID* iid, void** out)
    {
        if (!out || !iid)
            return E_POINTER;
        *out = owner(self)->query(*iid);
        return *out ? S_OK : E_NOINTERFACE;
    }
    static ULONG addRef(IUnknown* self) { return owner(self)->addRef(); }
    static ULONG release(IUnknown* self) { return owner(self)->release(); }

    // A count of 0 tells callers that there is no type information, in keeping with typeInfo's
    // E_NOTIMPL; they find members through idsOfNames.
    static HRESULT typeInfoCount(IDispatch*, UINT* count)
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    static HRESULT typeInfo(IDispatch*, UINT, LCID, void** info)
    {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    static HRESULT idsOfNames(IDispatch* self, const IID*, OLECHAR** names, UINT count, LCID, DISPID* dispids)
    {
        return face(self)->members->idsOfNames(names, count, dispids);
    }
    static HRESULT invoke(IDispatch* self, DISPID dispid, const IID*, LCID, WORD flags, DISPPARAMS* params,
        VARIANT* result, EXCEPINFO* exception, UINT* argumentError)
    {
        ServerObject* object = owner(self);
        // The object stays while its own member runs, whatever the member
        // releases.
        object->addRef();
        // self_ is null before a control is placed and after detach. It is passed on unchecked, so
        // the member table has to deal with null.
        const HRESULT hr = face(self)->members->invoke(
            object->self_, dispid, flags, params, result, exception, argumentError);
        // This may delete the object and the face with it, so nothing of either is used
        // afterwards.
        object->release();
        return hr;
    }

    static HRESULT enumPoints(IConnectionPointContainer*, void** enumerator)
    {
        if (enumerator)
            *enumerator = nullptr;
        return E_NOTIMPL;
    }
    static HRESULT findPoint(IConnectionPointContainer* self, const IID* iid, IConnectionPoint** point)
    {
        if (!point || !iid)
            return E_POINTER;
        ServerObject* object = owner(self);
        *point = object->hasEvents_ && *iid == object->events_
            ? static_cast<IConnectionPoint*>(object->query(IID_IConnectionPoint))
            : nullptr;
        return *point ? S_OK : CONNECT_E_NOCONNECTION;
    }

    static HRESULT connectionInterface(IConnectionPoint* self, IID* iid)
    {
        if (!iid)
            return E_POINTER;
        *iid = owner(self)->events_;
        return S_OK;
    }
    static HRESULT pointContainer(IConnectionPoint* self, IConnectionPointContainer** container)
    {
        if (!container)
            return E_POINTER;
        *container
            = static_cast<IConnectionPointContainer*>(owner(self)->query(IID_IConnectionPointContainer));
        return S_OK;
    }
    static HRESULT advise(IConnectionPoint* self, IUnknown* sink, DWORD* cookie)
    {
        if (!sink || !cookie)
            return E_POINTER;
        ServerObject* object = owner(self);
        ComPtr<IDispatch> dispatch;
        // A sink may answer to the event interface itself or to plain IDispatch. Events are sent
        // through Invoke, which both have, so either will do.
        if (FAILED(QueryInterface(sink, object->events_, dispatch.putVoid()))
            && FAILED(QueryInterface(sink, IID_IDispatch, dispatch.putVoid())))
            return CONNECT_E_CANNOTCONNECT;
        *cookie = object->nextCookie_++;
        // Cookies count up from 1 and are not given again after unadvise: with sinks 1 and 2,
        // removing 1 and adding another gives 3.
        object->sinks_.push_back({ *cookie, std::move(dispatch) });
        return S_OK;
    }
    static HRESULT unadvise(IConnectionPoint* self, DWORD cookie)
    {
        auto& sinks = owner(self)->sinks_;
        for (auto it = sinks.begin(); it != sinks.end(); ++it)
            if (it->cookie == cookie) {
                // The reference goes after the entry, in case the sink's
                // end calls back.
                ComPtr<IDispatch> ending = std::move(it->dispatch);
                sinks.erase(it);
                return S_OK;
            }
        return CONNECT_E_NOCONNECTION;
    }
    static HRESULT enumConnections(IConnectionPoint*, void** enumerator)
    {
        if (enumerator)
            *enumerator = nullptr;
        return E_NOTIMPL;
    }

    static HRESULT classInfo(IProvideClassInfo2*, void** info)
    {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    static HRESULT classGuid(IProvideClassInfo2* self, DWORD kind, GUID* guid)
    {
        if (!guid)
            return E_POINTER;
        // This face is made just for objects with events, so events_ is set whenever this is
        // reached.
        if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID)
            return E_INVALIDARG;
        *guid = owner(self)->events_;
        return S_OK;
    }

    static HRESULT createControl(
        forms::IFormsControl* self, const forms::ControlPlace* place, forms::Control** out)
    {
        if (!place || !out)
            return E_POINTER;
        *out = nullptr;
        ServerObject* object = owner(self);
        // Refuses an object without a maker, and a control already placed, since its identity can
        // reach one C++ object at a time.
        if (!object->maker_ || object->self_)
            return E_UNEXPECTED;
        try {
            ServerObject::Placed placed = object->maker_(*place);
            object->self_ = placed.self;
            // The control gets a reference to its COM identity and a callback that clears self_,
            // so that calls arriving after the control's end do not reach a dead object.
            placed.userControl->hostAs(
                ComPtr<IUnknown>::share(object->unknown()), [object] { object->detach(); });
            *out = placed.control.release();
        } catch (const core::VbError&) {
            // C++ exceptions must not cross a COM call, so they become result codes here.
            return E_FAIL;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }
};

namespace {

constexpr IUnknownVtbl kUnknown { &FaceCalls::queryInterface, &FaceCalls::addRef, &FaceCalls::release };
constexpr IDispatchVtbl kDispatchVtbl { kUnknown, &FaceCalls::typeInfoCount, &FaceCalls::typeInfo,
    &FaceCalls::idsOfNames, &FaceCalls::invoke };
constexpr IConnectionPointContainerVtbl kContainerVtbl { kUnknown, &FaceCalls::enumPoints,
    &FaceCalls::findPoint };
constexpr IConnectionPointVtbl kPointVtbl { kUnknown, &FaceCalls::connectionInterface,
    &FaceCalls::pointContainer, &FaceCalls::advise, &FaceCalls::unadvise, &FaceCalls::enumConnections };
constexpr IProvideClassInfo2Vtbl kClassInfoVtbl { kUnknown, &FaceCalls::classInfo, &FaceCalls::classGuid };
constexpr forms::IFormsControlVtbl kFormsControlVtbl { kUnknown, &FaceCalls::createControl };

// Compares table addresses, not contents. Each library has its own copies of these tables, so an
// object from another server library is not taken for one of ours.
bool isFaceTable(const void* vtbl)
{
    return vtbl == &kDispatchVtbl || vtbl == &kContainerVtbl || vtbl == &kPointVtbl || vtbl == &kClassInfoVtbl
        || vtbl == &kFormsControlVtbl;
}

} // namespace

ServerObject::ServerObject(const Shape& shape, void* self, std::function<void()> destroy, ControlMaker maker)
    : self_(self)
    , destroy_(std::move(destroy))
    , maker_(std::move(maker))
{
    // The dispatch faces come first, so that front() is the default interface, which dispatch()
    // and unknown() return. The list must not grow after construction, since that would move faces
    // whose addresses callers hold.
    for (const Interface& i : shape.interfaces)
        faces_.push_back({ &kDispatchVtbl, this, i.iid, i.members });
    // An object with two dispatch interfaces and events has 2 + 3 = 5 faces; a control of that
    // shape has 6.
    if (shape.events) {
        events_ = *shape.events;
        hasEvents_ = true;
        faces_.push_back({ &kContainerVtbl, this, IID_IConnectionPointContainer, nullptr });
        faces_.push_back({ &kPointVtbl, this, IID_IConnectionPoint, nullptr });
        faces_.push_back({ &kClassInfoVtbl, this, IID_IProvideClassInfo2, nullptr });
    }
    if (maker_)
        faces_.push_back({ &kFormsControlVtbl, this, forms::IID_IFormsControl, nullptr });
    serverObjectMade();
}

ServerObject::~ServerObject()
{
    // detach clears self_, so an object that has already ended is not destroyed again. A control
    // has no destroy_, because createControl hands its ownership to the host.
    if (destroy_ && self_)
        destroy_();
    serverObjectEnded();
}

ComPtr<IUnknown> ServerObject::makeControl(const Shape& shape, ControlMaker maker)
{
    auto* object = new ServerObject(shape, nullptr, {}, std::move(maker));
    // The count starts at 1, and adopt takes over that reference instead of adding one.
    return ComPtr<IUnknown>::adopt(object->unknown());
}

ServerObject* ServerObject::of(void* face)
{
    // Reads a pointer at the given address before anything is known about it, so face must be null
    // or point to a COM object.
    if (!face || !isFaceTable(*static_cast<const void* const*>(face)))
        return nullptr;
    return static_cast<Face*>(face)->owner;
}

void* ServerObject::query(const IID& iid)
{
    Face* found = nullptr;
    // Whichever face is asked, IUnknown is answered with the same pointer; COM callers compare
    // these pointers to tell whether two interfaces belong to one object.
    if (iid == IID_IUnknown || iid == IID_IDispatch)
        found = &faces_.front();
    for (Face& f : faces_)
        if (!found && f.iid == iid)
            found = &f;
    if (found)
        addRef();
    return found;
}

ULONG ServerObject::addRef()
{
    return ++references_;
}

ULONG ServerObject::release()
{
    // Kept in a local because references_ no longer exists after the delete.
    const ULONG left = --references_;
    if (!left)
        delete this;
    return left;
}

void ServerObject::RaiseEvent(
    DISPID dispid, std::vector<core::Variant>& arguments, const std::vector<bool>& byRef)
{
    if (sinks_.empty())
        return;
    // A sink may drop the last outside reference while it runs. The guard below gives this one
    // back even when a handler's error leaves the function as an exception.
    addRef();
    struct Held {
        ServerObject* o;
        ~Held() { o->release(); }
    } held { this };
    // A sink may disconnect while it runs: call a copy of the list.
    const std::vector<Sink> sinks = sinks_;
    for (const Sink& sink : sinks) {
        // Packed afresh for each sink, so that one sink's change reaches the next: if the first
        // sets a by-reference argument from 0 to 1, the second is called with 1.
        OutgoingArguments outgoing(arguments, byRef);
        EXCEPINFO exception {};
        const HRESULT hr = sink.dispatch->lpVtbl->Invoke(sink.dispatch.get(), dispid, &IID_IUnknown, 0,
            DISPATCH_METHOD, outgoing.params(false), nullptr, &exception, nullptr);
        // A failure is raised before the copying below, so this sink's changes are lost and the
        // sinks after it are not called.
        if (FAILED(hr)) {
            raiseFailure(hr, &exception);
        }
        // byRef may be shorter than arguments; the arguments beyond its end count as passed by
        // value.
        for (size_t i = 0; i < arguments.size(); ++i)
            if (i < byRef.size() && byRef[i])
                arguments[i] = outgoing.value(i);
    }
}

void RaiseEvent(const forms::UserControl& control, DISPID dispid, std::vector<core::Variant>& arguments,
    const std::vector<bool>& byRef)
{
    if (ServerObject* object = ServerObject::of(control.object()))
        object->RaiseEvent(dispid, arguments, byRef);
}

} // namespace platform::ole
