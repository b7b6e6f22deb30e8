/*
 * Loads a control library with dlopen, calls its four exported entry points and checks what they
 * write to the registry and which class objects they give out. It then checks the program's side,
 * which finds, creates and re-registers classes by those entries. The fixture points the registry
 * store at a database in a temporary directory, and both sides work on that file, so the tests can
 * register through the library, look a class up through the program and read the raw rows with
 * sqlite3.
 */
#include "platform/core/VbError.h"
#include "platform/ole/Automation.h"
#include "platform/ole/InprocServers.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Store.h"
#include "tests/platform/ole/inproc/server/TestServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

using namespace platform::ole;
namespace reg = platform::registry;

namespace {

std::string serverPath()
{
    // The tests compare this text with the path the library registers for itself, so it has to be
    // absolute and free of symbolic links. canonical throws if the file does not exist.
    return std::filesystem::canonical(CAPSILO_TEST_SERVER).string();
}

// Every test gets a registry of its own; the library stays loaded.
class InprocServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        reg::Store::instance().setPath(dir / "registry.db");
        // Nothing here calls dlclose, so the library's static data lives on from one test to the
        // next. RTLD_NOW binds all symbols at once, which turns an unresolved one into a failure
        // here rather than in a later call.
        library = dlopen(serverPath().c_str(), RTLD_NOW | RTLD_NODELETE);
        ASSERT_NE(library, nullptr) << dlerror();
    }
    // The path is reset while dir still exists; gtest destroys the fixture's members after
    // TearDown.
    void TearDown() override { reg::Store::instance().setPath({}); }

    template <class Proc> Proc* entry(const char* name)
    {
        // dlsym gives null for a name the library does not export, and the wrappers below call the
        // result at once, so name must be one of its entry points.
        return reinterpret_cast<Proc*>(dlsym(library, name));
    }
    HRESULT registerServer() { return entry<DllRegisterServerProc>("DllRegisterServer")(); }
    HRESULT unregisterServer() { return entry<DllUnregisterServerProc>("DllUnregisterServer")(); }
    HRESULT canUnloadNow() { return entry<DllCanUnloadNowProc>("DllCanUnloadNow")(); }
    HRESULT classObject(const CLSID& clsid, ComPtr<IClassFactory>& factory)
    {
        return entry<DllGetClassObjectProc>("DllGetClassObject")(
            &clsid, &IID_IClassFactory, factory.putVoid());
    }

    // What the sqlite3 tool reads of the registry file.
    std::string sql(const std::string& query) const
    {
        // The query stands in double quotes on the command line, so it may hold SQL's single
        // quotes but no double quote.
        return capsilo::test::runCommand(
            "sqlite3 '" + (dir / "registry.db").string() + "' \"" + query + "\"");
    }
    std::string values() const
    {
        // "HKEY_CURRENT_USER\" has 18 characters, so the path is shown from the 19th on. The data
        // loses its last byte, the NUL that ends a stored text. A key's default value has an empty
        // name and shows as two bars in a row.
        return sql("SELECT substr(k.path, 19) || '|' || v.name || '|' || CAST(substr(v.data, 1, "
                   "length(v.data) - 1) AS TEXT)"
                   " FROM reg_values v JOIN reg_keys k ON k.id = v.key_id ORDER BY k.path, v.name");
    }

    capsilo::test::TempDir dir;
    void* library = nullptr;
};

} // namespace

TEST_F(InprocServer, ExportsTheFourEntryPointsOnly)
{
    // The test library, and the program's own control library.
    for (const std::string& library : { serverPath(), std::string(CAPSILO_PICTA_LIBRARY) }) {
        // nm prints address, type and name on a line, so the symbol is what follows the last
        // space. Comparing whole sets also catches a symbol that leaks out of the library, not
        // just a missing entry point.
        std::istringstream lines(capsilo::test::runCommand("nm -D --defined-only '" + library + "'"));
        std::set<std::string> exported;
        for (std::string line; std::getline(lines, line);)
            exported.insert(line.substr(line.rfind(' ') + 1));
        EXPECT_EQ(exported,
            (std::set<std::string> {
                "DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer" }))
            << library;
    }
}

TEST_F(InprocServer, RegistersTheCreatableClassAndRemovesExactlyThat)
{
    const std::string clsid = testserver::kProbeClass.toString();
    ASSERT_EQ(registerServer(), S_OK);
    const std::string k = "Software\\Classes\\CLSID\\" + clsid;
    // Rows come in byte order of the path, where a capital L precedes a small a, so the CLSID keys
    // stand before the ProgID's key.
    EXPECT_EQ(values(),
        "Software\\Classes\\CLSID\\" + clsid + "\\InprocServer32||" + serverPath() + "\n" + k
            + "\\InprocServer32|ThreadingModel|Apartment\n" + k + "\\ProgID||CapsiloTest.cProbe\n" + k
            + "\\TypeLib||{5E0C4A00-1D2B-4C3D-8E4F-5061728394A5}\n" + k + "\\Version||1.0\n"
            + "Software\\Classes\\CapsiloTest.cProbe\\CLSID||" + clsid + "\n");
    // The Control key holds no value and so cannot show up in values(); it has to be counted among
    // the keys.
    EXPECT_EQ(
        sql("SELECT count(*) FROM reg_keys WHERE path = 'HKEY_CURRENT_USER\\" + k + "\\Control'"), "1\n")
        << "a control";
    EXPECT_EQ(
        sql("SELECT count(*) FROM reg_keys WHERE path LIKE '%" + testserver::kHelperClass.toString() + "%'"),
        "0\n")
        << "the class only the library makes has no registration";
    EXPECT_EQ(CLSIDFromProgID("capsilotest.cprobe"), testserver::kProbeClass) << "ProgIDs ignore case";

    // Other keys under Classes stay.
    reg::Key other;
    ASSERT_EQ(
        reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, "Software\\Classes\\Other.Thing", reg::KEY_WRITE, other),
        reg::ERROR_SUCCESS);
    ASSERT_EQ(unregisterServer(), S_OK);
    EXPECT_EQ(values(), "");
    // The pattern also matches the CLSID key that was made along the path, so a single remaining
    // row means that this emptied parent went too.
    EXPECT_EQ(
        sql("SELECT substr(path, 19) FROM reg_keys WHERE path LIKE 'HKEY_CURRENT_USER\\Software\\Classes\\%'"
            " ORDER BY path"),
        "Software\\Classes\\Other.Thing\n");
    EXPECT_FALSE(CLSIDFromProgID(testserver::kProbeProgId));
}

TEST_F(InprocServer, ClassObjectsAndTheUnloadAnswer)
{
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(classObject(testserver::kHelperClass, factory), CLASS_E_CLASSNOTAVAILABLE) << "not creatable";
    EXPECT_EQ(classObject(CLSID {}, factory), CLASS_E_CLASSNOTAVAILABLE) << "unknown";
    ASSERT_EQ(classObject(testserver::kProbeClass, factory), S_OK);
    EXPECT_EQ(canUnloadNow(), S_OK) << "a class object alone keeps nothing";

    ComPtr<IUnknown> object;
    ASSERT_EQ(factory->lpVtbl->CreateInstance(factory.get(), nullptr, &IID_IUnknown, object.putVoid()), S_OK);
    // Any non-null outer object is enough to ask for aggregation. This one is an extra reference
    // to the probe and has to be released before the final unload check.
    ComPtr<IUnknown> outer = object;
    ComPtr<IUnknown> refused;
    EXPECT_EQ(factory->lpVtbl->CreateInstance(factory.get(), outer.get(), &IID_IUnknown, refused.putVoid()),
        CLASS_E_NOAGGREGATION);
    outer.reset();
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "while an object lives";
    auto dispatch = object.as<IDispatch>(IID_IDispatch);
    ASSERT_TRUE(dispatch);
    DISPPARAMS none {};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(dispatch->lpVtbl->Invoke(dispatch.get(), testserver::kValue, &IID_IUnknown, 0,
                  DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
        E_UNEXPECTED)
        << "a control that no form placed has nothing to answer with";
    // Both pointers refer to the same object, so both must go before the library may answer S_OK.
    dispatch.reset();
    object.reset();
    EXPECT_EQ(canUnloadNow(), S_OK);

    factory->lpVtbl->LockServer(factory.get(), 1);
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "while locked";
    factory->lpVtbl->LockServer(factory.get(), 0);
    EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(InprocServer, CreatesThroughTheRegistrationOr429)
{
    // Gives the number of the error that CreateObject raised, or 0 if the object was made; the
    // object itself is dropped at once.
    const auto raised = [](const std::string& progId) {
        try {
            CreateObject(progId);
        } catch (const platform::core::VbError& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(raised(testserver::kProbeProgId), 429) << "not registered";
    ASSERT_EQ(registerServer(), S_OK);
    EXPECT_EQ(raised(testserver::kProbeProgId), 0);
    EXPECT_EQ(raised("CapsiloTest.NoSuchClass"), 429);
    // Overwrites the class's registration with a path below the new temporary directory, where
    // nothing exists. The library is still loaded in this process, yet creation must follow the
    // registered path and fail.
    ClassRegistration moved { testserver::kProbeClass, testserver::kProbeProgId,
        (dir / "gone" / "libcapsilo_testserver.so").string(), true, {}, "1.0" };
    ASSERT_EQ(registerClass(moved), S_OK);
    EXPECT_EQ(raised(testserver::kProbeProgId), 429) << "a library that is not there";
}

TEST_F(InprocServer, RegistersShippedLibrariesWhenMissingOrElsewhere)
{
    const std::filesystem::path path = serverPath();
    // The second file does not exist beside the first. It must be passed over quietly, which is
    // why the result is expected to be empty.
    const std::vector<ShippedServer> shipped { { path.filename().string(), testserver::kProbeProgId },
        { "libnot-built.so", "CapsiloTest.NotBuilt" } };
    EXPECT_TRUE(registerServersBeside(path.parent_path().string(), shipped).empty());
    EXPECT_EQ(inprocServerOf(testserver::kProbeClass), path.string()) << "missing: registered";

    // "Free" serves as a marker: running the library's registration again would write "Apartment"
    // over it. The added char(0) keeps the form of a stored text.
    sql("UPDATE reg_values SET data = CAST('Free' || char(0) AS BLOB) WHERE name = 'ThreadingModel'");
    registerServersBeside(path.parent_path().string(), shipped);
    EXPECT_EQ(
        sql("SELECT CAST(data AS TEXT) FROM reg_values WHERE name = 'ThreadingModel'").substr(0, 4), "Free")
        << "a registration of this very file is left alone";

    ClassRegistration elsewhere { testserver::kProbeClass, testserver::kProbeProgId, "/opt/old/libprobe.so",
        true, {}, "1.0" };
    ASSERT_EQ(registerClass(elsewhere), S_OK);
    registerServersBeside(path.parent_path().string(), shipped);
    EXPECT_EQ(inprocServerOf(testserver::kProbeClass), path.string()) << "another file: registered again";
}
