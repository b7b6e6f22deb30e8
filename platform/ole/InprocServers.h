#pragma once

// In-process servers in the current user's registry: their registration
// under HKEY_CURRENT_USER\Software\Classes, and objects made through it.
#include "platform/ole/Com.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::ole {

// What a library registers of one creatable class.
struct ClassRegistration {
    CLSID clsid;
    std::string progId;
    // The library's absolute path.
    std::string library;
    bool control = false;
    GUID typeLibrary;
    std::string version;
};

// Writes <ProgID>\CLSID and CLSID\{...} with InprocServer32 (the library,
// ThreadingModel "Apartment"), ProgID, Control (controls only), TypeLib and
// Version. S_OK, or SELFREG_E_CLASS when the registry refused.
HRESULT registerClass(const ClassRegistration& entry);
// Removes exactly what registerClass wrote, and a key it made that is left
// empty.
HRESULT unregisterClass(const ClassRegistration& entry);

std::optional<CLSID> CLSIDFromProgID(const std::string& progId);
// The library registered for the class, "" when none.
std::string inprocServerOf(const CLSID& clsid);

// The class object of a registered class: its library is loaded (and stays
// loaded until the process ends) and asked for it. Failures as
// CoGetClassObject gives them (REGDB_E_CLASSNOTREG, CO_E_DLLNOTFOUND,
// CO_E_ERRORINDLL, CLASS_E_CLASSNOTAVAILABLE).
inline constexpr HRESULT REGDB_E_CLASSNOTREG = hresult(0x80040154);
inline constexpr HRESULT CO_E_DLLNOTFOUND = hresult(0x8004F012);
inline constexpr HRESULT CO_E_ERRORINDLL = hresult(0x800401F9);
HRESULT CoGetClassObject(const CLSID& clsid, const IID& iid, void** object);

// A new object of the class the ProgID names: made by the maker this
// process registered for it, else through its registration; 429 when it is
// not registered or cannot be made.
ComPtr<IUnknown> CreateObject(const std::string& progId);

// Makers of objects by ProgID that the process serves itself, found before
// the registry; the program registers none (the tests' stand-ins for other
// programs do). The cookie revokes it; the ProgID's newest maker answers.
using ObjectMaker = std::function<ComPtr<IUnknown>()>;
DWORD registerObjectMaker(const std::string& progId, ObjectMaker maker);
void revokeObjectMaker(DWORD cookie);

// A library the program ships beside itself, and one ProgID it serves.
struct ShippedServer {
    std::string file;
    std::string progId;
};
// Registers each library in the folder whose ProgID is not registered or
// names another file; a library that is not there is skipped. Returns the
// libraries that failed to register.
std::vector<std::string> registerServersBeside(
    const std::string& folder, const std::vector<ShippedServer>& servers);

} // namespace platform::ole
