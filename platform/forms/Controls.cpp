#include "platform/forms/Controls.h"

#include "platform/core/VbError.h"
#include "platform/forms/BuiltInControls.h"
#include "platform/forms/Form.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace platform::forms {

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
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
    for (const Entry& e : items_)
        if (sameName(e.control->Name(), name))
            return *e.control;
    notFound(name);
}

Control* ControlsCollection::find(std::string_view name, int16_t index) const
{
    for (const Entry& e : items_)
        if (sameName(e.control->Name(), name) && e.control->Index() == index)
            return e.control.get();
    return nullptr;
}

void ControlsCollection::checkFree(std::string_view name, int16_t index) const
{
    for (const Entry& e : items_) {
        if (!sameName(e.control->Name(), name))
            continue;
        if (index < 0 || e.control->Index() < 0)
            core::raise(727, {}, "There is already a control with the name '" + std::string(name) + "'");
        if (e.control->Index() == index)
            core::raise(360, {}, "Object already loaded");
    }
}

std::unique_ptr<Control> ControlsCollection::create(std::string_view progId, const ControlPlace& place) const
{
    auto it = factories().find(lower(progId));
    if (it == factories().end())
        core::raise(711, {}, "Invalid class string: " + std::string(progId));
    return it->second(place);
}

Control& ControlsCollection::Add(std::string_view progId, std::string name, ControlContainer* container)
{
    checkFree(name, -1);
    auto control
        = create(progId, ControlPlace { &form_, container ? container : &form_, std::move(name), -1 });
    control->Visible(false);
    items_.push_back({ std::move(control), true });
    return *items_.back().control;
}

void ControlsCollection::erase(Control* control)
{
    // Controls inside it go first; their widgets live in its widget.
    for (size_t i = items_.size(); i-- > 0;) {
        auto* holder = dynamic_cast<ControlContainer*>(control);
        if (holder && &items_[i].control->Container() == holder)
            erase(items_[i].control.get());
    }
    auto it = std::find_if(
        items_.begin(), items_.end(), [control](const Entry& e) { return e.control.get() == control; });
    if (it == items_.end())
        return;
    std::unique_ptr<Control> doomed = std::move(it->control);
    items_.erase(it);
}

void ControlsCollection::Remove(std::string_view name)
{
    for (const Entry& e : items_)
        if (sameName(e.control->Name(), name)) {
            if (!e.runTime)
                core::raise(365, {}, "Unable to unload within this context");
            erase(e.control.get());
            return;
        }
    notFound(name);
}

std::vector<Control*> ControlsCollection::elements(std::string_view name) const
{
    std::vector<Control*> all;
    for (const Entry& e : items_)
        if (sameName(e.control->Name(), name) && e.control->Index() >= 0)
            all.push_back(e.control.get());
    std::sort(all.begin(), all.end(), [](Control* a, Control* b) { return a->Index() < b->Index(); });
    return all;
}

Control& ControlsCollection::LoadElement(std::string_view name, int16_t index)
{
    const auto all = elements(name);
    if (all.empty()) {
        if (find(name, -1))
            core::raise(343, {}, "Object not an array");
        core::raise(340, std::string(name));
    }
    if (find(name, index))
        core::raise(360, {}, "Object already loaded");
    Control& model = *all.front();
    auto control
        = create("VB." + model.TypeName(), ControlPlace { &form_, &model.Container(), model.Name(), index });
    for (const std::string& property : model.propertyNames()) {
        if (sameName(property, "Name") || sameName(property, "Visible") || sameName(property, "Index"))
            continue;
        core::resumeNext([&] { control->letProperty(property, model.getProperty(property)); });
    }
    control->Font(model.Font()->Clone());
    control->Visible(false);
    items_.push_back({ std::move(control), true });
    return *items_.back().control;
}

void ControlsCollection::UnloadElement(std::string_view name, int16_t index)
{
    Control* control = find(name, index);
    if (!control || index < 0)
        core::raise(340, std::string(name));
    for (const Entry& e : items_)
        if (e.control.get() == control && !e.runTime)
            core::raise(362, {}, "Can't unload controls created at design time");
    erase(control);
}

void ControlsCollection::moveTo(ControlsCollection& other)
{
    other.clear();
    other.items_ = std::move(items_);
    items_.clear();
}

void ControlsCollection::clear()
{
    while (!items_.empty()) {
        std::unique_ptr<Control> last = std::move(items_.back().control);
        items_.pop_back();
    }
}

} // namespace platform::forms
