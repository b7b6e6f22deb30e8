/*
 * Names the values that control and form properties hold and that event handlers receive. The
 * enums are unscoped and based on int16_t, so a name converts without a cast to the int16_t that
 * properties and handler arguments use, and Control can compare its stored pointer number with
 * vbCustom directly. That conversion also means a property can hold a number that has no name
 * here.
 */
#pragma once

#include <cstdint>

namespace platform::forms {

enum FormShowConstants : int16_t { vbModeless = 0, vbModal = 1 };

// Why a form unloads (Form_QueryUnload's UnloadMode).
enum QueryUnloadConstants : int16_t {
    vbFormControlMenu = 0, // the close box
    vbFormCode = 1, // Unload in code
    vbAppWindows = 2, // the session ends
    vbAppTaskManager = 3,
    vbFormMDIForm = 4,
    vbFormOwner = 5, // its owner unloads
};

// Form.BorderStyle.
enum FormBorderStyleConstants : int16_t {
    vbBSNone = 0,
    vbFixedSingle = 1,
    vbSizable = 2,
    vbFixedDialog = 3,
    vbFixedToolWindow = 4,
    vbSizableToolWindow = 5,
};

// Form.StartUpPosition.
enum StartUpPositionConstants : int16_t {
    vbStartUpManual = 0,
    vbStartUpOwner = 1,
    vbStartUpScreen = 2,
    vbStartUpWindowsDefault = 3,
};

enum FormWindowStateConstants : int16_t { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

// The numbers are not continuous: 4, 5 and those between 15 and 99 have no name here, so do not
// loop from the first to the last.
enum MousePointerConstants : int16_t {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbSizeNESW = 6,
    vbSizeNS = 7,
    vbSizeNWSE = 8,
    vbSizeWE = 9,
    vbUpArrow = 10,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbArrowHourglass = 13,
    vbArrowQuestion = 14,
    vbSizeAll = 15,
    // The control's MouseIcon.
    vbCustom = 99,
};

// Mouse event arguments.
enum MouseButtonConstants : int16_t { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
// Bits that add up: Shift with Ctrl arrives as 3, so test with a mask instead of comparing for
// equality.
enum ShiftConstants : int16_t { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Centre is 2, after right, so the order is not left to right.
enum AlignmentConstants : int16_t { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

// CheckBox.Value.
enum CheckBoxConstants : int16_t { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

// ComboBox.Style.
enum ComboBoxConstants : int16_t { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };

// Shape.Shape.
enum ShapeConstants : int16_t {
    vbShapeRectangle = 0,
    vbShapeSquare = 1,
    vbShapeOval = 2,
    vbShapeCircle = 3,
    vbShapeRoundedRectangle = 4,
    vbShapeRoundedSquare = 5,
};

enum BackStyleConstants : int16_t { vbTransparent = 0, vbOpaque = 1 };

} // namespace platform::forms
