#pragma once

// What the tests know of the test server library.
#include "platform/ole/Com.h"

namespace testserver {

using platform::ole::CLSID;
using platform::ole::DISPID;

inline constexpr CLSID kProbeClass { 0x5E0C4A11, 0x1D2B, 0x4C3D,
    { 0x8E, 0x4F, 0x50, 0x61, 0x72, 0x83, 0x94, 0xA5 } };
inline constexpr CLSID kHelperClass { 0x5E0C4A12, 0x1D2B, 0x4C3D,
    { 0x8E, 0x4F, 0x50, 0x61, 0x72, 0x83, 0x94, 0xA5 } };
inline constexpr const char* kProbeProgId = "CapsiloTest.cProbe";

// Members of the probe control's default interface.
enum ProbeMember : DISPID {
    kValue = 0x68030000, // Long, get and put
    kPicture = 0x68030001, // object, get and putref
    kTwice = 0x60030002, // (n Long by reference, optional factor = 2): n *= factor, gives n
    kFail = 0x60030003, // (number): raises it
    kHelper = 0x68030004, // get: a new helper object
    kFire = 0x60030005, // raises Changed(Value by reference); Value takes what the handler left
    kContainerMode = 0x68030006, // get: the container's ScaleMode by name
    kUserMode = 0x68030007, // get: the ambient UserMode
    kBeneath = 0x68030008, // get: the colour at (2, 2) of the last paint's device context before drawing
    kClipBox = 0x68030009, // get: "left,top,right,bottom" of the last paint's clip box
    kHitTests = 0x6803000A, // get: hit tests so far
    kPresses = 0x6803000B, // get: mouse presses the control took
    kScaleX = 0x6003000C, // (value, from, to): ScaleX
    kScaleY = 0x6003000D, // (value, from, to): ScaleY
};
// Events of its default source interface.
inline constexpr DISPID kChanged = 1;

// The helper's one member.
inline constexpr DISPID kHelperName = 0x68030000;

// The probe paints its left half in this colour and takes the pointer there
// only.
inline constexpr uint32_t kProbeFace = 0x00C08040;

} // namespace testserver
