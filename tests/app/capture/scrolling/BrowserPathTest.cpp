/*
 * Tests the scrolling capture of a browser page, where the document's scroll position is set
 * instead of turning the wheel. A replaced shell-window lister offers a fake browser, whose
 * document hands out a ScrolledElement tied to a window of the fake desktop. Writing scrollTop
 * moves that window's content, so the following screen copies show the new rows. The tests then
 * compare the positions asked for and the joined picture with the expected ones.
 */
#include "ScrollingFixture.h"

#include "platform/core/VbError.h"
#include "platform/shell/ShellWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <strings.h>

namespace scrolling {
namespace {

using platform::desktop::RECT;

constexpr const char* kBrowserName = "Windows Internet Explorer";

// A document's root element over a window of the fake desktop: setting its
// scroll position scrolls the window's content, as far as it goes.
class ScrolledElement : public platform::shell::HtmlElement {
public:
    // The element keeps a reference to the desktop, and reset() replaces the desktop, so it must
    // be built after reset() and not used past the next one.
    ScrolledElement(platform::desktop::FakeDesktop& desktop, platform::desktop::Hwnd window, int scrollWidth,
        int scrollHeight, int clientWidth, int clientHeight)
        : desktop_(desktop)
        , window_(window)
        , scrollWidth_(scrollWidth)
        , scrollHeight_(scrollHeight)
        , clientWidth_(clientWidth)
        , clientHeight_(clientHeight)
    {
    }

    int32_t Property(std::string_view name) const override
    {
        const struct {
            const char* name;
            int value;
        } values[] = { { "clientHeight", clientHeight_ }, { "clientWidth", clientWidth_ },
            { "scrollHeight", scrollHeight_ }, { "scrollWidth", scrollWidth_ }, { "scrollTop", top_ },
            { "scrollLeft", left_ } };
        // Names match in any letter case; an unknown one raises error 438 instead of returning a
        // value that could pass for a measurement.
        for (const auto& v : values)
            if (is(name, v.name))
                return v.value;
        platform::core::raise(438);
    }
    void Property(std::string_view name, int32_t value) override
    {
        if (is(name, "scrollTop")) {
            // The value is recorded before it is limited, so the tests see what was asked for.
            // With 240 rows in a client of 100, a request for 150 is listed as 150 but scrolls to
            // 140.
            tops.push_back(value);
            // The inner max keeps the upper limit at 0 when the content is shorter than the
            // client, since std::clamp needs its limits in order.
            top_ = std::clamp(value, 0, std::max(0, scrollHeight_ - clientHeight_));
            desktop_.find(window_)->scrollOffset = top_;
        } else if (is(name, "scrollLeft")) {
            lefts.push_back(value);
            // Only the stored position changes; the window's content does not move sideways.
            left_ = std::clamp(value, 0, std::max(0, scrollWidth_ - clientWidth_));
        } else {
            platform::core::raise(438);
        }
    }

    std::vector<int> tops, lefts;

private:
    static bool is(std::string_view name, const char* property)
    {
        // The lengths are compared first because strncasecmp over the name's length alone would
        // accept a mere beginning of the property, and a string_view need not end in a null.
        return name.size() == std::strlen(property) && strncasecmp(name.data(), property, name.size()) == 0;
    }

    platform::desktop::FakeDesktop& desktop_;
    platform::desktop::Hwnd window_;
    int scrollWidth_, scrollHeight_, clientWidth_, clientHeight_;
    int top_ = 0, left_ = 0;
};

class FakeDocument : public platform::shell::HtmlDocument {
public:
    explicit FakeDocument(std::shared_ptr<ScrolledElement> root)
        : root_(std::move(root))
    {
    }
    std::string Title() const override { return "Page"; }
    std::shared_ptr<platform::shell::HtmlElement> documentElement() override { return root_; }
    // Both calls give the same element, so writes are recorded in one place whichever of them the
    // capture uses.
    std::shared_ptr<platform::shell::HtmlElement> body() override { return root_; }

private:
    std::shared_ptr<ScrolledElement> root_;
};

class FakeBrowser : public platform::shell::WebBrowser {
public:
    explicit FakeBrowser(std::shared_ptr<FakeDocument> document)
        : document_(std::move(document))
    {
    }
    std::string Name() const override { return kBrowserName; }
    std::shared_ptr<platform::shell::HtmlDocument> Document() override { return document_; }

private:
    std::shared_ptr<FakeDocument> document_;
};

struct BrowserCase {
    const char* shows;
    int clientWidth, clientHeight;
    int scrollWidth, scrollHeight;
    // The positions written, in order and before limiting.
    std::vector<int> tops, lefts;
};

TEST_F(ScrollingTest, TheBrowserPathScrollsTheDocumentInHalfViews)
{
    // A step is half the client height, rounded half to even: 100 gives 50, 801 gives 400 (from
    // 400.5) and 803 gives 402 (from 401.5). Both lists start with two zeros ahead of the steps. A
    // second column adds one more 0 to tops and its own left position, 450 - 300 = 150.
    const BrowserCase cases[] = {
        { "a document that fits its client area", 300, 200, 300, 200, { 0, 0 }, { 0, 0 } },
        { "2.4 client heights: the view of 1.5 is overwritten by the bottom one", 300, 100, 300, 240,
            { 0, 0, 50, 100, 150 }, { 0, 0 } },
        { "a client of 801 rows steps by 400", 300, 801, 300, 2000, { 0, 0, 400, 800, 1200 }, { 0, 0 } },
        { "a client of 803 rows steps by 402", 300, 803, 300, 2000, { 0, 0, 402, 804, 1206 }, { 0, 0 } },
        { "two columns, the second the last", 300, 100, 450, 100, { 0, 0, 0 }, { 0, 0, 150 } },
        { "a client one pixel wide ends with the first column", 1, 100, 500, 240, { 0, 0, 50, 100, 150 },
            { 0, 0 } },
    };
    for (const BrowserCase& c : cases) {
        SCOPED_TRACE(c.shows);
        reset();
        // The client lies away from the screen's origin, so mixing up screen and client
        // coordinates would give wrong pixels.
        const RECT client { 20, 10, 20 + c.clientWidth, 10 + c.clientHeight };
        // Zero rows a notch means the wheel could not move this content; only scrollTop can.
        const platform::desktop::Hwnd window
            = addScroller("Internet Explorer_Server", client, c.scrollHeight, 0);
        // The title joins the document's title and the browser's name, which is how the window is
        // matched to the browser; the next test changes the first part.
        desktop->find(window)->facts.title = std::string("Page - ") + kBrowserName;
        auto root = std::make_shared<ScrolledElement>(
            *desktop, window, c.scrollWidth, c.scrollHeight, c.clientWidth, c.clientHeight);
        auto browser = std::make_shared<FakeBrowser>(std::make_shared<FakeDocument>(root));
        const auto previous = platform::shell::setShellWindowLister(
            [&] { return platform::shell::ShellWindowList { browser }; });

        capture();
        // The lister refers to the local browser, so it is put back before the assertions, which
        // may leave the test early.
        platform::shell::setShellWindowLister(previous);

        EXPECT_EQ(run.State.CaptureOK, -1);
        EXPECT_EQ(root->tops, c.tops);
        EXPECT_EQ(root->lefts, c.lefts);
        EXPECT_TRUE(desktop->injected().empty()) << "no wheel";
        const platform::ole::Picture& result = form.CapturedPic->Picture();
        ASSERT_TRUE(platform::ole::hasPicture(result));
        EXPECT_EQ(result->pixelWidth(), c.scrollWidth);
        EXPECT_EQ(result->pixelHeight(), c.scrollHeight);
        // The fake window holds content only as wide as its client, so wider documents are checked
        // for size alone.
        if (c.scrollWidth != c.clientWidth)
            continue;
        // Each view comes from the client point (2, 2).
        const std::vector<uint32_t> pixels = capsilo::test::pixelsOfPicture(result);
        // Result row 0 shows content row 2, so the last two rows and columns have no content to
        // compare with and are left out.
        int wrong = 0;
        for (int y = 0; y + 2 < c.scrollHeight; ++y)
            for (int x = 0; x + 2 < c.scrollWidth; ++x)
                wrong += pixels[static_cast<size_t>(y) * c.scrollWidth + x] != contentPixel(x + 2, y + 2);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(ScrollingTest, AWindowOfAnotherTitleTakesTheWheelPath)
{
    const RECT client { 0, 0, 64, 100 };
    const platform::desktop::Hwnd window = addScroller("Internet Explorer_Server", client, 100, 0);
    // The browser's name matches but the document is called Page, so this window must not be taken
    // for the listed browser's.
    desktop->find(window)->facts.title = "Other - Windows Internet Explorer";
    auto root = std::make_shared<ScrolledElement>(*desktop, window, 64, 100, 64, 100);
    auto browser = std::make_shared<FakeBrowser>(std::make_shared<FakeDocument>(root));
    const auto previous
        = platform::shell::setShellWindowLister([&] { return platform::shell::ShellWindowList { browser }; });
    capture();
    platform::shell::setShellWindowLister(previous);
    // An untouched list shows that the document was not scrolled.
    EXPECT_TRUE(root->tops.empty());
    EXPECT_EQ(run.State.CaptureOK, -1);
    // The class's insets: 48 rows off the top and the bottom, 16 columns off
    // the right.
    EXPECT_EQ(form.CapturedPic->Picture()->pixelWidth(), 48);
}

} // namespace
} // namespace scrolling
