/*
 * Imitates an Automation server with objects that know only their own path. A caller first has a
 * member name turned into a number by idsOfNames; invoke turns the number back into the name,
 * appends it and the printed arguments to the object's path, and looks that text up in failures
 * and then, for a read or call that wants a result, in values. With no entry in either, the result
 * is a new object carrying the longer path, so the next call extends it. The objects share the
 * program's log, names and maps through a plain pointer, so the program must outlive them.
 */
#pragma once

// A stand-in for another desktop program reached by ProgID: every object
// it hands out records the calls made on it into one log, as
// "Excel.Worksheets(1).Pictures.Insert("a.jpg")". Property reads give a
// new object named by the member and its arguments, unless the test gave
// that path a value or an error; method calls and assignments are logged.
// Registered as a running instance (run) or as a maker of new ones
// (install) while it lives.
#include "platform/automation/OutsidePrograms.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/ole/Automation.h"
#include "platform/ole/CountedObject.h"
#include "platform/ole/InprocServers.h"
#include "platform/ole/MemberTable.h"

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace capsilo::test {

class RecordedProgram {
public:
    RecordedProgram(std::string progId, std::string root, std::vector<std::string>* log = nullptr)
        : log(log ? log : &ownLog)
        , progId_(std::move(progId))
        , root_(std::move(root))
    {
    }
    ~RecordedProgram()
    {
        if (running_)
            platform::automation::RevokeActiveObject(running_);
        if (maker_)
            platform::ole::revokeObjectMaker(maker_);
    }
    // A copy would revoke the same registrations a second time, and its log could point into the
    // other object.
    RecordedProgram(const RecordedProgram&) = delete;
    RecordedProgram& operator=(const RecordedProgram&) = delete;

    void run() { running_ = platform::automation::RegisterActiveObject(progId_, object(root_)); }
    void install()
    {
        maker_ = platform::ole::registerObjectMaker(progId_, [this] {
            // Only a newly made instance leaves this line; attaching to the one registered by run
            // logs nothing, so a test can tell the two apart.
            log->push_back("new " + root_);
            const auto made = object(root_);
            return platform::ole::ComPtr<platform::ole::IUnknown>::share(
                reinterpret_cast<platform::ole::IUnknown*>(made.get()));
        });
    }

    // What reading the path gives; a function sees the call's arguments.
    std::map<std::string, std::function<platform::core::Variant()>> values;
    // The run-time error that calling or reading the path raises.
    std::map<std::string, int32_t> failures;
    void value(const std::string& path, platform::core::Variant v)
    {
        // Gives the same value at each read; for an answer that changes, put a function into
        // values directly.
        values[path] = [v] { return v; };
    }

    std::vector<std::string> ownLog;
    std::vector<std::string>* log;

    platform::ole::ComPtr<platform::ole::IDispatch> object(const std::string& path)
    {
        auto* o = new Object { { &kVtbl }, 1, this, path };
        return platform::ole::ComPtr<platform::ole::IDispatch>::adopt(&o->face);
    }

private:
    struct Object {
        // Must stay the first member: the functions in the table cast the interface pointer
        // straight back to Object.
        platform::ole::IDispatch face;
        // Starts at 1 in object(), and that one reference is what the returned pointer adopts.
        std::atomic<platform::ole::ULONG> references;
        RecordedProgram* program;
        std::string path;
        bool answers(const platform::ole::IID& iid) const { return iid == platform::ole::IID_IDispatch; }
    };

    static std::string text(const platform::core::Variant& v)
    {
        if (v.isString())
            return "\"" + v.get<std::string>() + "\"";
        if (v.isObject())
            return "object";
        if (v.isEmpty())
            return "";
        if (v.holds<bool>())
            return v.get<bool>() ? "True" : "False";
        return platform::core::CStr(v);
    }

    // A number is the name's position in names_ plus 1, so it holds for all objects of the program
    // and entries must never be removed or reordered. Starting at 1 leaves out 0, which Automation
    // reserves for the default member. Unknown names are added, so no lookup fails.
    platform::ole::DISPID idOf(const std::string& name)
    {
        for (size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == name)
                return platform::ole::DISPID(i + 1);
        names_.push_back(name);
        return platform::ole::DISPID(names_.size());
    }

    static platform::ole::HRESULT typeInfoCount(platform::ole::IDispatch*, platform::ole::UINT* count)
    {
        *count = 0;
        return platform::ole::S_OK;
    }
    static platform::ole::HRESULT typeInfo(
        platform::ole::IDispatch*, platform::ole::UINT, platform::ole::LCID, void**)
    {
        return platform::ole::E_NOTIMPL;
    }
    static platform::ole::HRESULT idsOfNames(platform::ole::IDispatch* self, const platform::ole::IID*,
        platform::ole::OLECHAR** names, platform::ole::UINT count, platform::ole::LCID,
        platform::ole::DISPID* ids)
    {
        auto* o = reinterpret_cast<Object*>(self);
        for (platform::ole::UINT i = 0; i < count; ++i)
            ids[i] = o->program->idOf(platform::ole::toUtf8(names[i]));
        return platform::ole::S_OK;
    }
    static platform::ole::HRESULT invoke(platform::ole::IDispatch* self, platform::ole::DISPID member,
        const platform::ole::IID*, platform::ole::LCID, platform::ole::WORD flags,
        platform::ole::DISPPARAMS* params, platform::ole::VARIANT* result,
        platform::ole::EXCEPINFO* exception, platform::ole::UINT*)
    {
        namespace ole = platform::ole;
        auto* o = reinterpret_cast<Object*>(self);
        RecordedProgram& program = *o->program;
        const std::string name = program.names_.at(size_t(member - 1));
        const bool put = flags & (ole::DISPATCH_PROPERTYPUT | ole::DISPATCH_PROPERTYPUTREF);
        const ole::UINT total = params ? params->cArgs : 0;
        const ole::UINT named = put ? 0 : params->cNamedArgs;
        std::vector<std::string> pieces;
        // Automation passes arguments last to first, with named ones at the front, so counting
        // down restores the written order. In an assignment, index 0 is the new value and is left
        // out of the path.
        for (ole::UINT i = total; i-- > named;)
            if (!put || i > 0)
                pieces.push_back(
                    ole::isMissing(params->rgvarg[i]) ? "" : text(ole::fromVARIANT(params->rgvarg[i])));
        // For Open("a.doc", ReadOnly:=True), entry 0 is True and entry 1 the file name; the loop
        // above adds "a.doc" and this one adds ReadOnly:=True.
        for (ole::UINT k = named; k-- > 0;)
            pieces.push_back(program.names_.at(size_t(params->rgdispidNamedArgs[k] - 1))
                + ":=" + text(ole::fromVARIANT(params->rgvarg[k])));
        std::string arguments;
        // The first piece is known by its address, not by being empty, so a missing first argument
        // keeps its comma: (, 2).
        for (const std::string& piece : pieces)
            arguments += (&piece == &pieces.front() ? "" : ", ") + piece;
        std::string path = o->path + "." + name;
        if (!pieces.empty())
            path += "(" + arguments + ")";
        // Looked up before anything else, so assignments can fail too; their key is the path
        // without the value. The key includes the arguments exactly as printed.
        if (auto failure = program.failures.find(path); failure != program.failures.end()) {
            program.log->push_back(path + " failed");
            ole::fillException(exception, failure->second, program.root_, "refused");
            return ole::DISP_E_EXCEPTION;
        }
        if (put) {
            const std::string assigned = text(ole::fromVARIANT(params->rgvarg[0]));
            program.log->push_back(path + " = " + assigned);
            return ole::S_OK;
        }
        if (flags & ole::DISPATCH_METHOD)
            program.log->push_back(path);
        // A caller that wants no result ends here, so the function in values does not run.
        if (!result)
            return ole::S_OK;
        if (auto value = program.values.find(path); value != program.values.end())
            ole::toVARIANT(value->second(), result);
        else {
            const auto child = program.object(path);
            // The caller owns the reference in the result; child gives up its own when it goes out
            // of scope.
            ole::AddRef(child.get());
            result->vt = ole::VT_DISPATCH;
            result->pdispVal = child.get();
        }
        return ole::S_OK;
    }

    static constexpr platform::ole::IDispatchVtbl kVtbl { platform::ole::CountedObject<Object>::unknown,
        &typeInfoCount, &typeInfo, &idsOfNames, &invoke };

    std::string progId_;
    std::string root_;
    std::vector<std::string> names_;
    platform::ole::DWORD running_ = 0;
    platform::ole::DWORD maker_ = 0;
};

} // namespace capsilo::test
