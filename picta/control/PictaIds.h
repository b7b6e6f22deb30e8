/*
 * Holds the fixed numbers that COM clients and the controls themselves use to find each other.
 * cPicta.cpp queries a sibling control for kCrossCommInterface, reads kCrossTalkClass from it to
 * get the shared coordinator, and raises its events by the numbers in Event. Clients bind to these
 * values, so changing one cuts off those already built.
 */
#pragma once

#include "platform/ole/Com.h"

// The display control's COM identity and the DISPIDs of its events.
namespace picta::PictaIds {

using platform::ole::DISPID;
using platform::ole::GUID;
using platform::ole::IID;

inline constexpr GUID kTypeLibrary { 0xAAAD4B4F, 0x29EF, 0x40BC,
    { 0x90, 0xDB, 0xF8, 0x06, 0x1E, 0x92, 0xA2, 0x8A } };
inline constexpr GUID kPictaClass { 0x1C37D4E3, 0xAF69, 0x4762,
    { 0xA7, 0x93, 0xB7, 0xA9, 0xA2, 0x09, 0x01, 0x36 } };
inline constexpr IID kPictaInterface { 0x1F58B6E9, 0x7E0A, 0x4D32,
    { 0xAC, 0x8A, 0x40, 0xE5, 0x75, 0x7F, 0x39, 0x51 } };
inline constexpr IID kPictaEvents { 0xA9052EE3, 0x4DCD, 0x4C25,
    { 0xAE, 0xD5, 0xB6, 0xD8, 0x2F, 0x93, 0xAD, 0x54 } };
inline constexpr IID kCrossCommInterface { 0x275FA149, 0x6204, 0x4489,
    { 0xB5, 0xDE, 0x78, 0xE5, 0x72, 0xDF, 0x24, 0x49 } };
inline constexpr GUID kCrossCommClass { 0x38A4DE47, 0x91AA, 0x4CEE,
    { 0x9D, 0xB9, 0xC5, 0x78, 0xFA, 0xAA, 0xF6, 0xE3 } };
inline constexpr const char* kProgId = "Picta.cPicta";

// _ICrossComm.
inline constexpr DISPID kCrossTalkClass = 0x68030000;
// Called on the control that loses the pointer; it ends in kMouseExit.
inline constexpr DISPID kReleaseMouseCapture = 0x60030001;

// __cPicta, by position.
enum Event : DISPID {
    // Renumbering would run the wrong handler in a bound client.
    kClick = 1,
    kDblClick = 2,
    kMouseExit = 3,
    kMouseEnter = 4,
    kMouseUp = 5,
    kMouseMove = 6,
    kMouseDown = 7,
    kKeyDown = 8,
    kKeyPress = 9,
    kKeyUp = 10,
    kOLEDragDrop = 11,
    kOLEDragOver = 12,
    kFadeTerminated = 13,
};

} // namespace picta::PictaIds
