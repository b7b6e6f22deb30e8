/*
 * Binds keys of a window to commands. Add parses the key text, builds a button control for it and
 * connects a window-wide shortcut that hands this control to run_. Without a scope widget the
 * binding is still stored and readable through Item, but no key fires it.
 */
#include "platform/ribbon/KeyBindings.h"

#include "platform/core/VbError.h"
#include "platform/ribbon/OneBased.h"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace platform::ribbon {

struct KeyBindings::Binding {
    RibbonControl command;
    QPointer<QShortcut> shortcut;
};

KeyBindings::KeyBindings(QWidget* scope, std::function<void(RibbonControl&)> run)
    : scope_(scope)
    , run_(std::move(run))
{
}

KeyBindings::~KeyBindings()
{
    // The shortcuts belong to scope_ and their handlers use this object, so they must go with it.
    // One that the window already deleted reads as null here.
    for (const auto& binding : bindings_)
        delete binding->shortcut.data();
}

void KeyBindings::Add(int32_t commandId, const std::string& keyText)
{
    const QKeySequence keys
        = QKeySequence::fromString(QString::fromStdString(keyText), QKeySequence::PortableText);
    // A sequence such as "Ctrl+K, Ctrl+C" counts 2 and is refused too.
    if (keys.isEmpty() || keys.count() != 1 || keys[0].key() == Qt::Key_unknown)
        core::raise(core::vbErrInvalidCall, "KeyBindings", "Not a key: \"" + keyText + "\"");
    std::unique_ptr<Binding> binding(
        new Binding { RibbonControl(xtpControlButton, commandId, keyText, nullptr), {} });
    if (scope_) {
        // Qt offers the key to the focused widget first (ShortcutOverride):
        // a text box takes its editing keys there, before the shortcut.
        auto* shortcut = new QShortcut(keys, scope_);
        shortcut->setContext(Qt::WindowShortcut);
        // The control sits in a heap Binding, so this pointer survives growth of bindings_.
        RibbonControl* command = &binding->command;
        QObject::connect(shortcut, &QShortcut::activated, scope_, [this, command] { run_(*command); });
        binding->shortcut = shortcut;
    }
    bindings_.push_back(std::move(binding));
}

const RibbonControl& KeyBindings::Item(int32_t index) const
{
    return oneBased(bindings_, index).command;
}

} // namespace platform::ribbon
