/*
 * Keeps class registrations in the current user's registry and makes objects from them. Creation
 * by ProgID tries the process's own makers first, then goes from ProgID to CLSID, from CLSID to
 * library path, and from the loaded library to its class factory. Registration writes the keys
 * that this path reads, and unregistration removes them from the leaves upwards. Loaded libraries
 * and makers are kept in function-local statics for the whole process.
 */
#include "platform/ole/InprocServers.h"

#include "platform/core/Cp1252.h"
#include "platform/core/VbError.h"
#include "platform/registry/Registry.h"

#include <dlfcn.h>
#include <strings.h>

#include <filesystem>
#include <map>

namespace platform::ole {

namespace reg = platform::registry;

namespace {

const std::string kClasses = "Software\\Classes\\";

std::string clsidKey(const CLSID& clsid)
{
    return kClasses + "CLSID\\" + clsid.toString();
}

bool setText(const std::string& path, const std::string& name, const std::string& text)
{
    reg::Key key;
    if (reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, path, reg::KEY_WRITE, key) != reg::ERROR_SUCCESS)
        return false;
    std::string bytes = core::toAnsi(text);
    // The terminator is part of the stored size: "Apartment" is written as 10 bytes.
    bytes.push_back('\0');
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    return reg::RegSetValueEx(key, name, reg::REG_SZ, { data, bytes.size() }) == reg::ERROR_SUCCESS;
}

std::optional<std::string> readText(const std::string& path, const std::string& name)
{
    reg::Key key;
    if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, path, reg::KEY_READ, key) != reg::ERROR_SUCCESS)
        return std::nullopt;
    uint32_t type = 0, size = 0;
    // The first query gets only type and size, so that the buffer can be made to fit before the
    // second one fills it.
    if (reg::RegQueryValueEx(key, name, &type, nullptr, &size) != reg::ERROR_SUCCESS
        || (type != reg::REG_SZ && type != reg::REG_EXPAND_SZ))
        return std::nullopt;
    std::string bytes(size, '\0');
    if (reg::RegQueryValueEx(key, name, &type, reinterpret_cast<uint8_t*>(bytes.data()), &size)
        != reg::ERROR_SUCCESS)
        return std::nullopt;
    // Cuts at the first terminator, or at the size if the value was stored without one: 10 bytes
    // of "Apartment" become 9 characters.
    bytes.resize(std::min<size_t>(size, bytes.find('\0')));
    return core::fromAnsi(bytes);
}

bool removeKey(const std::string& path)
{
    // A key that is already gone counts as removed, so unregistering twice still succeeds.
    const auto rc = reg::RegDeleteKey(reg::HKEY_CURRENT_USER, path);
    return rc == reg::ERROR_SUCCESS || rc == reg::ERROR_FILE_NOT_FOUND;
}

// Deletes the key when nothing is left in it.
void removeIfEmpty(const std::string& path)
{
    reg::Key key;
    if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, path, reg::KEY_READ, key) != reg::ERROR_SUCCESS)
        return;
    reg::KeyInfo info;
    if (reg::RegQueryInfoKey(key, info) == reg::ERROR_SUCCESS && info.subKeys == 0 && info.values == 0) {
        // The key is closed before it is deleted, so that no handle to it is open at that moment.
        reg::RegCloseKey(key);
        removeKey(path);
    }
}

// Libraries by path: each is loaded once and never unloaded, since objects
// and code of it may outlive any count the host could keep.
void* loadedLibrary(const std::string& path)
{
    static std::map<std::string, void*> libraries;
    auto it = libraries.find(path);
    if (it != libraries.end())
        return it->second;
    // RTLD_NOW makes an unresolved symbol fail here rather than in a later call, and RTLD_LOCAL
    // keeps the equally named entry points of different servers apart. A failed load is not
    // remembered, so the next request tries again.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle)
        libraries[path] = handle;
    return handle;
}

} // namespace

HRESULT registerClass(const ClassRegistration& entry)
{
    const std::string key = clsidKey(entry.clsid);
    const std::string id = entry.clsid.toString();
    // The chain stops at the first write that fails; values written before it stay in place.
    bool ok = setText(kClasses + entry.progId + "\\CLSID", "", id)
        && setText(key + "\\InprocServer32", "", entry.library)
        && setText(key + "\\InprocServer32", "ThreadingModel", "Apartment")
        && setText(key + "\\ProgID", "", entry.progId)
        && setText(key + "\\TypeLib", "", entry.typeLibrary.toString())
        && setText(key + "\\Version", "", entry.version);
    if (ok && entry.control) {
        // Control holds no value: the presence of the key is the mark.
        reg::Key control;
        ok = reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, key + "\\Control", reg::KEY_WRITE, control)
            == reg::ERROR_SUCCESS;
    }
    return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT unregisterClass(const ClassRegistration& entry)
{
    const std::string key = clsidKey(entry.clsid);
    bool ok = true;
    // removeKey stands before "&& ok" so that each key is tried even after an earlier one failed.
    for (const char* sub : { "\\InprocServer32", "\\ProgID", "\\Control", "\\TypeLib", "\\Version" })
        ok = removeKey(key + sub) && ok;
    // Goes from the inside out: the class's key can be empty only after its subkeys are gone, and
    // CLSID only after the class's key. Either stays if something else is in it.
    removeIfEmpty(key);
    removeIfEmpty(kClasses + "CLSID");
    // Only a ProgID that still names this class.
    if (readText(kClasses + entry.progId + "\\CLSID", "") == entry.clsid.toString()) {
        ok = removeKey(kClasses + entry.progId + "\\CLSID") && ok;
        removeIfEmpty(kClasses + entry.progId);
    }
    return ok ? S_OK : SELFREG_E_CLASS;
}

std::optional<CLSID> CLSIDFromProgID(const std::string& progId)
{
    // A backslash would turn the name into a deeper path: "A\B" would read the CLSID key below
    // Classes\A\B.
    if (progId.empty() || progId.find('\\') != std::string::npos)
        return std::nullopt;
    const auto text = readText(kClasses + progId + "\\CLSID", "");
    return text ? CLSID::parse(*text) : std::nullopt;
}

std::string inprocServerOf(const CLSID& clsid)
{
    return readText(clsidKey(clsid) + "\\InprocServer32", "").value_or("");
}

HRESULT CoGetClassObject(const CLSID& clsid, const IID& iid, void** object)
{
    // The out pointer is cleared before the first lookup, so the failures found here leave it
    // null.
    if (!object)
        return E_POINTER;
    *object = nullptr;
    const std::string path = inprocServerOf(clsid);
    if (path.empty())
        return REGDB_E_CLASSNOTREG;
    void* library = loadedLibrary(path);
    if (!library)
        return CO_E_DLLNOTFOUND;
    auto* entry = reinterpret_cast<DllGetClassObjectProc*>(dlsym(library, "DllGetClassObject"));
    if (!entry)
        return CO_E_ERRORINDLL;
    // From here the library decides: its result, including a refusal of the class or the
    // interface, is passed on unchanged.
    return entry(&clsid, &iid, object);
}

namespace {

struct RegisteredMaker {
    DWORD cookie;
    std::string progId;
    ObjectMaker maker;
};

// Kept in order of registration, which CreateObject relies on to find the newest maker.
std::vector<RegisteredMaker>& objectMakers()
{
    static std::vector<RegisteredMaker> makers;
    return makers;
}

} // namespace

DWORD registerObjectMaker(const std::string& progId, ObjectMaker maker)
{
    // Cookies count up from 1, and revoking a cookie that is not in the list changes nothing.
    static DWORD next = 0;
    objectMakers().push_back({ ++next, progId, std::move(maker) });
    return next;
}

void revokeObjectMaker(DWORD cookie)
{
    std::erase_if(objectMakers(), [cookie](const RegisteredMaker& m) { return m.cookie == cookie; });
}

ComPtr<IUnknown> CreateObject(const std::string& progId)
{
    const auto& makers = objectMakers();
    // Searched from the back and without regard to case. Revoking the newest maker of a ProgID
    // brings the one before it back into use.
    for (auto it = makers.rbegin(); it != makers.rend(); ++it)
        if (strcasecmp(it->progId.c_str(), progId.c_str()) == 0) {
            // A maker that matches settles the matter: if it returns null, neither an older maker
            // nor the registry is tried.
            ComPtr<IUnknown> made = it->maker();
            if (!made)
                core::raise(core::vbErrCantCreateObject);
            return made;
        }
    const auto clsid = CLSIDFromProgID(progId);
    ComPtr<IClassFactory> factory;
    ComPtr<IUnknown> object;
    // The order of the tests matters: the CLSID is read only if there is one, and the factory is
    // used only after the class object was obtained.
    if (!clsid || FAILED(CoGetClassObject(*clsid, IID_IClassFactory, factory.putVoid()))
        || FAILED(factory->lpVtbl->CreateInstance(factory.get(), nullptr, &IID_IUnknown, object.putVoid())))
        core::raise(core::vbErrCantCreateObject);
    return object;
}

std::vector<std::string> registerServersBeside(
    const std::string& folder, const std::vector<ShippedServer>& servers)
{
    std::vector<std::string> failed;
    for (const ShippedServer& server : servers) {
        std::error_code error;
        const std::filesystem::path file = std::filesystem::path(folder) / server.file;
        // Fails for a file that does not exist, and otherwise gives an absolute path without
        // symbolic links, the form in which it is compared with the registered one.
        const std::filesystem::path path = std::filesystem::canonical(file, error);
        if (error)
            continue;
        const auto clsid = CLSIDFromProgID(server.progId);
        // A server already registered from this very path is not even loaded.
        if (clsid && inprocServerOf(*clsid) == path.string())
            continue;
        void* library = loadedLibrary(path.string());
        auto* entry = library ? reinterpret_cast<DllRegisterServerProc*>(dlsym(library, "DllRegisterServer"))
                              : nullptr;
        // The library writes its own registration. One that cannot be loaded, lacks the entry
        // point or reports failure is listed, and the loop goes on with the rest.
        if (!entry || FAILED(entry()))
            failed.push_back(path.string());
    }
    return failed;
}

} // namespace platform::ole
