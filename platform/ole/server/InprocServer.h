#pragma once

// The server side of an in-process server library: what the library serves,
// and the objects it hands out. Linked into each server library, which
// exports nothing but the four entry points (capsilo_inproc_server in
// cmake/InprocServer.cmake).
#include "platform/forms/UserControl.h"
#include "platform/ole/Com.h"
#include "platform/ole/MemberTable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ole {

// One COM identity: a dispatch interface per member table (the first the
// default), the connection point of its default source interface when it
// has events, and for a control the interface its host places it through.
// It lives while references on it do; the C++ object it serves ends with it
// (a plain object) or with its form (a control), after which its members
// fail with E_UNEXPECTED.
class ServerObject {
public:
    struct Interface {
        IID iid;
        const MemberTable* members;
    };
    struct Shape {
        std::vector<Interface> interfaces;
        std::optional<IID> events;
    };
    // A control made at its place: the form's object, and the C++ object
    // the member tables reach.
    struct Placed {
        std::unique_ptr<forms::Control> control;
        void* self;
        forms::UserControl* userControl;
    };
    using ControlMaker = std::function<Placed(const forms::ControlPlace&)>;

    // A plain object, which ends when the last reference goes.
    template <class T> static ComPtr<IDispatch> make(const Shape& shape, std::unique_ptr<T> self)
    {
        T* raw = self.release();
        auto* object = new ServerObject(shape, raw, [raw] { delete raw; }, {});
        return ComPtr<IDispatch>::adopt(object->dispatch());
    }
    // A control object without its control: the host places it.
    static ComPtr<IUnknown> makeControl(const Shape& shape, ControlMaker maker);
    template <class T> static ComPtr<IUnknown> makeControl(const Shape& shape)
    {
        return makeControl(shape, [](const forms::ControlPlace& place) {
            auto control = std::make_unique<T>(place);
            T* self = control.get();
            return Placed { std::move(control), self, self };
        });
    }
    // The object behind one of its interfaces, or null for another kind.
    static ServerObject* of(void* face);

    IDispatch* dispatch() { return reinterpret_cast<IDispatch*>(&faces_.front()); }
    IUnknown* unknown() { return reinterpret_cast<IUnknown*>(&faces_.front()); }
    // The interface of the given identity, with a reference, or null.
    void* query(const IID& iid);
    ULONG addRef();
    ULONG release();

    // Calls every connected sink with the event; a by-reference argument's
    // changed value comes back into arguments. An error a handler raised is
    // raised again here.
    void RaiseEvent(
        DISPID dispid, std::vector<core::Variant>& arguments, const std::vector<bool>& byRef = {});
    // The served C++ object ended: calls fail from now on.
    void detach() { self_ = nullptr; }

    struct Face;

private:
    ServerObject(const Shape& shape, void* self, std::function<void()> destroy, ControlMaker maker);
    ~ServerObject();

    std::vector<Face> faces_;
    IID events_ {};
    bool hasEvents_ = false;
    ULONG references_ = 1;
    void* self_;
    std::function<void()> destroy_;
    ControlMaker maker_;
    struct Sink {
        DWORD cookie;
        ComPtr<IDispatch> dispatch;
    };
    std::vector<Sink> sinks_;
    DWORD nextCookie_ = 1;

    friend struct FaceCalls;
};

// One class the library serves. A creatable class has a ProgID and makes a
// new object; a class without is known to the library only.
struct ServedClass {
    std::string name;
    CLSID clsid;
    std::string progId;
    bool control = false;
    std::function<ComPtr<IUnknown>()> create;
};

struct ServerDefinition {
    GUID typeLibrary;
    std::string version;
    std::vector<ServedClass> classes;
};

// Raises an event of a control that a server library made (see
// ServerObject::RaiseEvent); nothing for a control without an object.
void RaiseEvent(const forms::UserControl& control, DISPID dispid, std::vector<core::Variant>& arguments,
    const std::vector<bool>& byRef = {});

// Defined by each server library: what it serves.
const ServerDefinition& inprocServerDefinition();

// The objects and class-object locks of this library now alive; the library
// may be unloaded only at 0.
void serverObjectMade();
void serverObjectEnded();
void serverLock(bool lock);
bool serverInUse();

} // namespace platform::ole
