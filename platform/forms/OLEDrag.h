#pragma once

#include "platform/ui/DataObject.h"

#include <cstdint>
#include <functional>

namespace platform::forms {

class Control;

constexpr int32_t vbDropEffectNone = 0;
constexpr int32_t vbDropEffectCopy = 1;
constexpr int32_t vbDropEffectMove = 2;

// A drag's data that offers the file list (CF_HDROP), empty so far: its
// Files() are what the drag carries.
ui::DataObject FileListData();

// The OLE drag of a control. start fills the drag's data and allowed effects
// (which it finds empty and vbDropEffectCopy | vbDropEffectMove); then the
// platform's drag loop runs, dispatching window messages, until a drop or a
// cancel; complete gets the effect that took place (vbDropEffectNone for a
// cancel). Only the file list is offered, as local file URLs. Returns when
// complete has run.
void OLEDrag(Control& source, const std::function<void(ui::DataObject& Data, int32_t& AllowedEffects)>& start,
    const std::function<void(int32_t Effect)>& complete);

} // namespace platform::forms
