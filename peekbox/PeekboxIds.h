/*
 * Holds the fixed identities by which a host reaches the library from outside: GUIDs, the ProgID
 * and dispatch ids. The server definition hands out the class entries, the control's member table
 * ties each Member id to a name and a call, and raiseEvent takes an Event id. Compiled clients may
 * carry these numbers in their own code, so a changed value breaks them even when the names stay
 * the same.
 */
#pragma once

// The library's COM identity and the DISPIDs of the control's members and
// events, as hosts reach them late-bound.
#include "platform/ole/Com.h"

namespace PeekboxIds {

using platform::ole::CLSID;
using platform::ole::DISPID;
using platform::ole::GUID;
using platform::ole::IID;

inline constexpr GUID kTypeLibrary { 0xA046C09D, 0xBEE5, 0x47FF,
    { 0xAA, 0x91, 0xB1, 0xAD, 0xAB, 0xEC, 0x8A, 0x61 } };
inline constexpr const char* kTypeLibraryVersion = "1.0";
inline constexpr CLSID kPeekboxClass { 0x1F9458E8, 0x7A56, 0x4E95,
    { 0xB2, 0x0C, 0xEA, 0x74, 0x37, 0x95, 0x6B, 0x4A } };
inline constexpr const char* kPeekboxProgId = "PeekboxLib.Peekbox";
inline constexpr IID kPeekboxInterface { 0x33A997B5, 0x438C, 0x4FF2,
    { 0xAC, 0x10, 0xE0, 0x68, 0x46, 0xC9, 0x07, 0xEE } };
inline constexpr IID kPeekboxEvents { 0xF28A549F, 0xC53C, 0x4F81,
    { 0xB9, 0x3F, 0x56, 0x48, 0xCC, 0x08, 0x8D, 0x6C } };
inline constexpr CLSID kDibClass { 0xC897BF6F, 0xD066, 0x48FE,
    { 0xA9, 0x56, 0x35, 0x74, 0xCF, 0x6D, 0x5D, 0x0A } };
inline constexpr IID kDibInterface { 0x59526021, 0x77A1, 0x4A42,
    { 0x87, 0xCF, 0x1F, 0xAB, 0xB9, 0x77, 0xBF, 0x1E } };
// This GUID and kTileInterface below repeat cTile::kClassId and cTile::kInterfaceId, so a change
// here has to be made in cTile.h as well.
inline constexpr CLSID kTileClass { 0xEBA8F289, 0x0A2D, 0x4544,
    { 0x97, 0x03, 0xF1, 0x0F, 0xCE, 0x7D, 0x14, 0xC1 } };
inline constexpr IID kTileInterface { 0x221A7C38, 0x9E08, 0x471A,
    { 0xAB, 0xD9, 0x7C, 0x57, 0x45, 0x3F, 0xA9, 0x53 } };

// Members of _Peekbox.
enum Member : DISPID {
    // Ids that begin with 0x6003 belong to methods.
    kColorARGB = 0x60030013,
    kOLEDrag = 0x6003001A,
    kInitializeTypes = 0x60030024,
    kImportImage = 0x60030025,
    kImportImageStdPicture = 0x60030026,
    kDestroyImage = 0x60030027,
    kClear = 0x60030028,
    kRefresh = 0x60030029,
    kScroll = 0x6003002A,
    kUpdatePointer = 0x6003002B,
    kPauseAnimation = 0x6003002C,
    kResumeAnimation = 0x6003002D,
    kRotate90CW = 0x6003002E,
    kRotate90ACW = 0x6003002F,
    kCopyImage = 0x60030030,
    // Ids that begin with 0x6803 belong to properties. A property that can be read and written has
    // one id for both, and the kind of access selects the row in the member table.
    kBackColor = 0x68030012,
    kBestFitMode = 0x68030011,
    kBorder = 0x68030010,
    kEnabled = 0x6803000F,
    kHasImage = 0x6803000D,
    kImageWidth = 0x6803000C,
    kImageHeight = 0x6803000B,
    kImageFrames = 0x6803000A,
    kImageTimeString = 0x68030009,
    kIsPlaying = 0x68030008,
    kMaxRenderWidth = 0x68030007,
    kMaxRenderHeight = 0x68030006,
    kZoom = 0x68030005,
    kScrollHMax = 0x68030004,
    kScrollVMax = 0x68030003,
    kScrollHPos = 0x68030002,
    kScrollVPos = 0x68030001,
    kHWnd = 0x68030000,
};

// Events of __Peekbox.
enum Event : DISPID {
    // Event ids are a numbering of their own, apart from the member ids above.
    kClickEvent = 1,
    kDblClickEvent = 2,
    kMouseDownEvent = 3, // (Button, Shift, x, y), all by reference
    kRightClickEvent = 4,
    kScrollEvent = 5,
    kResizeEvent = 6,
    kOLEStartDragEvent = 7, // (Data, AllowedEffects), by reference
};

} // namespace PeekboxIds
