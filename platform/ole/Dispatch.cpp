/*
 * Carries late-bound calls from the host to an IDispatch and events from such an object back to
 * the host. A call by name first turns its names into DISPIDs, then joins the calls by DISPID in
 * invoke, which converts the arguments, makes the call and copies by-reference results back.
 * Failures leave as run-time errors through raiseFailure. A map shared by all Dispatch objects
 * records which host objects wrap an interface, so that an untyped object pointer can be checked
 * before it is cast. EventConnection works the other way: it hands the object an EventSink, whose
 * invoke runs the host's handler.
 */
#include "platform/ole/Dispatch.h"

#include "platform/core/VbError.h"
#include "platform/ole/CountedObject.h"
#include "platform/ole/MemberTable.h"

#include <atomic>
#include <map>

namespace platform::ole {

namespace {

// The interfaces of the host's Dispatch objects, for turning one back into
// its interface when it is passed on.
std::map<const void*, IDispatch*>& hostObjects()
{
    // Keyed by the address of the Dispatch itself. The interface pointers are borrowed: the
    // Dispatch owns the reference and takes its entry out when it ends.
    static std::map<const void*, IDispatch*> objects;
    return objects;
}

// A failure without an entry here keeps its HRESULT as the error number, so E_FAIL is raised as
// 0x80004005 read as a signed value.
int32_t errorOf(HRESULT hr)
{
    switch (hr) {
    case DISP_E_MEMBERNOTFOUND:
    case DISP_E_UNKNOWNNAME:
        return 438;
    case DISP_E_TYPEMISMATCH:
        return core::vbErrTypeMismatch;
    case DISP_E_BADPARAMCOUNT:
    case DISP_E_PARAMNOTFOUND:
        return 450;
    case DISP_E_PARAMNOTOPTIONAL:
        return 449;
    case E_OUTOFMEMORY:
        return core::vbErrOutOfMemory;
    case E_NOINTERFACE:
        return 430;
    default:
        return hr;
    }
}

} // namespace

void raiseFailure(HRESULT hr, EXCEPINFO* exception)
{
    // The low word is the number only under the run-time error base: 0x800A01B6 gives 0x1B6, which
    // is 438, while 0x80004005 passes through whole.
    if (hr == DISP_E_EXCEPTION && exception) {
        const auto code = static_cast<uint32_t>(exception->scode);
        const int32_t number = (code & 0xFFFF0000) == kRunTimeErrorBase ? static_cast<int32_t>(code & 0xFFFF)
                                                                        : exception->scode;
        // The texts are copied before clearException frees them; it has to run before the raise,
        // which does not return.
        std::string source = fromBSTR(exception->bstrSource);
        std::string description = fromBSTR(exception->bstrDescription);
        clearException(*exception);
        core::raise(number, std::move(source), std::move(description));
    }
    core::raise(errorOf(hr));
}

Dispatch::Dispatch(ComPtr<IDispatch> dispatch)
    : dispatch_(std::move(dispatch))
{
    // The address serves as the key for the object's whole life, which is why Dispatch can be
    // neither copied nor assigned.
    hostObjects()[this] = dispatch_.get();
}

Dispatch::~Dispatch()
{
    hostObjects().erase(this);
}

core::Object Dispatch::object(ComPtr<IDispatch> dispatch)
{
    if (!dispatch)
        return {};
    return { std::make_shared<Dispatch>(std::move(dispatch)), "Object" };
}

Dispatch& Dispatch::of(const core::Variant& value)
{
    if (!value.isObject() || !value.get<core::Object>().ptr)
        core::raise(core::vbErrObjectNotSet);
    const core::Object& o = value.get<core::Object>();
    // The lookup must come before the cast: the pointer does not tell its type, and only an
    // address in the map is known to be a Dispatch.
    if (!hostObjects().count(o.ptr.get()))
        core::raise(438);
    return *static_cast<Dispatch*>(o.ptr.get());
}

IDispatch* dispatchOf(const core::Object& object)
{
    // The pointer returned is borrowed, with no reference added, and is null for an object that
    // wraps no interface.
    auto it = hostObjects().find(object.ptr.get());
    return it == hostObjects().end() ? nullptr : it->second;
}

DISPID Dispatch::idOfName(std::string_view name) const
{
    std::u16string text = toUtf16(name);
    OLECHAR* names[] = { text.data() };
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(dispatch_->lpVtbl->GetIDsOfNames(dispatch_.get(), &IID_IUnknown, names, 1, 0, &id)))
        core::raise(438);
    return id;
}

core::Variant Dispatch::Invoke(DISPID dispid, WORD flags, std::vector<Argument> arguments) const
{
    for (const Argument& a : arguments)
        if (!a.name.empty())
            core::raise(448);
    return invoke(dispid, flags, std::move(arguments), {});
}

core::Variant Dispatch::invokeByName(std::string_view name, WORD flags, std::vector<Argument> arguments) const
{
    // The member's name goes first and the argument names follow in call order; the ids come back
    // in the same order.
    std::vector<std::u16string> texts { toUtf16(name) };
    bool named = false;
    for (const Argument& a : arguments) {
        // Named arguments follow the positional ones.
        if (named && a.name.empty())
            core::raise(core::vbErrInvalidCall);
        named = !a.name.empty();
        if (named)
            texts.push_back(toUtf16(a.name));
    }
    if (texts.size() == 1)
        return invoke(idOfName(name), flags, std::move(arguments), {});
    // Pointers are taken only once texts is complete, since a push_back could move the strings and
    // leave earlier pointers dangling.
    std::vector<OLECHAR*> names;
    for (std::u16string& text : texts)
        names.push_back(text.data());
    std::vector<DISPID> ids(names.size(), DISPID_UNKNOWN);
    if (FAILED(dispatch_->lpVtbl->GetIDsOfNames(
            dispatch_.get(), &IID_IUnknown, names.data(), UINT(names.size()), 0, ids.data()))) {
        // Both failures return the same HRESULT, so the member's own id tells them apart: if it
        // was found, an argument name was the unknown one.
        if (ids[0] == DISPID_UNKNOWN)
            core::raise(438);
        core::raise(448);
    }
    // With one positional and one named argument, ids holds two entries: ids[0] is the member and
    // only ids[1] is passed as a named id.
    return invoke(ids[0], flags, std::move(arguments), { ids.begin() + 1, ids.end() });
}

core::Variant Dispatch::invoke(
    DISPID dispid, WORD flags, std::vector<Argument> arguments, const std::vector<DISPID>& namedIds) const
{
    std::vector<core::Variant> values;
    std::vector<bool> byRef, omitted;
    for (const Argument& a : arguments) {
        values.push_back(a.value);
        byRef.push_back(a.byRef != nullptr);
        omitted.push_back(a.omitted);
    }
    // The three lists share the index of arguments, and value(i) below is read by that same index.
    OutgoingArguments outgoing(values, byRef, omitted);
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception {};
    UINT argumentError = 0;
    const HRESULT hr = dispatch_->lpVtbl->Invoke(dispatch_.get(), dispid, &IID_IUnknown, 0, flags,
        outgoing.params(flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF), namedIds), &result,
        &exception, &argumentError);
    if (FAILED(hr)) {
        VariantClear(&result);
        raiseFailure(hr, &exception);
    }
    // A failed call has already left through raiseFailure, so the caller's variables are written
    // only after success.
    for (size_t i = 0; i < arguments.size(); ++i)
        if (arguments[i].byRef)
            *arguments[i].byRef = outgoing.value(i);
    // The result is converted before VariantClear releases what the VARIANT holds.
    core::Variant value = fromVARIANT(result);
    VariantClear(&result);
    return value;
}

void Dispatch::Let(DISPID dispid, core::Variant value) const
{
    std::vector<Argument> arguments;
    arguments.emplace_back(std::move(value));
    Invoke(dispid, DISPATCH_PROPERTYPUT, std::move(arguments));
}

void Dispatch::Set(DISPID dispid, core::Variant object) const
{
    std::vector<Argument> arguments;
    arguments.emplace_back(std::move(object));
    Invoke(dispid, DISPATCH_PROPERTYPUTREF, std::move(arguments));
}

namespace {

// The host's event sink: a dispatch interface of its own that the object
// calls for every event.
struct EventSink {
    // Must stay the first field: of() and CountedObject cast the interface pointer straight to the
    // sink.
    IDispatch dispatch;
    std::atomic<ULONG> references { 1 };
    IID events;
    EventHandler handler;

    static EventSink* of(IDispatch* self) { return reinterpret_cast<EventSink*>(self); }
    // IID_IUnknown is answered in CountedObject. The source's own event interface must be answered
    // too, as a connection point may ask for that rather than IDispatch.
    bool answers(const IID& iid) const { return iid == IID_IDispatch || iid == events; }
    static HRESULT typeInfoCount(IDispatch*, UINT* count)
    {
        if (count)
            *count = 0;
        return S_OK;
    }
    static HRESULT typeInfo(IDispatch*, UINT, LCID, void**) { return E_NOTIMPL; }
    static HRESULT idsOfNames(IDispatch*, const IID*, OLECHAR**, UINT, LCID, DISPID*) { return E_NOTIMPL; }
    static HRESULT invoke(IDispatch* self, DISPID dispid, const IID*, LCID, WORD, DISPPARAMS* params,
        VARIANT*, EXCEPINFO* exception, UINT*)
    {
        EventSink* sink = of(self);
        const UINT n = params ? params->cArgs : 0;
        try {
            std::vector<core::Variant> arguments;
            // rgvarg holds the arguments last first: of two, the first is rgvarg[1] and the second
            // rgvarg[0]. The write-back below uses the same reversal, so the handler must leave
            // the vector at least as long as it was.
            for (UINT i = 0; i < n; ++i)
                arguments.push_back(fromVARIANT(params->rgvarg[n - 1 - i]));
            if (sink->handler)
                sink->handler(dispid, arguments);
            for (UINT i = 0; i < n; ++i)
                writeByRef(params->rgvarg[n - 1 - i], arguments[i]);
        } catch (const core::VbError& e) {
            // A C++ exception must not cross the COM call, so the handler's error travels in the
            // exception record.
            fillException(exception, e.number(), e.source(), e.description());
            return DISP_E_EXCEPTION;
        }
        return S_OK;
    }
};
constexpr IDispatchVtbl kEventSinkVtbl { CountedObject<EventSink>::unknown, &EventSink::typeInfoCount,
    &EventSink::typeInfo, &EventSink::idsOfNames, &EventSink::invoke };

} // namespace

EventConnection::EventConnection(IUnknown* object, EventHandler handler)
{
    ComPtr<IUnknown> unknown = ComPtr<IUnknown>::share(object);
    auto info = unknown.as<IProvideClassInfo2>(IID_IProvideClassInfo2);
    auto container = unknown.as<IConnectionPointContainer>(IID_IConnectionPointContainer);
    IID events {};
    ComPtr<IConnectionPoint> point;
    if (!info || !container
        || FAILED(info->lpVtbl->GetGUID(info.get(), GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events))
        || FAILED(container->lpVtbl->FindConnectionPoint(container.get(), &events, point.put())))
        core::raise(459, {}, "Object or class does not support the set of events");
    auto* sink = new EventSink { { &kEventSinkVtbl }, 1, events, std::move(handler) };
    const HRESULT hr = point->lpVtbl->Advise(point.get(), reinterpret_cast<IUnknown*>(sink), &cookie_);
    // Gives up the reference the sink was made with. After a successful Advise the connection
    // point's own reference keeps it alive; after a failed one this deletes it.
    Release(sink);
    if (FAILED(hr))
        core::raise(459, {}, "Object or class does not support the set of events");
    // Set only once Advise has succeeded, so a connection with a point also has a valid cookie.
    point_ = std::move(point);
}

EventConnection::~EventConnection()
{
    disconnect();
}

EventConnection::EventConnection(EventConnection&& other) noexcept
    : point_(std::move(other.point_))
    , cookie_(std::exchange(other.cookie_, 0))
{
}

EventConnection& EventConnection::operator=(EventConnection&& other) noexcept
{
    // Without this test, assigning a connection to itself would disconnect it.
    if (this != &other) {
        disconnect();
        point_ = std::move(other.point_);
        cookie_ = std::exchange(other.cookie_, 0);
    }
    return *this;
}

void EventConnection::disconnect()
{
    // Clearing the point afterwards makes a second call do nothing, so the destructor may follow
    // an explicit disconnect.
    if (point_)
        point_->lpVtbl->Unadvise(point_.get(), cookie_);
    point_.reset();
    cookie_ = 0;
}

} // namespace platform::ole
