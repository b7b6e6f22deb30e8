/*
 * Holds pointers to the loaded forms, which it does not own, in one collection for the whole
 * program, made at the first call of Forms().
 */
#include "platform/forms/Forms.h"

#include "platform/core/VbError.h"
#include "platform/forms/Form.h"

#include <algorithm>

namespace platform::forms {

Form& FormsCollection::Item(int32_t index) const
{
    if (index < 0 || index >= Count())
        core::raise(core::vbErrSubscript);
    return *forms_[static_cast<size_t>(index)];
}

void FormsCollection::added(Form* form)
{
    // A form reported twice keeps its first place, so it is counted once.
    if (std::find(forms_.begin(), forms_.end(), form) == forms_.end())
        forms_.push_back(form);
}

void FormsCollection::removed(Form* form)
{
    std::erase(forms_, form);
}

FormsCollection& Forms()
{
    static FormsCollection forms;
    return forms;
}

void UnloadAllForms()
{
    // Walks a copy because unloading may change the collection; forms that are no longer loaded
    // when their turn comes are skipped.
    auto all = Forms().snapshot();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->Loaded())
            (*it)->Unload(vbFormCode);
}

} // namespace platform::forms
