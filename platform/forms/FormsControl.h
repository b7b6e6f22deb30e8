#pragma once

#include "platform/forms/Control.h"
#include "platform/ole/Com.h"

namespace platform::forms {

// The interface through which a host places a control object of a server
// library on one of its forms: the library makes the control at the place
// and hands it over; the form owns it from then on, and the control holds
// a reference on its object while it lives.
inline constexpr ole::IID IID_IFormsControl { 0x6C1D7A30, 0x52E4, 0x4B7E,
    { 0x9A, 0x41, 0x3C, 0x0F, 0x7D, 0x21, 0xB5, 0x90 } };
struct IFormsControl;
struct IFormsControlVtbl {
    ole::IUnknownVtbl unknown;
    ole::HRESULT (*CreateControl)(IFormsControl* self, const ControlPlace* place, Control** control);
};
struct IFormsControl {
    const IFormsControlVtbl* lpVtbl;
};

} // namespace platform::forms
