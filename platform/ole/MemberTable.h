#pragma once

#include "platform/core/Variant.h"
#include "platform/ole/Automation.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ole {

// get, put and putref of one property share its DISPID.
enum class MemberKind : WORD {
    Method = DISPATCH_METHOD,
    Get = DISPATCH_PROPERTYGET,
    Put = DISPATCH_PROPERTYPUT,
    PutRef = DISPATCH_PROPERTYPUTREF,
};

struct Parameter {
    std::string name;
    bool byRef = false;
    bool optional = false;
    // What an omitted optional argument reads as.
    core::Variant defaultValue = {};
};

// The arguments of one call in declaration order, the assigned value of a
// put or putref last. An omitted optional one holds its default; what a
// member stores into a by-reference one goes back to the caller.
class Arguments {
public:
    explicit Arguments(std::vector<core::Variant> values, std::vector<bool> given)
        : values_(std::move(values))
        , given_(std::move(given))
    {
    }
    size_t size() const { return values_.size(); }
    core::Variant& operator[](size_t i) { return values_.at(i); }
    const core::Variant& operator[](size_t i) const { return values_.at(i); }
    // False for an optional argument the caller left out.
    bool given(size_t i) const { return given_.at(i); }

private:
    std::vector<core::Variant> values_;
    std::vector<bool> given_;
};

// One interface's members: what Invoke and GetIDsOfNames answer from.
// Names compare without regard to case. A member raises a run-time error to
// fail; it crosses as DISP_E_EXCEPTION with 0x800A0000 + its number.
class MemberTable {
public:
    using Call = std::function<core::Variant(void* self, Arguments& arguments)>;
    struct Member {
        std::string name;
        DISPID dispid;
        MemberKind kind;
        std::vector<Parameter> parameters;
        Call call;
    };

    explicit MemberTable(std::vector<Member> members);

    // Rows reaching the object as T.
    template <class T> struct Rows {
        using Body = std::function<core::Variant(T& self, Arguments& arguments)>;
        static Member row(
            std::string name, DISPID dispid, MemberKind kind, std::vector<Parameter> parameters, Body body)
        {
            return { std::move(name), dispid, kind, std::move(parameters),
                [body = std::move(body)](
                    void* self, Arguments& a) { return body(*static_cast<T*>(self), a); } };
        }
        static Member method(std::string name, DISPID dispid, std::vector<Parameter> parameters, Body body)
        {
            return row(std::move(name), dispid, MemberKind::Method, std::move(parameters), std::move(body));
        }
        static Member get(std::string name, DISPID dispid, Body body)
        {
            return row(std::move(name), dispid, MemberKind::Get, {}, std::move(body));
        }
        // The value arrives as the last argument.
        static Member put(std::string name, DISPID dispid, Body body)
        {
            return row(std::move(name), dispid, MemberKind::Put, { { "value" } }, std::move(body));
        }
        static Member putRef(std::string name, DISPID dispid, Body body)
        {
            return row(std::move(name), dispid, MemberKind::PutRef, { { "value" } }, std::move(body));
        }
    };

    const std::vector<Member>& members() const { return members_; }
    std::optional<DISPID> idOfName(std::string_view name) const;
    const Member* find(DISPID dispid, WORD flags) const;

    // IDispatch::Invoke on the object self.
    HRESULT invoke(void* self, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result,
        EXCEPINFO* exception, UINT* argumentError) const;
    // IDispatch::GetIDsOfNames: the member's DISPID first, then for further
    // names the position of the member's parameter of that name.
    HRESULT idsOfNames(OLECHAR** names, UINT count, DISPID* dispids) const;

private:
    std::vector<Member> members_;
};

// Fills an exception record from a raised run-time error: scode 0x800A0000
// plus its number, its source and description.
void fillException(
    EXCEPINFO* exception, int32_t number, const std::string& source, const std::string& description);

} // namespace platform::ole
