// A window for the scrolling-capture tests: its whole client area shows rows
// [top row, top row + client height) of a tall picture whose every row is
// unique, the wheel moves the top row by a fixed step (clamped at both ends),
// and the whole picture can be written as PNG to compare a stitched capture
// with, pixel for pixel.
//
// After each paint the window's property _SCROLL_FIXTURE_STATE (CARDINAL)
// holds { top row, wheel notches received }, so a test can wait for the
// notches it sent, ignored ones included, instead of sleeping.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// Rows are told apart by red (low byte of the row) and green (high byte), so
// neighbouring rows differ in every pixel and no two rows are alike.
constexpr int kMaxPictureHeight = 65536;
constexpr int kMaxClientSide = 8192;

// The defaults stand a second time in kUsage as text. parseOptions checks the ranges, and the
// window and the PNG rely on them; an empty png means that no picture is written.
struct Options {
    int clientWidth = 400;
    int clientHeight = 300;
    int pictureHeight = 3000;
    int step = 40;
    std::string title = "Scroll fixture";
    std::string png;
    bool scrolls = true;
};

const char* const kUsage = "usage: capsilo_scrollfixture [--client WIDTHxHEIGHT] [--picture-height ROWS]\n"
                           "         [--step PIXELS] [--title TEXT] [--png FILE] [--no-scroll]\n"
                           "  --client          client area in pixels (default 400x300)\n"
                           "  --picture-height  rows of the picture, at least the client height and at\n"
                           "                    most 65536 (default 3000)\n"
                           "  --step            rows per wheel notch (default 40)\n"
                           "  --title           window title (default \"Scroll fixture\")\n"
                           "  --png             writes the whole picture there before the window shows\n"
                           "  --no-scroll       the wheel changes nothing\n";

struct Rgb {
    std::uint8_t r, g, b;
};

// Blue runs along the row so that a sideways shift shows too; it stays below
// 255, since red 255 with green 0 and blue 255 is the key colour that the
// program treats as transparent.
Rgb pixelAt(int row, int x)
{
    // Row 300 is 0x12C, so at x = 10 red is 0x2C (44), green is 1 and blue is (70 + 300) % 255 =
    // 115. Two bytes number 65536 rows, so kMaxPictureHeight cannot grow without rows sharing red
    // and green.
    return { static_cast<std::uint8_t>(row & 0xFF), static_cast<std::uint8_t>((row >> 8) & 0xFF),
        static_cast<std::uint8_t>((x * 7 + row) % 255) };
}

// Throws std::invalid_argument, which main turns into exit code 2, unless the whole text is a
// number from low to high. An empty text, "40px", "+5" and a value too large for int are all
// refused.
int parseNumber(std::string_view option, std::string_view text, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer is compared because from_chars stops quietly at the first character that is
    // no digit: "300x2" would otherwise count as 300.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw std::invalid_argument(std::string(option) + " takes a whole number from " + std::to_string(low)
            + " to " + std::to_string(high) + ", not \"" + std::string(text) + "\"");
    return value;
}

// nullopt when only the usage was asked for.
std::optional<Options> parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help")
            return std::nullopt;
        if (option == "--no-scroll") {
            options.scrolls = false;
            continue;
        }
        // Tested before the value is fetched, so that a mistyped last option is reported as
        // unknown and not as lacking a value. It also leaves --png as the one case for the final
        // else below.
        if (option != "--client" && option != "--picture-height" && option != "--step" && option != "--title"
            && option != "--png")
            throw std::invalid_argument("unknown option \"" + std::string(option) + "\"");
        if (i + 1 >= argc)
            throw std::invalid_argument(std::string(option) + " needs a value");
        const std::string_view value = argv[++i];
        if (option == "--client") {
            const size_t x = value.find('x');
            if (x == std::string_view::npos)
                throw std::invalid_argument(
                    "--client takes WIDTHxHEIGHT, not \"" + std::string(value) + "\"");
            options.clientWidth = parseNumber("--client's width", value.substr(0, x), 1, kMaxClientSide);
            options.clientHeight = parseNumber("--client's height", value.substr(x + 1), 1, kMaxClientSide);
        } else if (option == "--picture-height") {
            options.pictureHeight = parseNumber(option, value, 1, kMaxPictureHeight);
        } else if (option == "--step") {
            options.step = parseNumber(option, value, 1, kMaxPictureHeight);
        } else if (option == "--title") {
            options.title = value;
        } else {
            // main takes an empty name to mean that no picture is wanted, so an empty value would
            // be ignored without a word.
            if (value.empty())
                throw std::invalid_argument("--png needs a file name");
            options.png = value;
        }
    }
    // Compared after the loop, since the two options may come in either order or only one of them:
    // --client 400x3001 alone fails against the default 3000 rows. scroll() needs this too, as its
    // std::clamp requires a last top row that is not below 0.
    if (options.pictureHeight < options.clientHeight)
        throw std::invalid_argument("the picture (" + std::to_string(options.pictureHeight)
            + " rows) is lower than the client area (" + std::to_string(options.clientHeight) + ")");
    return options;
}

// libpng reports failures by longjmp, so nothing here owns a resource that
// would need unwinding; the caller owns the file, the structures and the row.
bool writePngRows(png_structp png, png_infop info, FILE* file, const Options& options, png_bytep row)
{
    // setjmp returns 0 on the way in; a libpng error in a call below lands here again with another
    // value. The locals below are not read after such a jump, so their lost values do not matter.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(options.clientWidth),
        static_cast<png_uint_32>(options.pictureHeight), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < options.pictureHeight; ++y) {
        for (int x = 0; x < options.clientWidth; ++x) {
            const Rgb p = pixelAt(y, x);
            row[3 * x] = p.r;
            row[3 * x + 1] = p.g;
            row[3 * x + 2] = p.b;
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

// Given to libpng in place of its own handler, which would print warnings to stderr; errors keep
// the default one, which ends in the jump to writePngRows.
void pngWarning(png_structp, png_const_charp) { }

// Written beside the target and renamed into place, so a reader never sees
// half a file.
void writePicture(const Options& options)
{
    const std::filesystem::path target = options.png;
    // In the target's own folder, so that the rename stays within one file system, where it
    // replaces the target in one step.
    const std::filesystem::path temporary = target.string() + ".partial";
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(temporary.c_str(), "wb"), &std::fclose);
    if (!file)
        throw std::runtime_error("cannot create " + temporary.string() + ": " + std::strerror(errno));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<size_t>(options.clientWidth) * 3);
    bool written = info && writePngRows(png, info, file.get(), options, row.data());
    png_destroy_write_struct(&png, &info);
    // fclose stands first so that the file is closed even after a failed encoding. Its result
    // counts, because the last buffered bytes may meet a full disk only here; release() keeps the
    // unique_ptr from closing a second time.
    written = std::fclose(file.release()) == 0 && written;
    std::error_code error;
    if (written)
        std::filesystem::rename(temporary, target, error);
    if (!written || error) {
        std::filesystem::remove(temporary);
        throw std::runtime_error("cannot write " + target.string()
            + (error ? ": " + error.message() : std::string(": the PNG encoder failed")));
    }
}

// The number of zero bits below the channel: 0xFF0000 gives 16, 0xFF00 gives 8 and 0xFF gives 0. A
// mask of 0 never comes here, as the constructor demands 8 bits per channel.
int channelShift(unsigned long mask)
{
    return std::countr_zero(mask);
}

// Owns the X connection, the window and an image of the client's size. Once the constructor is
// through, image_ holds the rows from topRow_ on, so whatever changes topRow_ has to call
// fillImage(); paint() only sends what is there. The constructor maps the window, the first Expose
// or wheel notch that run() receives draws it, and only then does the state property exist.
class ScrollWindow {
public:
    explicit ScrollWindow(const Options& options)
        : options_(options)
    {
        // display_ was opened by its member initialiser. If a later check throws, ~ScrollWindow
        // does not run, but display_ still closes the connection, and the server drops the window
        // and the GC with it.
        if (!display_)
            throw std::runtime_error("cannot open the X display");
        Display* display = display_.get();
        const int screen = DefaultScreen(display);
        Visual* visual = DefaultVisual(display, screen);
        if (visual->c_class != TrueColor || std::popcount(visual->red_mask) != 8
            || std::popcount(visual->green_mask) != 8 || std::popcount(visual->blue_mask) != 8)
            throw std::runtime_error("the default visual has not 8 bits of TrueColor per channel");
        XSetWindowAttributes attributes {};
        attributes.background_pixel = BlackPixel(display, screen);
        attributes.event_mask = ExposureMask | ButtonPressMask;
        window_ = XCreateWindow(display, RootWindow(display, screen), 0, 0,
            static_cast<unsigned>(options.clientWidth), static_cast<unsigned>(options.clientHeight), 0,
            CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
        // A fixed size: a window manager that resized it would change which
        // rows the client shows.
        XSizeHints* hints = XAllocSizeHints();
        if (!hints)
            throw std::runtime_error("out of memory");
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = options.clientWidth;
        hints->min_height = hints->max_height = options.clientHeight;
        XSetWMNormalHints(display, window_, hints);
        XFree(hints);
        setTitle();
        // Without this protocol a window manager has no message to send and may cut the
        // connection, so run() would not return normally.
        deleteWindow_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(display, window_, &deleteWindow_, 1);
        state_ = XInternAtom(display, "_SCROLL_FIXTURE_STATE", False);
        gc_ = XCreateGC(display, window_, 0, nullptr);

        // Xlib frees the pixels with the image.
        const size_t bytes = static_cast<size_t>(options.clientWidth) * options.clientHeight * 4;
        // malloc, because XDestroyImage hands the pixels to free. At four bytes a pixel, 400 by
        // 300 takes 480000.
        char* pixels = static_cast<char*>(std::malloc(bytes));
        if (pixels)
            image_.reset(XCreateImage(display, visual, static_cast<unsigned>(DefaultDepth(display, screen)),
                ZPixmap, 0, pixels, static_cast<unsigned>(options.clientWidth),
                static_cast<unsigned>(options.clientHeight), 32, 0));
        if (!image_) {
            std::free(pixels);
            throw std::runtime_error("cannot make the client's image");
        }
        redShift_ = channelShift(visual->red_mask);
        greenShift_ = channelShift(visual->green_mask);
        blueShift_ = channelShift(visual->blue_mask);
        // Needs the three shifts, and comes before the mapping so that the first Expose finds the
        // pixels ready.
        fillImage();
        XMapWindow(display, window_);
    }
    ~ScrollWindow()
    {
        // This body runs before the members go, so display_ is still open for XFreeGC. The window
        // goes with the connection.
        image_.reset();
        if (gc_)
            XFreeGC(display(), gc_);
    }
    ScrollWindow(const ScrollWindow&) = delete;
    ScrollWindow& operator=(const ScrollWindow&) = delete;

    // Returns when the window manager asks the window to close.
    void run()
    {
        for (;;) {
            XEvent event;
            XNextEvent(display(), &event);
            // count is the number of Expose events still to come in the series; as paint() draws
            // the whole client, the last one is enough.
            if (event.type == Expose && event.xexpose.count == 0) {
                paint();
            } else if (event.type == ButtonPress
                && (event.xbutton.button == Button4 || event.xbutton.button == Button5)) {
                // X reports the wheel as buttons 4 (up) and 5 (down). A notch counts even at an
                // end or with --no-scroll, and paint() runs regardless, since only it publishes
                // the new count.
                ++notches_;
                if (options_.scrolls)
                    scroll(event.xbutton.button == Button5 ? options_.step : -options_.step);
                paint();
            } else if (event.type == ClientMessage && event.xclient.format == 32
                && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_) {
                return;
            }
        }
    }

private:
    void setTitle()
    {
        XStoreName(display(), window_, options_.title.c_str());
        const Atom utf8 = XInternAtom(display(), "UTF8_STRING", False);
        XChangeProperty(display(), window_, XInternAtom(display(), "_NET_WM_NAME", False), utf8, 8,
            PropModeReplace, reinterpret_cast<const unsigned char*>(options_.title.data()),
            static_cast<int>(options_.title.size()));
    }

    void scroll(int rows)
    {
        // 3000 rows and a client of 300 give 2700: a step of 40 down from 2680 stops there, and
        // one up from 20 stops at 0.
        const int lastTop = options_.pictureHeight - options_.clientHeight;
        const int top = std::clamp(topRow_ + rows, 0, lastTop);
        if (top == topRow_)
            return;
        topRow_ = top;
        fillImage();
    }

    void fillImage()
    {
        for (int y = 0; y < options_.clientHeight; ++y)
            for (int x = 0; x < options_.clientWidth; ++x) {
                const Rgb p = pixelAt(topRow_ + y, x);
                XPutPixel(image_.get(), x, y,
                    (static_cast<unsigned long>(p.r) << redShift_)
                        | (static_cast<unsigned long>(p.g) << greenShift_)
                        | (static_cast<unsigned long>(p.b) << blueShift_));
            }
    }

    // The state follows the picture in the request stream, so whoever reads
    // it finds the client already drawn.
    void paint()
    {
        XPutImage(display(), window_, gc_, image_.get(), 0, 0, 0, 0,
            static_cast<unsigned>(options_.clientWidth), static_cast<unsigned>(options_.clientHeight));
        // Format 32 data is passed as an array of long even where long has 64 bits; Xlib sends 32
        // bits of each. Two notches down with the defaults give { 80, 2 }.
        const long state[2] = { topRow_, notches_ };
        XChangeProperty(display(), window_, state_, XA_CARDINAL, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(state), 2);
        // XNextEvent flushes only when it has to wait, so with events already queued the update
        // would be held back.
        XFlush(display());
    }

    Display* display() const { return display_.get(); }

    struct CloseDisplay {
        void operator()(Display* d) const { XCloseDisplay(d); }
    };
    struct DestroyImage {
        void operator()(XImage* i) const { XDestroyImage(i); }
    };

    Options options_;
    std::unique_ptr<Display, CloseDisplay> display_ { XOpenDisplay(nullptr) };
    Window window_ = 0;
    GC gc_ = nullptr;
    std::unique_ptr<XImage, DestroyImage> image_;
    Atom deleteWindow_ = 0;
    Atom state_ = 0;
    int redShift_ = 0, greenShift_ = 0, blueShift_ = 0;
    int topRow_ = 0;
    long notches_ = 0;
};

} // namespace

// Exit codes: 0 after --help or a closed window, 2 for faulty options, 1 for other failures.
// std::invalid_argument derives from std::exception, so its handler has to come first.
int main(int argc, char** argv)
{
    try {
        const std::optional<Options> options = parseOptions(argc, argv);
        if (!options) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!options->png.empty())
            writePicture(*options);
        ScrollWindow window(*options);
        window.run();
        return 0;
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "capsilo_scrollfixture: %s (--help lists the options)\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "capsilo_scrollfixture: %s\n", e.what());
        return 1;
    }
}
