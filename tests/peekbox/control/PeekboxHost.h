/*
 * Gives a test a loaded control library and a form to put its control on. Constructing the host
 * redirects the registry and registers the library there; showing or loading the form then creates
 * the control through that registration, and only after that do control, box and the calls built
 * on them work. Destroying the host takes the registry redirection back.
 */
#pragma once

// A form that holds the preview control, made by its ProgID from the
// registration of the control library, and the calls the tests make on it.
#include "peekbox/PeekboxIds.h"
#include "platform/core/Convert.h"
#include "platform/forms/Form.h"
#include "platform/forms/UserControl.h"
#include "platform/ole/Dispatch.h"
#include "platform/ole/InprocServers.h"
#include "platform/registry/Store.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace capsilo::test {

class PeekboxHostForm : public platform::forms::Form {
public:
    PeekboxHostForm()
        : Form("Host")
    {
        ScaleMode(platform::forms::vbPixels);
        Move(0, 0, 6000, 4500);
    }
    // Null until the form loads; the other helpers dereference it.
    platform::forms::Control* viewer = nullptr;
    // Read once, while the controls are created, so it has to be set before the form loads and
    // stay valid until then.
    const platform::forms::PropertyBag* settings = nullptr;

protected:
    void createControls() override
    {
        viewer = &Controls().AddObject(PeekboxIds::kPeekboxProgId, "Viewer", settings);
        viewer->Move(0, 0, 320, 240);
    }
};

// The library registered in a registry of the test's own.
class PeekboxHost {
public:
    PeekboxHost()
    {
        // The path comes first because registering writes to the store, which must be the test's
        // own by then.
        platform::registry::Store::instance().setPath(dir / "registry.db");
        // NODELETE keeps the library's code mapped even after a close, so objects and function
        // pointers from it cannot outlive it.
        void* library = dlopen(CAPSILO_PEEKBOX_LIBRARY, RTLD_NOW | RTLD_NODELETE);
        EXPECT_NE(library, nullptr) << dlerror();
        if (library) {
            const auto reg = reinterpret_cast<platform::ole::DllRegisterServerProc*>(
                dlsym(library, "DllRegisterServer"));
            EXPECT_EQ(reg(), platform::ole::S_OK);
        }
    }
    ~PeekboxHost() { platform::registry::Store::instance().setPath({}); }

    platform::forms::UserControl& control()
    {
        // Casting to a reference throws if the control is of another kind, so a wrong type stops
        // the test at once.
        return dynamic_cast<platform::forms::UserControl&>(*form.viewer);
    }
    platform::ole::Dispatch box()
    {
        return platform::ole::Dispatch(
            platform::ole::ComPtr<platform::ole::IUnknown>::share(control().object())
                .as<platform::ole::IDispatch>(platform::ole::IID_IDispatch));
    }
    int32_t get(platform::ole::DISPID member) { return platform::core::CLng(box().Get(member)); }
    bool import(const std::string& path)
    {
        return platform::core::CBool(box().Call(PeekboxIds::kImportImage, { platform::ole::Argument(path) }));
    }
    // A picture file that ImageMagick makes.
    std::string picture(const std::string& name, const std::string& convertArguments)
    {
        const std::string path = (dir / name).string();
        int code = -1;
        const std::string output = runCommand("convert " + convertArguments + " " + path + " 2>&1", &code);
        EXPECT_EQ(code, 0) << convertArguments << ": " << output;
        return path;
    }

    TempDir dir;
    // Declared after the directory, so the form goes first and the files remain while it closes.
    PeekboxHostForm form;
};

} // namespace capsilo::test
