#pragma once

#include "platform/core/PropertyTable.h"

namespace platform::forms {

class Control;

// The tables of the control classes: every row reaches its control through
// Control, a class's rows through its own accessors.
using PropertyRow = core::PropertyRow<Control>;
template <class C> using PropertyRows = core::PropertyRows<Control, C>;
using PropertyTable = core::PropertyTable<Control>;

} // namespace platform::forms
