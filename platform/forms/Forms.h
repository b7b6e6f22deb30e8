#pragma once

#include <cstdint>
#include <vector>

namespace platform::forms {

class Form;

// The loaded forms of the program, in the order they were loaded.
class FormsCollection {
public:
    int32_t Count() const { return static_cast<int32_t>(forms_.size()); }
    // 9 outside 0 .. Count() - 1.
    Form& Item(int32_t index) const;
    // A copy, to walk while forms unload.
    std::vector<Form*> snapshot() const { return forms_; }
    auto begin() const { return forms_.begin(); }
    auto end() const { return forms_.end(); }

    // Platform only.
    void added(Form* form);
    void removed(Form* form);

private:
    std::vector<Form*> forms_;
};

FormsCollection& Forms();

// Unloads every loaded form, the last loaded first (vbFormCode); forms that
// cancel stay.
void UnloadAllForms();

} // namespace platform::forms
