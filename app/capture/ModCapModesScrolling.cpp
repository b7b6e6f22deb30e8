#include "app/capture/ModCapDC.h"
#include "app/capture/ModCapModes.h"
#include "app/capture/ModCapture.h"
#include "app/capture/ModComparePic.h"
#include "app/capture/ModisPicEqual.h"
#include "app/capture/cMouseEvent.h"
#include "platform/core/Convert.h"
#include "platform/core/EnvironmentWait.h"
#include "platform/core/VbError.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/gdi/Blit.h"
#include "platform/shell/ShellWindows.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>
#include <string_view>

using namespace platform::desktop;
using platform::core::resumeNext;
using platform::forms::PictureBox;

namespace ModCapModes {

namespace {

constexpr int16_t kIconPointer = 4;
constexpr int32_t kScrollRowCount = 20;
constexpr int32_t kScrollMissLimit = 25;
constexpr DWORD kScrollWaitMs = 300;
// Tests on a quick server set a shorter pause.
constexpr const char* kScrollWaitVariable = "CAPSILO_SCROLL_WAIT_MS";

struct ScrollInset {
    std::string_view className;
    int32_t left, top, right, bottom;
};

// Fixed bars inside the client areas of some windows, which never scroll.
constexpr ScrollInset kScrollInsets[] = {
    { "AVL_AVView", 0, 50, 0, 96 },
    { "OperaWindowClass", 32, 150, 16, 96 },
    { "EXCEL7", 24, 100, 16, 52 },
    { "DirectUIHWND", 97, 50, 129, 52 },
    { "MozillaWindowClass", 0, 0, 16, 0 },
    { "ATL:SysListView32", 0, 48, 0, 48 },
    { "SysListView32", 0, 48, 0, 48 },
    { "SVWORK", 0, 2, 0, 2 },
    { "Internet Explorer_Server", 0, 48, 16, 48 },
    { "Button", 9, 54, 42, 84 },
    { "SunAwtFrame", 9, 36, 42, 96 },
    { "Chrome_RenderWidgetHostHWND", 0, 0, 22, 0 },
};

// On X the keyboard focus of another program's window is the window
// manager's to give, so the target is activated too.
void focusTarget(HWND target)
{
    platform::ui::SetFocus(target);
    if (GetForegroundWindow() != target)
        SetForegroundWindow(target);
}

void sizeInPixels(PictureBox& box, int32_t width, int32_t height)
{
    const platform::forms::ScreenObject& screen = platform::forms::Screen();
    box.Width(width * screen.TwipsPerPixelX());
    box.Height(height * screen.TwipsPerPixelY());
}

// The shots are committed as copies: the last joined shot keeps the picture
// of the newest while that one is erased.
void commitSurface(PictureBox& box)
{
    box.Picture(box.Image());
}

// Copies from the window's client point (fromX, fromY) a block of the box's
// size into the box at (x, y); the box's edge clips it.
void copyView(HWND target, PictureBox& box, int32_t x, int32_t y, int32_t fromX, int32_t fromY)
{
    const ModCapture::WindowDC window(target, GetDC(target));
    platform::gdi::BitBlt(box.hDC(), x, y, box.clientWidthPixels(), box.clientHeightPixels(), window.get(),
        fromX, fromY, platform::gdi::SRCCOPY);
}

// Gives the program's pointer back the shape the capture found.
class PointerShape {
public:
    PointerShape()
        : previous_(platform::forms::Screen().MousePointer())
    {
    }
    ~PointerShape() { platform::forms::Screen().MousePointer(previous_); }
    PointerShape(const PointerShape&) = delete;
    PointerShape& operator=(const PointerShape&) = delete;

private:
    int16_t previous_;
};

// The scratch boxes on FrmPics, removed again however the capture ends.
class ScratchBoxes {
public:
    explicit ScratchBoxes(platform::forms::Form& form)
        : form_(form)
    {
        for (const char* name : { "TestPBox1", "TestPBox2" })
            resumeNext([&] { form_.Controls().Add("VB.PictureBox", name); });
        newest = boxNamed("TestPBox1");
        joined = boxNamed("TestPBox2");
    }
    ~ScratchBoxes()
    {
        for (const char* name : { "TestPBox1", "TestPBox2" })
            resumeNext([&] { form_.Controls().Remove(name); });
    }
    ScratchBoxes(const ScratchBoxes&) = delete;
    ScratchBoxes& operator=(const ScratchBoxes&) = delete;

    PictureBox* newest = nullptr;
    PictureBox* joined = nullptr;

private:
    PictureBox* boxNamed(const char* name) const
    {
        return dynamic_cast<PictureBox*>(form_.Controls().find(name));
    }

    platform::forms::Form& form_;
};

// The client rectangle narrowed by the class's fixed bars.
RECT insetClient(HWND target, const std::string& className)
{
    RECT inset;
    GetClientRect(target, &inset);
    for (const ScrollInset& row : kScrollInsets)
        if (row.className == className) {
            inset.left += row.left;
            inset.top += row.top;
            inset.right -= row.right;
            inset.bottom -= row.bottom;
            break;
        }
    return inset;
}

void wheelPath(CaptureSources& sources, PictureBox& canvas)
{
    const HWND target = sources.state.WindowUnderCursor;
    focusTarget(target);
    auto mouse = std::make_unique<cMouseEvent>();
    const RECT inset = insetClient(target, GetClassName(target, 256));
    if (!sources.pictures.FrmPics)
        platform::core::raise(platform::core::vbErrObjectNotSet);
    ScratchBoxes scratch(*sources.pictures.FrmPics);
    PictureBox& newest = loaded(scratch.newest);
    PictureBox& joined = loaded(scratch.joined);

    resumeNext([&] { canvas.BorderStyle(0); });
    resumeNext([&] { canvas.Cls(); });
    resumeNext([&] { canvas.Picture(nullptr); });
    resumeNext([&] { sizeInPixels(canvas, inset.right, inset.bottom); });
    resumeNext([&] { canvas.AutoRedraw(true); });
    resumeNext([&] { canvas.ScaleMode(platform::forms::vbPixels); });
    for (PictureBox* box : { &newest, &joined }) {
        resumeNext([&] { sizeInPixels(*box, inset.right, inset.bottom); });
        resumeNext([&] { box->AutoRedraw(true); });
        resumeNext([&] { box->BorderStyle(0); });
        resumeNext([&] { box->ScaleMode(platform::forms::vbPixels); });
    }
    resumeNext([&] { joined.Picture(nullptr); });

    platform::forms::Screen().MousePointer(kIconPointer);
    focusTarget(target);
    copyView(target, canvas, 0, 0, 0, 0);
    canvas.CommitImage();
    newest.Picture(nullptr);
    newest.Cls();

    const auto wait = static_cast<DWORD>(
        platform::core::waitFromEnvironment(kScrollWaitVariable, static_cast<int32_t>(kScrollWaitMs)));
    ModComparePic::OverlapSearch search;
    search.Read(canvas);
    int32_t startRow = 0, lastJoin = 0, misses = 0;
    for (;;) {
        platform::forms::Screen().MousePointer(kIconPointer);
        focusTarget(target);
        newest.Picture(nullptr);
        newest.Cls();
        copyView(target, newest, 0, 0, inset.left, inset.top);
        commitSurface(newest);
        if (ModisPicEqual::IsPicEqual(newest, joined))
            break;
        // Where the content scrolled to since the last joined shot; only a
        // view that cannot be told so is looked for by its top rows.
        int32_t overlap = 0, fixedTop = 0;
        if (const auto scrolled = search.FindScrolled(canvas, newest, joined, lastJoin, kScrollRowCount)) {
            overlap = scrolled->row;
            fixedTop = scrolled->fixedTop;
        } else {
            overlap = search.Find(canvas, newest, startRow, kScrollRowCount);
        }
        startRow = overlap;
        if (overlap >= lastJoin && overlap != 0) {
            sizeInPixels(canvas, inset.right, overlap + inset.bottom);
            // Fixed rows at the view's top (a border, a header) stay out of
            // the document: the canvas holds those rows from before.
            platform::gdi::BitBlt(canvas.hDC(), 0, overlap + fixedTop, newest.clientWidthPixels(),
                newest.clientHeightPixels() - fixedTop, newest.hDC(), 0, fixedTop, platform::gdi::SRCCOPY);
            canvas.CommitImage();
            search.Joined(canvas, overlap, fixedTop);
            lastJoin = overlap;
            joined.Picture(nullptr);
            joined.Cls();
            joined.Picture(newest.Picture());
            newest.Picture(nullptr);
            newest.Cls();
            --misses;
        } else {
            ++misses;
        }
        focusTarget(target);
        if (misses >= kScrollMissLimit)
            break;
        mouse->TurnWheel(1, -WHEEL_DELTA);
        if (EscapeHeld())
            break;
        Sleep(wait);
        if (EscapeHeld())
            break;
    }

    sources.run.State.CaptureOK = -1;
    mouse.reset();
}

// The browser path: the document is scrolled by its own properties in
// steps of half a view, and each view is copied to where it belongs on a
// canvas of the document's size.
class BrowserCapture {
public:
    BrowserCapture(CaptureSources& sources, PictureBox& canvas, HWND target, const RECT& client,
        std::shared_ptr<platform::shell::HtmlDocument> document)
        : sources_(sources)
        , canvas_(canvas)
        , target_(target)
        , client_(client)
        , document_(std::move(document))
    {
    }

    void run()
    {
        std::shared_ptr<platform::shell::HtmlElement> element;
        resumeNext([&] {
            element = document_->documentElement();
            if (element && element->Property("clientHeight") == 0 && element->Property("clientWidth") == 0)
                element = document_->body();
        });
        if (element) {
            resumeNext([&] { scrollHeight_ = element->Property("scrollHeight"); });
            resumeNext([&] { scrollWidth_ = element->Property("scrollWidth"); });
            resumeNext([&] { clientHeight_ = element->Property("clientHeight"); });
            resumeNext([&] { clientWidth_ = element->Property("clientWidth"); });
            resumeNext([&] { element->Property("ScrollTop", 0); });
            resumeNext([&] { element->Property("scrollLeft", 0); });
        }
        resumeNext([&] { canvas_.Width(0); });
        resumeNext([&] { sizeInPixels(canvas_, scrollWidth_, scrollHeight_); });
        if (element)
            columns(*element);
        platform::ui::DoEvents();
        resumeNext([&] { canvas_.Picture(ModCapDC::CopyDCPicture(sources_.pictures)); });
        sources_.run.State.CaptureOK = -1;
    }

private:
    // Half the client size, halves to the even neighbour; 0 for a client of
    // no more than one pixel, which the loops take as their last step.
    static int32_t halfStep(int32_t size)
    {
        return static_cast<int32_t>(platform::core::roundHalfEven(size / 2.0));
    }

    void copyTo(int32_t x, int32_t y)
    {
        resumeNext([&] { copyView(target_, canvas_, x, y, client_.left + 2, client_.top + 2); });
    }

    void columns(platform::shell::HtmlElement& element)
    {
        const int32_t stepX = halfStep(clientWidth_), stepY = halfStep(clientHeight_);
        for (int64_t x = 0; x <= scrollWidth_; x += stepX) {
            const auto column = static_cast<int32_t>(x);
            resumeNext([&] { element.Property("scrollLeft", column); });
            const bool lastColumn = static_cast<int64_t>(column) + clientWidth_ >= scrollWidth_;
            int32_t actualTop = 0;
            for (int64_t y = 0; y <= scrollHeight_; y += stepY) {
                const auto row = static_cast<int32_t>(y);
                if (GetForegroundWindow() != target_)
                    SetForegroundWindow(target_);
                resumeNext([&] { element.Property("ScrollTop", row); });
                resumeNext([&] { actualTop = element.Property("ScrollTop"); });
                copyTo(column, row);
                if (lastColumn)
                    copyTo(scrollWidth_ - clientWidth_, row);
                if (static_cast<int64_t>(actualTop) + clientHeight_ >= scrollHeight_ || EscapeHeld()
                    || stepY <= 0)
                    break;
            }
            if (static_cast<int64_t>(actualTop) + clientHeight_ >= scrollHeight_) {
                copyTo(column, scrollHeight_ - clientHeight_);
                if (lastColumn)
                    copyTo(scrollWidth_ - clientWidth_, scrollHeight_ - clientHeight_);
            }
            if (lastColumn || stepX <= 0)
                break;
        }
    }

    CaptureSources& sources_;
    PictureBox& canvas_;
    HWND target_;
    RECT client_;
    std::shared_ptr<platform::shell::HtmlDocument> document_;
    int32_t scrollWidth_ = 0, scrollHeight_ = 0, clientWidth_ = 0, clientHeight_ = 0;
};

// The document of the last open browser window whose title the foreground
// window's title starts with; null for none.
std::shared_ptr<platform::shell::HtmlDocument> foregroundDocument()
{
    const HWND foreground = GetForegroundWindow();
    const int length = GetWindowTextLength(foreground);
    const std::string title = GetWindowText(foreground, length + 1);
    const auto titleLength = static_cast<int64_t>(title.size());
    std::shared_ptr<platform::shell::HtmlDocument> found;
    resumeNext([&] {
        for (const auto& browser : platform::shell::ShellWindows()) {
            resumeNext([&] {
                const std::string name = browser->Name();
                if (name != "Windows Internet Explorer" && name != "Microsoft Internet Explorer")
                    return;
                std::shared_ptr<platform::shell::HtmlDocument> document = browser->Document();
                // A title too short to hold the browser's name leaves the
                // window out, as a negative cut fails.
                if (!document || titleLength < 28)
                    return;
                const std::string cut = document->Title().substr(0, static_cast<size_t>(titleLength - 28));
                if (title.starts_with(cut + " - " + name))
                    found = std::move(document);
            });
        }
    });
    return found;
}

} // namespace

void CapScrolling(CaptureSources& sources)
{
    const HWND target = sources.state.WindowUnderCursor;
    if (target == 0 || target == GetDesktopWindow())
        return;
    const PointerShape pointer;
    if (GetForegroundWindow() != target)
        SetForegroundWindow(target);

    PictureBox& canvas = loaded(sources.pictures.CapturedPic);
    canvas.Cls();
    canvas.Picture(nullptr);
    canvas.Height(0);
    canvas.AutoRedraw(true);
    canvas.ScaleMode(platform::forms::vbPixels);
    RECT client;
    GetClientRect(target, &client);

    std::shared_ptr<platform::shell::HtmlDocument> document = foregroundDocument();
    std::string className;
    resumeNext([&] { className = GetClassName(target, 256); });
    if (className == "Internet Explorer_Server" && document) {
        BrowserCapture(sources, canvas, target, client, std::move(document)).run();
        return;
    }
    platform::ui::DoEvents();
    document.reset();

    wheelPath(sources, canvas);
    resumeNext([&] { canvas.Picture(ModCapDC::CopyDCPicture(sources.pictures)); });
}

} // namespace ModCapModes
