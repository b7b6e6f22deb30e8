#pragma once

// Other desktop programs driven by automation: a running instance by its
// ProgID (GetObject), or a new one (CreateObject). No such program runs on
// this desktop, so both raise 429 ("ActiveX component can't create
// object"), unless the process registered one of its own.
#include "platform/core/Variant.h"
#include "platform/ole/Com.h"

#include <string>

namespace platform::automation {

// A new instance, made through ole::CreateObject, as an object whose members
// ole::Dispatch::of reaches; 429 when none can be made.
core::Variant CreateObject(const std::string& progId);
// The running instance that was registered last for the ProgID; 429 when
// none runs.
core::Variant GetObject(const std::string& progId);

// The running objects of the process; the cookie revokes one.
ole::DWORD RegisterActiveObject(const std::string& progId, ole::ComPtr<ole::IDispatch> object);
void RevokeActiveObject(ole::DWORD cookie);

} // namespace platform::automation
