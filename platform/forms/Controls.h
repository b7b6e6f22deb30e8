#pragma once

#include "platform/core/VbError.h"
#include "platform/forms/Control.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::forms {

class Form;

// Makes a control of a class by its ProgID ("VB.PictureBox"); the built-in
// controls are known, user controls register theirs. Any other ProgID is
// made through its registration, by the server library it names.
using ControlFactory = std::function<std::unique_ptr<Control>(const ControlPlace&)>;
void registerControlClass(std::string progId, ControlFactory factory);

// A form's controls in the order they were made, addressed from 0 or by
// name (the first of that name: the lowest element of a control array).
class ControlsCollection {
public:
    explicit ControlsCollection(Form& form)
        : form_(form)
    {
    }
    ~ControlsCollection();
    ControlsCollection(const ControlsCollection&) = delete;
    ControlsCollection& operator=(const ControlsCollection&) = delete;

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // 9 outside 0 .. Count() - 1.
    Control& Item(int32_t index) const;
    // 730 for a name that no control has.
    Control& Item(std::string_view name) const;
    // The control of that name and array index (-1: not an array), or null.
    Control* find(std::string_view name, int16_t index = -1) const;

    // A control made at run time, invisible until shown. 711 for an unknown
    // ProgID, 727 for a name in use.
    Control& Add(std::string_view progId, std::string name, ControlContainer* container = nullptr);
    // A design-time control of a class by its ProgID, as a form's design
    // places it: with its stored settings, or a new instance without. 429
    // when no such class is built in or registered, or its server cannot
    // make it; 727 for a name in use.
    Control& AddObject(std::string_view progId, std::string name, const PropertyBag* settings = nullptr,
        ControlContainer* container = nullptr);
    // Removes a control made by Add; 365 for a design-time control, 730 for
    // a name that no control has.
    void Remove(std::string_view name);

    // A new element of a control array: the lowest element's type and
    // properties, invisible. 360 when the index is in use, 340 when there
    // is no such array or the index is negative (as the next index past
    // 32767 is), 343 for a control that is not an array.
    Control& LoadElement(std::string_view name, int16_t index);
    // Unloads an element made by LoadElement; 362 for a design-time one.
    void UnloadElement(std::string_view name, int16_t index);
    // The elements of a control array, by index.
    std::vector<Control*> elements(std::string_view name) const;
    // How many elements a control array has (0: no such array).
    int32_t elementCount(std::string_view name) const;
    // The lowest and highest index of a control array; 340 when there is
    // no such array.
    std::pair<int16_t, int16_t> elementBounds(std::string_view name) const;

    template <class T> T& make(const ControlPlace& place)
    {
        checkFree(place.name, place.index);
        auto control = std::make_unique<T>(place);
        T& result = *control;
        adopt(std::move(control), false);
        return result;
    }

    // Ends every control, the last made first.
    void clear();
    // Hands every control over to another collection.
    void moveTo(ControlsCollection& other);

    auto begin() const { return Iterator { items_.begin() }; }
    auto end() const { return Iterator { items_.end() }; }

private:
    struct Entry {
        std::unique_ptr<Control> control;
        bool runTime;
    };
    struct Iterator {
        std::vector<Entry>::const_iterator it;
        Control& operator*() const { return *it->control; }
        Control* operator->() const { return it->control.get(); }
        Iterator& operator++()
        {
            ++it;
            return *this;
        }
        bool operator==(const Iterator& o) const { return it == o.it; }
    };

    // The controls of one name by array index (-1: not in an array).
    using Namesakes = std::map<int16_t, Control*>;

    void checkFree(std::string_view name, int16_t index) const;
    std::unique_ptr<Control> create(std::string_view progId, const ControlPlace& place) const;
    void adopt(std::unique_ptr<Control> control, bool runTime);
    void erase(Control* control);
    // The entry of a control; items_.end() for none. The newest are found
    // first.
    std::vector<Entry>::iterator entryOf(const Control* control);
    const Namesakes* namesakes(std::string_view name) const;
    void forget(const Control& control);

    Form& form_;
    std::vector<Entry> items_;
    // Every control by its name in lower case, so that a name and a control
    // array of thousands of elements are found without a walk.
    std::unordered_map<std::string, Namesakes> byName_;
};

// A control array of a form seen through its element type.
template <class T> class ControlArray {
public:
    ControlArray(ControlsCollection& controls, std::string name)
        : controls_(controls)
        , name_(std::move(name))
    {
    }

    // 340 when the element does not exist.
    T& operator()(int16_t index) const
    {
        Control* c = controls_.find(name_, index);
        if (!c)
            core::raise(340, name_, "Control array element '" + std::to_string(index) + "' doesn't exist");
        return static_cast<T&>(*c);
    }
    int32_t Count() const { return controls_.elementCount(name_); }
    int16_t LBound() const { return bound(true); }
    int16_t UBound() const { return bound(false); }
    T& Load(int16_t index) const { return static_cast<T&>(controls_.LoadElement(name_, index)); }
    void Unload(int16_t index) const { controls_.UnloadElement(name_, index); }

private:
    int16_t bound(bool lower) const
    {
        const auto [low, high] = controls_.elementBounds(name_);
        return lower ? low : high;
    }

    ControlsCollection& controls_;
    std::string name_;
};

} // namespace platform::forms
