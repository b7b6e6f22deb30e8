/*
 * Keeps a form's controls: makes them by ProgID, finds them by position, name or array index, and
 * destroys them. Factories come from a shared table that starts with the built-in classes, with
 * registered server libraries as the second choice. items_ owns the controls in the order they
 * were added, while byName_ maps a lower-case name to its controls by index; adopt and forget keep
 * the two in step. A lone control has index -1 and array elements have 0 or more, and much of the
 * code relies on that order.
 */
#include "platform/forms/Controls.h"

#include "platform/core/VbError.h"
#include "platform/forms/BuiltInControls.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormsControl.h"
#include "platform/ole/InprocServers.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>

namespace platform::forms {

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        // tolower is undefined for negative values, so a char above 127 must pass through unsigned
        // char first.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Filled with the built-in classes on first use, under lower-case keys so that lookups ignore
// case. A later registration under the same ProgID replaces the factory.
std::map<std::string, ControlFactory>& factories()
{
    static std::map<std::string, ControlFactory> f = [] {
        std::map<std::string, ControlFactory> builtIn;
        for (auto& [progId, factory] : builtInControlClasses())
            builtIn[lower(progId)] = std::move(factory);
        return builtIn;
    }();
    return f;
}

// A control of a registered server library; null when the ProgID is not
// registered, 429 when its server does not make it.
std::unique_ptr<Control> createRegistered(std::string_view progId, const ControlPlace& place)
{
    if (!ole::CLSIDFromProgID(std::string(progId)))
        return nullptr;
    ole::ComPtr<ole::IUnknown> object = ole::CreateObject(std::string(progId));
    auto placer = object.as<IFormsControl>(IID_IFormsControl);
    Control* made = nullptr;
    // The server gets the address of the caller's place, and the raw pointer it hands back is
    // owned by the unique_ptr from here on.
    if (!placer || ole::FAILED(placer->lpVtbl->CreateControl(placer.get(), &place, &made)) || !made)
        core::raise(core::vbErrCantCreateObject);
    return std::unique_ptr<Control>(made);
}

[[noreturn]] void notFound(std::string_view name)
{
    core::raise(730, {}, "Control '" + std::string(name) + "' not found");
}

} // namespace

void registerControlClass(std::string progId, ControlFactory factory)
{
    factories()[lower(progId)] = std::move(factory);
}

ControlsCollection::~ControlsCollection()
{
    clear();
}

Control& ControlsCollection::Item(int32_t index) const
{
    if (index < 0 || index >= Count())
        core::raise(core::vbErrSubscript);
    return *items_[static_cast<size_t>(index)].control;
}

Control& ControlsCollection::Item(std::string_view name) const
{
    const Namesakes* all = namesakes(name);
    if (!all || all->empty())
        notFound(name);
    // For a control array this is the element with the lowest index, as the inner map is sorted by
    // index.
    return *all->begin()->second;
}

Control* ControlsCollection::find(std::string_view name, int16_t index) const
{
    const Namesakes* all = namesakes(name);
    if (!all)
        return nullptr;
    auto it = all->find(index);
    return it == all->end() ? nullptr : it->second;
}

const ControlsCollection::Namesakes* ControlsCollection::namesakes(std::string_view name) const
{
    auto it = byName_.find(lower(name));
    return it == byName_.end() ? nullptr : &it->second;
}

void ControlsCollection::checkFree(std::string_view name, int16_t index) const
{
    const Namesakes* all = namesakes(name);
    if (!all || all->empty())
        return;
    // A lone control shares its name with nothing. With elements 0 and 2 present, index 1 is free,
    // 2 raises 360 and -1 raises 727; where a lone control has the name, any index raises 727.
    if (index < 0 || all->begin()->first < 0)
        core::raise(727, {}, "There is already a control with the name '" + std::string(name) + "'");
    if (all->count(index))
        core::raise(360, {}, "Object already loaded");
}

std::unique_ptr<Control> ControlsCollection::create(std::string_view progId, const ControlPlace& place) const
{
    auto it = factories().find(lower(progId));
    if (it != factories().end())
        return it->second(place);
    if (auto control = createRegistered(progId, place)) {
        // A registered control is told here that it is placed, without settings; one from the
        // factory table is returned without that call.
        control->placed(nullptr);
        return control;
    }
    core::raise(711, {}, "Invalid class string: " + std::string(progId));
}

Control& ControlsCollection::AddObject(
    std::string_view progId, std::string name, const PropertyBag* settings, ControlContainer* container)
{
    checkFree(name, -1);
    const ControlPlace place { &form_, container ? container : &form_, std::move(name), -1 };
    std::unique_ptr<Control> control;
    // Repeats the lookup of create() instead of calling it, because create() would already have
    // called placed(nullptr) on a registered control, and the settings have to go in with that
    // call.
    if (auto it = factories().find(lower(progId)); it != factories().end())
        control = it->second(place);
    else
        control = createRegistered(progId, place);
    if (!control)
        core::raise(core::vbErrCantCreateObject);
    control->placed(settings);
    Control& result = *control;
    // Marked as not made at run time, so Remove and UnloadElement refuse it.
    adopt(std::move(control), false);
    return result;
}

void ControlsCollection::adopt(std::unique_ptr<Control> control, bool runTime)
{
    // This would overwrite an entry with the same name and index, so callers check that the place
    // is free first. The name must be read before the next line moves the control away.
    byName_[lower(control->Name())][control->Index()] = control.get();
    items_.push_back({ std::move(control), runTime });
}

void ControlsCollection::forget(const Control& control)
{
    auto it = byName_.find(lower(control.Name()));
    if (it == byName_.end())
        return;
    it->second.erase(control.Index());
    if (it->second.empty())
        byName_.erase(it);
}

Control& ControlsCollection::Add(std::string_view progId, std::string name, ControlContainer* container)
{
    checkFree(name, -1);
    auto control
        = create(progId, ControlPlace { &form_, container ? container : &form_, std::move(name), -1 });
    control->Visible(false);
    // The reference stays good after the move, since only ownership passes to items_ and the
    // control itself stays where it is.
    Control& result = *control;
    adopt(std::move(control), true);
    return result;
}

std::vector<ControlsCollection::Entry>::iterator ControlsCollection::entryOf(const Control* control)
{
    auto it = std::find_if(
        items_.rbegin(), items_.rend(), [control](const Entry& e) { return e.control.get() == control; });
    // A reverse iterator's base() lies one past its element: for the last of three items base() is
    // 3, and prev gives 2.
    return it == items_.rend() ? items_.end() : std::prev(it.base());
}

void ControlsCollection::erase(Control* control)
{
    // Controls inside it go first; their widgets live in its widget.
    if (auto* holder = dynamic_cast<ControlContainer*>(control))
        for (size_t i = items_.size(); i-- > 0;)
            if (i < items_.size() && &items_[i].control->Container() == holder)
                erase(items_[i].control.get());
    // Looked up only now, because erasing the inner controls shifts the positions in items_.
    auto it = entryOf(control);
    if (it == items_.end())
        return;
    forget(*control);
    // The control leaves both lists before it is destroyed at the end of the function, so code run
    // by its destructor does not find it in the collection.
    std::unique_ptr<Control> doomed = std::move(it->control);
    items_.erase(it);
}

void ControlsCollection::Remove(std::string_view name)
{
    const Namesakes* all = namesakes(name);
    if (!all || all->empty())
        notFound(name);
    Control* control = all->begin()->second;
    if (!entryOf(control)->runTime)
        core::raise(365, {}, "Unable to unload within this context");
    erase(control);
}

std::vector<Control*> ControlsCollection::elements(std::string_view name) const
{
    std::vector<Control*> all;
    // Starting at 0 skips a lone control's -1, so a name that is not an array gives an empty list.
    if (const Namesakes* found = namesakes(name))
        for (auto it = found->lower_bound(0); it != found->end(); ++it)
            all.push_back(it->second);
    return all;
}

int32_t ControlsCollection::elementCount(std::string_view name) const
{
    const Namesakes* found = namesakes(name);
    return found ? static_cast<int32_t>(std::distance(found->lower_bound(0), found->end())) : 0;
}

std::pair<int16_t, int16_t> ControlsCollection::elementBounds(std::string_view name) const
{
    const Namesakes* found = namesakes(name);
    // A highest index below 0 means a lone control and no array. Past this check lower_bound(0)
    // finds an element: indexes 0, 1 and 4 give the bounds 0 and 4.
    if (!found || found->empty() || found->rbegin()->first < 0)
        core::raise(340, std::string(name));
    return { found->lower_bound(0)->first, found->rbegin()->first };
}

Control& ControlsCollection::LoadElement(std::string_view name, int16_t index)
{
    const Namesakes* all = namesakes(name);
    if (!all || all->empty())
        core::raise(340, std::string(name));
    if (all->begin()->first < 0)
        core::raise(343, {}, "Object not an array");
    if (index < 0)
        core::raise(
            340, std::string(name), "Control array element '" + std::to_string(index) + "' doesn't exist");
    if (all->count(index))
        core::raise(360, {}, "Object already loaded");
    // The element with the lowest index serves as the model for the new one.
    Control& model = *all->begin()->second;
    auto control
        = create("VB." + model.TypeName(), ControlPlace { &form_, &model.Container(), model.Name(), index });
    {
        const HeldPaints held(*control);
        for (const std::string& property : model.propertyNames()) {
            // Name and Index were fixed by the place given to create(), and the new element stays
            // hidden whatever the model shows.
            if (sameName(property, "Name") || sameName(property, "Visible") || sameName(property, "Index"))
                continue;
            core::resumeNext([&] { control->letProperty(property, model.getProperty(property)); });
        }
        // A clone, so that a later change to one element's font does not alter the other's.
        control->Font(model.Font()->Clone());
    }
    control->Visible(false);
    Control& result = *control;
    adopt(std::move(control), true);
    return result;
}

void ControlsCollection::UnloadElement(std::string_view name, int16_t index)
{
    Control* control = find(name, index);
    // A lone control is found under -1 but is no array element, so a negative index is refused
    // like one that does not exist.
    if (!control || index < 0)
        core::raise(340, std::string(name));
    if (!entryOf(control)->runTime)
        core::raise(362, {}, "Can't unload controls created at design time");
    erase(control);
}

void ControlsCollection::moveTo(ControlsCollection& other)
{
    // The other collection's controls are destroyed first. The moved ones keep their addresses, so
    // the pointers in byName_ stay valid; passing this same collection would destroy its controls.
    other.clear();
    other.items_ = std::move(items_);
    other.byName_ = std::move(byName_);
    items_.clear();
    byName_.clear();
}

void ControlsCollection::clear()
{
    // Goes from the newest back, so a control ends before a container that was added earlier. Each
    // is out of both lists before it is destroyed at the end of its turn.
    while (!items_.empty()) {
        std::unique_ptr<Control> last = std::move(items_.back().control);
        items_.pop_back();
        forget(*last);
    }
}

} // namespace platform::forms
