#pragma once

// The shell's list of its open browser windows and the documents they show,
// reached by property names as the browser's dispatch interface offers
// them. This desktop has no browser component: the list is empty unless a
// test puts windows in it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::shell {

// An element of a document: "clientHeight", "scrollTop" and the other
// numeric properties, names without regard to case. A name the element does
// not have raises error 438.
class HtmlElement {
public:
    virtual ~HtmlElement() = default;
    virtual int32_t Property(std::string_view name) const = 0;
    virtual void Property(std::string_view name, int32_t value) = 0;
};

class HtmlDocument {
public:
    virtual ~HtmlDocument() = default;
    virtual std::string Title() const = 0;
    // Null when the document has none.
    virtual std::shared_ptr<HtmlElement> documentElement() = 0;
    virtual std::shared_ptr<HtmlElement> body() = 0;
};

// One open window of the shell, as a web-browser object.
class WebBrowser {
public:
    virtual ~WebBrowser() = default;
    virtual std::string Name() const = 0;
    // Null while it shows no document.
    virtual std::shared_ptr<HtmlDocument> Document() = 0;
};

using ShellWindowList = std::vector<std::shared_ptr<WebBrowser>>;

// The open shell windows, in the shell's order.
ShellWindowList ShellWindows();

// Tests: who lists the windows; returns the previous lister. An empty one
// lists none.
using ShellWindowLister = std::function<ShellWindowList()>;
ShellWindowLister setShellWindowLister(ShellWindowLister lister);

} // namespace platform::shell
