/*
 * Serves IDispatch calls on an object from a table of its members. Names become DISPIDs in
 * idsOfNames; invoke then finds the row for a DISPID and the call's flags, sorts the caller's
 * arguments into declaration order, runs the member and converts its results back. Errors thrown
 * by a member become HRESULTs, with the details in an EXCEPINFO. The table itself is not changed
 * by a call.
 */
#include "platform/ole/MemberTable.h"

#include "platform/core/VbError.h"

#include <cctype>
#include <new>

namespace platform::ole {

namespace {

bool sameMemberName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter: tolower is undefined for a negative char, which bytes of non-ASCII text
    // can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The name must be non-null and end with a zero; idsOfNames tests for null before it calls this.
std::string nameText(const OLECHAR* name)
{
    std::u16string_view text(name);
    return toUtf8(text);
}

bool isPut(MemberKind kind)
{
    return kind == MemberKind::Put || kind == MemberKind::PutRef;
}

} // namespace

MemberTable::MemberTable(std::vector<Member> members)
    : members_(std::move(members))
{
}

// When several rows share a name, the first one gives the DISPID.
std::optional<DISPID> MemberTable::idOfName(std::string_view name) const
{
    for (const Member& m : members_)
        if (sameMemberName(m.name, name))
            return m.dispid;
    return std::nullopt;
}

// The flags are matched against MemberKind bit by bit. The whole table is searched for one kind
// before the next, so the order of the rows does not decide between kinds. The pointer returned
// points into members_.
const MemberTable::Member* MemberTable::find(DISPID dispid, WORD flags) const
{
    // A caller that asks for a method or a value takes either, the method first.
    for (const MemberKind kind : { MemberKind::Method, MemberKind::Get, MemberKind::Put, MemberKind::PutRef })
        if (flags & static_cast<WORD>(kind))
            for (const Member& m : members_)
                if (m.dispid == dispid && m.kind == kind)
                    return &m;
    return nullptr;
}

void fillException(
    EXCEPINFO* exception, int32_t number, const std::string& source, const std::string& description)
{
    if (!exception)
        return;
    *exception = {};
    exception->bstrSource = toBSTR(source);
    exception->bstrDescription = toBSTR(description);
    // The reverse of what raiseFailure reads: 13 becomes 0x800A000D, while zero, negative numbers
    // and those above 0xFFFF are stored as they are.
    exception->scode = number > 0 && number <= 0xFFFF ? static_cast<SCODE>(kRunTimeErrorBase + number)
                                                      : static_cast<SCODE>(number);
}

HRESULT MemberTable::invoke(void* self, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result,
    EXCEPINFO* exception, UINT* argumentError) const
{
    const Member* member = find(dispid, flags);
    if (!member)
        return DISP_E_MEMBERNOTFOUND;
    if (!self)
        return E_UNEXPECTED;
    const UINT total = params ? params->cArgs : 0;
    const UINT named = params ? params->cNamedArgs : 0;
    // Also keeps the unsigned subtraction for positional below from wrapping round.
    if (named > total)
        return DISP_E_BADPARAMCOUNT;
    if ((total && !params->rgvarg) || (named && !params->rgdispidNamedArgs))
        return E_POINTER;
    // The assigned value of a put is the one named argument.
    if (isPut(member->kind) && (named != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
        return DISP_E_PARAMNOTFOUND;
    const size_t count = member->parameters.size();
    // A put has at least one argument by now, so passing this test also proves count is at least 1
    // and count - 1 a valid index.
    if (total > count)
        return DISP_E_BADPARAMCOUNT;
    const size_t positional = total - named;
    // rgvarg holds the named arguments first, then the positional ones last
    // first; the value of a put is the last parameter. A named argument
    // gives the position of its parameter.
    std::vector<VARIANT*> slots(count, nullptr);
    // Take three arguments, one of them named with position 2: slots[0] is rgvarg[2], slots[1] is
    // rgvarg[1], and the loop over the named ones puts rgvarg[0] in slots[2].
    for (size_t i = 0; i < positional; ++i)
        slots[i] = &params->rgvarg[total - 1 - i];
    if (isPut(member->kind))
        slots[count - 1] = &params->rgvarg[0];
    else
        for (UINT k = 0; k < named; ++k) {
            const DISPID at = params->rgdispidNamedArgs[k];
            // A slot already filled means that the same parameter was given twice.
            if (at < 0 || size_t(at) >= count || slots[size_t(at)])
                return DISP_E_PARAMNOTFOUND;
            slots[size_t(at)] = &params->rgvarg[k];
        }
    const auto slotOf = [&](size_t i) { return slots[i]; };
    std::vector<core::Variant> values(count);
    std::vector<bool> given(count, false);
    for (size_t i = 0; i < count; ++i) {
        const Parameter& p = member->parameters[i];
        VARIANT* slot = slotOf(i);
        if (!slot || isMissing(*slot)) {
            if (!p.optional)
                return DISP_E_PARAMNOTOPTIONAL;
            // given stays false for a default, so nothing is written back for it later.
            values[i] = p.defaultValue;
            continue;
        }
        try {
            values[i] = fromVARIANT(*slot);
        } catch (const core::VbError&) {
            // Reports the index within rgvarg, which runs opposite to the parameter order for
            // positional arguments.
            if (argumentError)
                *argumentError = static_cast<UINT>(slot - params->rgvarg);
            return DISP_E_TYPEMISMATCH;
        }
        given[i] = true;
    }
    Arguments arguments(std::move(values), std::move(given));
    try {
        core::Variant value = member->call(self, arguments);
        // Only a given argument is sure to have a slot to write to.
        for (size_t i = 0; i < count; ++i)
            if (member->parameters[i].byRef && arguments.given(i))
                writeByRef(*slotOf(i), arguments[i]);
        // The caller may pass no result when it does not want the value.
        if (result && !isPut(member->kind))
            toVARIANT(value, result);
    } catch (const core::VbError& e) {
        // Conversions of the results are inside the try as well, so their errors are reported like
        // the member's own.
        fillException(exception, e.number(), e.source(), e.description());
        return DISP_E_EXCEPTION;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT MemberTable::idsOfNames(OLECHAR** names, UINT count, DISPID* dispids) const
{
    if (!names || !dispids || count == 0)
        return E_POINTER;
    const Member* member = nullptr;
    // Only names[0] is a member; the names after it are looked up among that member's parameters.
    for (const Member& m : members_)
        if (!member && names[0] && sameMemberName(m.name, nameText(names[0])))
            member = &m;
    HRESULT hr = S_OK;
    dispids[0] = member ? member->dispid : DISPID_UNKNOWN;
    if (!member)
        hr = DISP_E_UNKNOWNNAME;
    for (UINT n = 1; n < count; ++n) {
        dispids[n] = DISPID_UNKNOWN;
        if (member)
            for (size_t i = 0; i < member->parameters.size(); ++i)
                if (names[n] && sameMemberName(member->parameters[i].name, nameText(names[n])))
                    dispids[n] = static_cast<DISPID>(i);
        // The loop goes on after an unknown name, so the caller can see from the ids which names
        // were found.
        if (dispids[n] == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

} // namespace platform::ole
