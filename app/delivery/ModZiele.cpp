/*
 * Delivers a capture to other programs: onto a PDF page, into Excel, Word, PowerPoint or
 * MindManager by automation, or onto the clipboard. The automation routes look for a running
 * instance, start one when there is none, and keep the program's reference in the shared delivery
 * state while they work. Excel, Word and PowerPoint are driven in small steps whose failures are
 * skipped, so later steps still run, while MindManager's steps stop at the first failure.
 * PowerPoint receives the picture through the clipboard, the others through a file path.
 */
#include "app/delivery/ModZiele.h"

#include "app/delivery/DeliveryState.h"
#include "app/dialogs/SlideDialog.h"
#include "app/writers/clsPDF.h"
#include "platform/automation/OutsidePrograms.h"
#include "platform/core/CheckedArithmetic.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/ole/Dispatch.h"
#include "platform/shell/ShellExecute.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clipboard.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace ModZiele {

namespace {

// Twips per pixel of the screen: a picture's HIMETRIC size over it gives the
// page points the PDF is laid out in.
constexpr double kTwipsPerPixel = 15;
// Both margins are totals for the two sides: 20 leaves 10 at either edge once the picture is
// centred.
constexpr int32_t kUprightMargin = 20;
constexpr int32_t kAcrossMargin = 60;
constexpr int kLeadingLines = 70;

// The nearest whole number, halves to the even one.
int32_t nearest(double v)
{
    return platform::core::checkedLong(static_cast<int64_t>(std::nearbyint(v)));
}

// The picture's box on the PDF page, in points: top-left corner and size.
struct Placement {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

// Sizes the picture for the page and centres it. One smaller than the page both ways keeps its
// size; others are set to the page less the margin along one side, with the other side following
// the ratio. PW and PH are the page's width and height.
Placement fit(double widthPoints, double heightPoints, int32_t PW, int32_t PH, bool upright)
{
    Placement p { 0, 0, nearest(widthPoints), nearest(heightPoints) };
    // A picture of 400 x 300 on a page of 595 x 842 stays that size, at y = 271 and x = 97.5,
    // rounded to the even 98.
    if (p.h < PH && p.w < PW) {
        p.y = nearest((PH - heightPoints) / 2);
        p.x = nearest((PW - widthPoints) / 2);
        return p;
    }
    // At most one of the two cases applies, because scaling leaves the longer side the longer one.
    // The derived side is computed before the other is overwritten, as it needs the old value. For
    // 1000 x 500 on 595 x 842 the height becomes 575 * 500 / 1000 = 287.5, rounded to 288, and the
    // width 575.
    if (upright) {
        if (p.h > p.w) {
            p.w = nearest(double(PH - kUprightMargin) * p.w / p.h);
            p.h = PH - kUprightMargin;
        }
        if (p.h < p.w) {
            p.h = nearest(double(PW - kUprightMargin) * p.h / p.w);
            p.w = PW - kUprightMargin;
        }
    } else {
        if (p.h > p.w) {
            p.h = nearest(double(PW - kAcrossMargin) * p.h / p.w);
            p.w = PW - kAcrossMargin;
        }
        if (p.h < p.w) {
            p.w = nearest(double(PH - kAcrossMargin) * p.w / p.h);
            p.h = PH - kAcrossMargin;
        }
        // Filling the height can push a wide picture past the page's width, and then the width
        // decides instead. For 2000 x 500 on 842 x 595 the first fit gives 2140 x 535, and this
        // step turns it into 782 x 196.
        if (p.w > PW) {
            p.h = nearest((PW - kAcrossMargin) / (double(p.w) / p.h));
            p.w = PW - kAcrossMargin;
        }
    }
    // What the fitting left larger than the page (a square upright, a tall
    // picture across) shrinks by one factor into the page less the margin.
    const int32_t margin = upright ? kUprightMargin : kAcrossMargin;
    // A picture of 300 x 1200 across a page of 842 x 595 arrives here as 782 x 3128. The smaller
    // factor, 535 / 3128, brings it to 134 x 535, which is then centred at x = 354, y = 30.
    if (p.w > PW || p.h > PH) {
        const double factor = std::min(double(PW - margin) / p.w, double(PH - margin) / p.h);
        p.w = nearest(p.w * factor);
        p.h = nearest(p.h * factor);
    }
    p.y = nearest((PH - p.h) / 2.0);
    p.x = nearest((PW - p.w) / 2.0);
    return p;
}

} // namespace

// Lays the picture on a PDF page and saves it. The caller's path is changed: it comes back with
// ".pdf" appended, the name the file was saved under. A missing picture raises an error before the
// path is touched.
void SendToPdf(std::string& path, const platform::ole::Picture& picture, int32_t orientation, int32_t show)
{
    if (!picture)
        throw platform::core::VbError(platform::core::vbErrObjectNotSet, "SendToPdf");
    clsPDF pdf;
    pdf.Orientation(orientation == 1 ? 1 : 0);
    for (int line = 0; line < kLeadingLines; ++line)
        pdf.PrintLine("");
    const double heightPoints = picture->Height() / kTwipsPerPixel;
    const double widthPoints = picture->Width() / kTwipsPerPixel;
    const int32_t PH = pdf.Height();
    const int32_t PW = pdf.Width();
    const Placement p = fit(widthPoints, heightPoints, PW, PH, orientation == 0);
    platform::core::Variant pic = clsPDF::pictureVariant(picture);
    pdf.DrawPicture(p.x, p.y, platform::core::checkedInteger(p.w), platform::core::checkedInteger(p.h), pic);
    path += ".pdf";
    pdf.SavePDF(path);
    // Opened after saving, since the viewer needs the finished file.
    if (show == 1)
        platform::shell::ShellExecute("Open", path);
}

namespace {

using platform::core::resumeNext;
using platform::core::Variant;
using platform::ole::Argument;
using platform::ole::Dispatch;

constexpr char kExcel[] = "Excel.Application";
constexpr char kWord[] = "Word.Application";
constexpr char kPowerPoint[] = "PowerPoint.Application";
constexpr char kMindManager[] = "MindManager.Application";

// A member of an object that a call gave back; 91 when there is none.
Variant get(const Variant& object, std::string_view name, std::vector<Argument> arguments = {})
{
    return Dispatch::of(object).Get(name, std::move(arguments));
}
Variant call(const Variant& object, std::string_view name, std::vector<Argument> arguments = {})
{
    return Dispatch::of(object).Call(name, std::move(arguments));
}
void let(const Variant& object, std::string_view name, Variant value)
{
    Dispatch::of(object).Let(name, std::move(value));
}

// The running instance into the reference; false when none runs.
bool reuse(Variant& reference, const char* progId)
{
    // A failed lookup throws before the assignment, so the reference keeps what it held before.
    return resumeNext([&] { reference = platform::automation::GetObject(progId); });
}

bool putOnClipboard(const platform::ole::Picture& picture)
{
    namespace clipboard = platform::ui::clipboard;
    // The picture is tested first, so without one the clipboard is neither opened nor emptied.
    if (!platform::ole::hasPicture(picture) || !clipboard::OpenClipboard(0))
        return false;
    clipboard::EmptyClipboard();
    const bool taken = clipboard::SetClipboardData(platform::ui::CF_BITMAP, picture->Handle()) != 0;
    // Closed whether or not the data was taken, because other programs cannot use the clipboard
    // while it is open.
    clipboard::CloseClipboard();
    return taken;
}

// The topics that modes 2 to 5 act on: each main topic selected when the
// count taken at the start reaches it.
void onEachSelectedMainTopic(const Variant& central, const std::function<void(const Variant&)>& act)
{
    const int32_t count = platform::core::CLng(get(get(central, "AllSubTopics"), "Count"));
    for (int32_t i = 1; i <= count; ++i) {
        const Variant topic = get(central, "AllSubTopics", { Argument(i) });
        if (platform::core::CBool(get(topic, "IsSelected")))
            act(topic);
    }
}

// The last of a topic collection.
Variant lastOf(const Variant& topics)
{
    // These collections count from 1, so the count is also the last item's index.
    return get(topics, "Item", { Argument(get(topics, "Count")) });
}

// Puts the picture file into the active map. Mode 1 adds a main topic for it, 2 uses the selected
// main topics themselves, 3 writes it into their notes below a short text, and 4 and 5 hang a new
// topic on them. Another mode does nothing and raises no error. A failing call throws to
// SendToMindManager, which ends the insertion.
void insertByMode(const Variant& app, int16_t mode, const std::string& path)
{
    const Variant central = get(get(app, "ActiveDocument"), "VisibleCentralTopic");
    const Argument file(path);
    switch (mode) {
    case 1:
        call(central, "AddSubTopic", { Argument("") });
        call(lastOf(get(central, "AllSubTopics")), "CreateImage", { file });
        break;
    case 2:
        onEachSelectedMainTopic(central, [&](const Variant& topic) { call(topic, "CreateImage", { file }); });
        break;
    case 3:
        onEachSelectedMainTopic(central, [&](const Variant& topic) {
            const Variant notes = get(topic, "Notes");
            call(notes, "Insert", { Argument("Anmerkung") });
            call(notes, "InsertImage", { file });
            let(notes, "Visible", true);
        });
        break;
    case 4:
    case 5:
        // A new callout (4) or sub-topic (5) of the topic carries the picture.
        onEachSelectedMainTopic(central, [&](const Variant& topic) {
            const Variant topics = get(topic, mode == 4 ? "CalloutTopics" : "AllSubTopics");
            call(topics, "Add");
            // The count is read again after the addition, so the last item is the topic just
            // added.
            call(lastOf(topics), "CreateImage", { file });
        });
        break;
    default:
        break;
    }
}

} // namespace

// Inserts the picture file into the active sheet of a running Excel, or of a new one.
void SendToExcel(DeliveryState& state, const std::string& path)
{
    Variant& excel = state.ExcelApp;
    if (!reuse(excel, kExcel)) {
        resumeNext([&] { excel = platform::automation::CreateObject(kExcel); });
        // A newly created Excel has no workbook, and without one there is no sheet to insert into.
        resumeNext([&] { call(get(excel, "Workbooks"), "Add"); });
    }
    resumeNext([&] {
        const Variant index = get(get(excel, "ActiveSheet"), "Index");
        call(get(get(excel, "Worksheets", { Argument(index) }), "Pictures"), "Insert", { Argument(path) });
    });
    // Made visible before the reference is dropped, so the user is left with a window to carry on
    // in.
    resumeNext([&] { let(excel, "Visible", true); });
    excel = Variant();
}

// Inserts the picture at Word's current selection and types the caption in the paragraph below it.
void SendToWord(DeliveryState& state, const std::string& path, const std::string& captionText,
    const std::string& fontName, int16_t fontSize, int32_t colour)
{
    Variant& word = state.WordApp;
    if (!reuse(word, kWord)) {
        resumeNext([&] { word = platform::automation::CreateObject(kWord); });
        resumeNext([&] {
            // The template arguments are left out by position to reach the third, the document
            // type, where 0 is a blank document.
            call(get(word, "Documents"), "Add",
                { Argument::missing(), Argument::missing(), Argument(int16_t(0)) });
        });
    }
    resumeNext([&] { let(word, "Visible", true); });
    // Asked for afresh at every step, since inserting and typing move the selection.
    const auto selection = [&] { return get(word, "Selection"); };
    resumeNext([&] {
        // Embeds the picture instead of linking it, so the document does not depend on the file at
        // the path.
        call(get(selection(), "InlineShapes"), "AddPicture",
            { Argument::named("Filename", path), Argument::named("LinkToFile", false),
                Argument::named("SaveWithDocument", true) });
    });
    resumeNext([&] { call(selection(), "TypeParagraph"); });
    // The font is set before the typing, so it applies to the caption and not to text already
    // there.
    resumeNext([&] { let(get(selection(), "Font"), "Name", fontName); });
    resumeNext([&] { let(get(selection(), "Font"), "Size", fontSize); });
    resumeNext([&] { let(get(selection(), "Font"), "Color", colour); });
    resumeNext([&] { call(selection(), "TypeText", { Argument::named("Text", captionText) }); });
    resumeNext([&] { call(selection(), "MoveRight"); });
    resumeNext([&] { call(word, "Activate"); });
    word = Variant();
}

// Pastes the picture into PowerPoint. A new instance gets a presentation with one slide and the
// picture goes there; with a running one the user first picks a slide in the dialog, and nothing
// is pasted unless a choice was made.
void SendToPowerPoint(DeliveryState& state, SlideDialog& dialog, const platform::ole::Picture& picture)
{
    putOnClipboard(picture);
    Variant& app = state.PowerPointApp;
    const auto window = [&] { return get(app, "Windows", { Argument(1) }); };
    if (!reuse(app, kPowerPoint)) {
        resumeNext([&] { app = platform::automation::CreateObject(kPowerPoint); });
        resumeNext([&] { let(app, "Visible", true); });
        resumeNext([&] {
            // -1 is Office's true and asks for a presentation with a window, which the steps below
            // reach as window 1.
            state.PowerPointPresentation = call(get(app, "Presentations"), "Add", { Argument(int16_t(-1)) });
        });
        resumeNext([&] {
            state.PowerPointSlideObject = call(get(state.PowerPointPresentation, "Slides"), "Add",
                { Argument(int32_t(1)), Argument(int32_t(2)) });
        });
        resumeNext([&] { call(get(get(window(), "View"), "Application"), "Activate"); });
        resumeNext([&] { call(get(window(), "View"), "Paste"); });
    } else {
        // Stays 0 when the running program has no active presentation, and the dialog still opens.
        int32_t count = 0;
        resumeNext([&] {
            count = platform::core::CLng(get(get(get(app, "ActivePresentation"), "Slides"), "Count"));
        });
        // The callback lets the dialog add a slide at a position while it is open. It goes through
        // the reference in the shared state, so that must stay set until the dialog is done.
        dialog.Show(count, state.PowerPointSlide, [&state](int32_t position) {
            resumeNext([&] {
                call(get(get(state.PowerPointApp, "Presentations", { Argument(1) }), "Slides"), "Add",
                    { Argument(position), Argument(int32_t(1)) });
            });
        });
        // Waits here for the dialog while events are still handled; the choice is read only
        // afterwards.
        platform::ui::DoEventsWhile([&dialog] { return dialog.SlideSelection(); });
        if (dialog.Chosen()) {
            // Slides are numbered from 1, so an unset 0 becomes the first slide.
            if (state.PowerPointSlide == 0)
                state.PowerPointSlide = 1;
            resumeNext([&] { let(app, "Visible", true); });
            resumeNext(
                [&] { call(get(window(), "View"), "GotoSlide", { Argument(state.PowerPointSlide) }); });
            const auto activeWindow = [&] { return get(get(window(), "Application"), "ActiveWindow"); };
            Variant viewType;
            // The view is switched to type 1 and straight back, so the window ends in the view it
            // had. If the view cannot be read, the switch is left out, as there would be nothing
            // to return to.
            if (resumeNext([&] { viewType = get(activeWindow(), "ViewType"); })) {
                resumeNext([&] { let(activeWindow(), "ViewType", int32_t(1)); });
                resumeNext([&] { let(activeWindow(), "ViewType", viewType); });
            }
            resumeNext([&] { call(window(), "Activate"); });
            resumeNext([&] { call(get(window(), "View"), "Paste"); });
        }
    }
    // Dropping the references leaves PowerPoint open for the user but held by nothing here.
    app = Variant();
    state.PowerPointPresentation = Variant();
    state.PowerPointSlideObject = Variant();
}

// Adds the picture file to a MindManager map. The mode counts for a newly started program; a
// running one gets a new main topic with the picture, whatever the mode.
void SendToMindManager(DeliveryState& state, int16_t mode, const std::string& path)
{
    Variant& app = state.MindManagerApp;
    const bool running = reuse(app, kMindManager);
    // One step around the whole insertion: the first failure skips all that follows, and the
    // reference is then released below.
    const bool done = resumeNext([&] {
        if (!running) {
            app = platform::automation::CreateObject(kMindManager);
            const Variant documents = get(app, "Documents");
            // A program just started may have opened a map by itself, so one is added only when
            // there is none.
            if (platform::core::CLng(get(documents, "Count")) == 0)
                call(documents, "Add", { Argument(true) });
            let(app, "Visible", true);
            insertByMode(app, mode, path);
            return;
        }
        const Variant central = get(get(app, "ActiveDocument"), "VisibleCentralTopic");
        call(central, "AddSubTopic", { Argument("Capsilo Pro") });
        call(lastOf(get(central, "AllSubTopics")), "CreateImage", { Argument(path) });
        let(app, "Visible", true);
    });
    // The running program stays held until the next call.
    if (!done || !running)
        app = Variant();
}

// False when there is no picture, the clipboard cannot be opened or it does not take the bitmap.
bool SendToClipboard(const platform::ole::Picture& image)
{
    return putOnClipboard(image);
}

} // namespace ModZiele
