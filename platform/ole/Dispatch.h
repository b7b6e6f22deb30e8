#pragma once

#include "platform/core/Variant.h"
#include "platform/ole/Automation.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ole {

// One argument of a late-bound call: a value, a variable passed by
// reference (what the member stores into it comes back), or left out; by
// position, or named after the positional ones.
struct Argument {
    core::Variant value;
    core::Variant* byRef = nullptr;
    bool omitted = false;
    std::string name;

    Argument(core::Variant v)
        : value(std::move(v))
    {
    }
    static Argument ref(core::Variant& variable)
    {
        Argument a(variable);
        a.byRef = &variable;
        return a;
    }
    static Argument missing()
    {
        Argument a(core::Variant {});
        a.omitted = true;
        return a;
    }
    static Argument named(std::string name, core::Variant v)
    {
        Argument a(std::move(v));
        a.name = std::move(name);
        return a;
    }
};

// The host's side of an object's dispatch interface: its members by DISPID
// or by name. A failing member raises its run-time error again here, with
// the number, source and description it crossed with.
class Dispatch {
public:
    explicit Dispatch(ComPtr<IDispatch> dispatch);
    ~Dispatch();
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;

    // The object as the run-time holds it (TypeName "Object").
    static core::Object object(ComPtr<IDispatch> dispatch);
    // The host side of an object that a call gave back; 91 for Nothing, 438
    // for an object that is no dispatch interface.
    static Dispatch& of(const core::Variant& value);

    IDispatch* get() const { return dispatch_.get(); }

    // 438 for a name the object does not know.
    DISPID idOfName(std::string_view name) const;

    // Named arguments come after the positional ones; their names are looked
    // up with the member's (438 for a member, 448 for an argument the object
    // does not know), so only the calls by name take them.
    core::Variant Invoke(DISPID dispid, WORD flags, std::vector<Argument> arguments = {}) const;
    core::Variant Call(DISPID dispid, std::vector<Argument> arguments = {}) const
    {
        return Invoke(dispid, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::move(arguments));
    }
    core::Variant Get(DISPID dispid, std::vector<Argument> arguments = {}) const
    {
        return Invoke(dispid, DISPATCH_PROPERTYGET, std::move(arguments));
    }
    void Let(DISPID dispid, core::Variant value) const;
    void Set(DISPID dispid, core::Variant object) const;
    core::Variant Call(std::string_view name, std::vector<Argument> arguments = {}) const
    {
        return invokeByName(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::move(arguments));
    }
    core::Variant Get(std::string_view name, std::vector<Argument> arguments = {}) const
    {
        return invokeByName(name, DISPATCH_PROPERTYGET, std::move(arguments));
    }
    void Let(std::string_view name, core::Variant value) const { Let(idOfName(name), std::move(value)); }

private:
    core::Variant invokeByName(std::string_view name, WORD flags, std::vector<Argument> arguments) const;
    core::Variant invoke(DISPID dispid, WORD flags, std::vector<Argument> arguments,
        const std::vector<DISPID>& namedIds) const;

    ComPtr<IDispatch> dispatch_;
};

// Raises the run-time error that a failed call stands for: the number a
// DISP_E_EXCEPTION carries (0x800A0000 + n gives n), or the error of the
// failure itself (438 for an unknown member, 13 for a mismatch ...). Frees
// the record's texts.
[[noreturn]] void raiseFailure(HRESULT hr, EXCEPINFO* exception);

// An event handler of the host: the event's DISPID and its arguments in
// declaration order; what it stores into an argument that was passed by
// reference goes back to the object.
using EventHandler = std::function<void(DISPID dispid, std::vector<core::Variant>& arguments)>;

// The host's connection to an object's default source interface, held
// while it lives.
class EventConnection {
public:
    EventConnection() = default;
    // 459 when the object has no default source interface.
    EventConnection(IUnknown* object, EventHandler handler);
    ~EventConnection();
    EventConnection(EventConnection&& other) noexcept;
    EventConnection& operator=(EventConnection&& other) noexcept;
    void disconnect();
    bool connected() const { return static_cast<bool>(point_); }

private:
    ComPtr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};

// Ours as the system numbers it: the class information that names an
// object's default source interface.
inline constexpr IID IID_IProvideClassInfo2 { 0xA6BC3AC0, 0xDBAA, 0x11CE,
    { 0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51 } };
inline constexpr DWORD GUIDKIND_DEFAULT_SOURCE_DISP_IID = 1;
struct IProvideClassInfo2;
struct IProvideClassInfo2Vtbl {
    IUnknownVtbl unknown;
    HRESULT (*GetClassInfo)(IProvideClassInfo2* self, void** typeInfo);
    HRESULT (*GetGUID)(IProvideClassInfo2* self, DWORD kind, GUID* guid);
};
struct IProvideClassInfo2 {
    const IProvideClassInfo2Vtbl* lpVtbl;
};

} // namespace platform::ole
