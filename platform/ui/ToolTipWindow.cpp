/*
 * Makes a tip popup that is driven by TTM_ messages. createToolTipWindow builds and registers the
 * popup, then hook routes those messages to handle, which fills the tool list and sets title,
 * width and colour. An event filter on the tools' widgets starts and stops a single-shot delay. At
 * its end showTip checks the pointer again, sizes and places the tip, and starts the timer that
 * hides it. The index current_ ties filter, measuring and painting together: it is set while the
 * tip is hidden and read by the rest.
 */
#include "platform/ui/ToolTipWindow.h"

#include "platform/core/Cp1252.h"
#include "platform/ui/RawWindow.h"
#include "platform/ui/internal/ToolTipClass.h"
#include "platform/ui/internal/WindowTable.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <string>
#include <vector>

namespace platform::ui {

namespace {

// The info colours of the classic system palette.
const QColor kInfoBack(255, 255, 225);
const QColor kInfoText(0, 0, 0);
constexpr int kPadding = 3;
constexpr int kTitleGap = 4;
constexpr int kIconSize = 16;
constexpr int kBalloonRadius = 8;
constexpr int kCursorOffset = 20;
constexpr size_t kLongestText = 4096;

// The result is taken as UTF-8 by the QString::fromStdString calls below, whichever form came in.
// Reading ends at the terminator or after kLongestText units, so a text without a terminator is
// cut there; null gives an empty string.
std::string textOf(const void* text, bool wide)
{
    std::string out;
    if (!text)
        return out;
    if (wide) {
        std::u16string utf16;
        for (const char16_t* p = static_cast<const char16_t*>(text); *p && utf16.size() < kLongestText; ++p)
            utf16 += *p;
        return QString::fromStdU16String(utf16).toStdString();
    }
    std::string ansi;
    for (const char* p = static_cast<const char*>(text); *p && ansi.size() < kLongestText; ++p)
        ansi += *p;
    return core::fromAnsi(ansi);
}

// Without TTS_NOPREFIX the tip shows "&&" as "&" and drops a lone "&", as
// a caption's access-key marks.
std::string withoutPrefixes(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The character after the mark is copied without being tested itself, so the second "&" of
        // a pair survives: "A&&B" gives "A&B" and "&Open" gives "Open". A mark at the very end is
        // dropped.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        else if (text[i] == '&')
            continue;
        out += text[i];
    }
    return out;
}

// The popup holds all tools of one tooltip window and shows one at a time. Tools are only
// appended, so an index kept in current_ stays valid.
class ToolTipPopup : public RawWindow {
public:
    ToolTipPopup(int32_t style, bool rightToLeft)
        : style_(style)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        // The corners outside a balloon's rounded frame must let the screen show through; a plain
        // tip fills its whole rectangle.
        setAttribute(Qt::WA_TranslucentBackground, (style & TTS_BALLOON) != 0);
        if (rightToLeft)
            setLayoutDirection(Qt::RightToLeft);
        QFont f("DejaVu Sans");
        f.setPixelSize(11);
        setFont(f);
        initial_.setSingleShot(true);
        autoPop_.setSingleShot(true);
        QObject::connect(&initial_, &QTimer::timeout, this, [this] { showTip(); });
        QObject::connect(&autoPop_, &QTimer::timeout, this, [this] { hide(); });
    }

    // Needs the handle that registerWindow returned, so it runs after registration.
    void hook(Hwnd self)
    {
        for (uint32_t message : { TTM_ADDTOOLA, TTM_ADDTOOLW, TTM_SETTITLEA, TTM_SETTITLEW,
                 TTM_SETMAXTIPWIDTH, TTM_SETTIPBKCOLOR })
            HookMessage(self, message, HookTime::Before,
                [this](bool, bool& handled, LRESULT& result, Hwnd, uint32_t m, WPARAM w, LPARAM l) {
                    handled = true;
                    result = handle(m, w, l);
                });
    }

protected:
    // Returns false in the end, so the tool still gets the events watched here. While the tip is
    // hidden each move over a tool restarts the delay, which therefore runs out only once the
    // pointer has rested; while the tip is shown, moves change nothing.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
        case QEvent::HoverMove:
            if (!isVisible()) {
                current_ = toolOf(watched);
                if (current_ >= 0)
                    initial_.start(kToolTipInitialMs);
            }
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Hide:
        case QEvent::Wheel:
            // Both timers stop along with the hiding: a delay still running would otherwise bring
            // the tip up after the pointer has left or a button was pressed.
            initial_.stop();
            autoPop_.stop();
            hide();
            break;
        default:
            break;
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, balloon());
        // A one-pixel pen is centred on its path, so the half-pixel inset keeps the whole outline
        // inside the widget: at a width of 100 it runs from 0.5 to 99.5.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(kInfoText);
        p.setBrush(back_);
        if (balloon())
            p.drawRoundedRect(frame, kBalloonRadius, kBalloonRadius);
        else
            p.drawRect(frame);
        p.setRenderHint(QPainter::Antialiasing, false);
        const QRect inner = contentRect();
        int y = inner.top();
        if (hasTitle()) {
            int x = inner.left();
            // icon_ is the sender's wParam as it came, so the range is checked before it serves as
            // an index; TTI_INFO (1) takes entry 0.
            if (icon_ >= TTI_INFO && icon_ <= TTI_ERROR) {
                static constexpr QStyle::StandardPixmap kIcons[] = { QStyle::SP_MessageBoxInformation,
                    QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical };
                const QIcon icon = QApplication::style()->standardIcon(kIcons[icon_ - 1]);
                icon.paint(&p, QRect(x, y, kIconSize, kIconSize));
                x += kIconSize + kTitleGap;
            }
            QFont bold = font();
            bold.setBold(true);
            p.setFont(bold);
            p.drawText(QRect(x, y, inner.right() - x + 1, titleHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                QString::fromStdString(title_));
            y += titleHeight() + kTitleGap;
            p.setFont(font());
        }
        p.drawText(QRect(inner.left(), y, inner.width(), inner.bottom() - y + 1), textFlags(), shownText());
    }

private:
    bool balloon() const { return (style_ & TTS_BALLOON) != 0; }
    bool hasTitle() const { return !title_.empty() || icon_ != TTI_NONE; }
    int textFlags() const
    {
        // Measuring and painting both use these flags, so they break lines alike. A negative
        // maxWidth_ means no limit and one line.
        return Qt::AlignLeft | Qt::AlignTop | (maxWidth_ >= 0 ? Qt::TextWordWrap : Qt::TextSingleLine);
    }
    // A plain tip gets 3 pixels, a balloon 3 + 8 / 2 = 7, which keeps the text clear of the
    // rounded corners.
    int margin() const { return kPadding + (balloon() ? kBalloonRadius / 2 : 0); }
    QRect contentRect() const { return rect().adjusted(margin(), margin(), -margin(), -margin()); }
    int titleHeight() const
    {
        QFont bold = font();
        bold.setBold(true);
        return std::max(QFontMetrics(bold).height(), icon_ != TTI_NONE ? kIconSize : 0);
    }

    // Line breaks count only once a maximum width is set.
    QString shownText() const
    {
        if (current_ < 0)
            return {};
        std::string text = tools_[static_cast<size_t>(current_)].text;
        if (!(style_ & TTS_NOPREFIX))
            text = withoutPrefixes(text);
        QString shown = QString::fromStdString(text);
        // The pairs go first, so that "\r\n" becomes one space; replacing "\n" first would leave
        // the "\r" behind.
        if (maxWidth_ < 0)
            shown.replace(QLatin1String("\r\n"), QLatin1String(" "))
                .replace(QLatin1Char('\n'), QLatin1Char(' '));
        return shown;
    }

    // Must mirror the layout of paintEvent: same flags, text, title row and gaps. A plain tip
    // without a title whose text measures 100 by 13 becomes 107 by 20.
    QSize tipSize() const
    {
        const QFontMetrics fm(font());
        // The maximum width counts the margins, so 200 leaves 194 for the text of a plain tip. The
        // lower bound of 1 keeps the box valid when the margins use up the width.
        const int limit = maxWidth_ >= 0 ? std::max(1, maxWidth_ - 2 * margin()) : 100000;
        QRect text = fm.boundingRect(QRect(0, 0, limit, 100000), textFlags(), shownText());
        int width = text.width(), height = text.height();
        if (hasTitle()) {
            QFont bold = font();
            bold.setBold(true);
            const int titleWidth = QFontMetrics(bold).horizontalAdvance(QString::fromStdString(title_))
                + (icon_ != TTI_NONE ? kIconSize + kTitleGap : 0);
            width = std::max(width, titleWidth);
            height += titleHeight() + kTitleGap;
        }
        return { width + 2 * margin() + 1, height + 2 * margin() + 1 };
    }

    // Finds the tool by widget, not by handle value; of several tools on one widget the first
    // wins, and -1 means none.
    int toolOf(QObject* watched) const
    {
        for (size_t i = 0; i < tools_.size(); ++i)
            if (widgetOf(static_cast<Hwnd>(tools_[i].id)) == watched)
                return static_cast<int>(i);
        return -1;
    }

    // Looks the widget up again by its handle, since the tool may have been hidden or destroyed
    // while the delay ran.
    bool pointerOnTool() const
    {
        if (current_ < 0)
            return false;
        QWidget* tool = widgetOf(static_cast<Hwnd>(tools_[static_cast<size_t>(current_)].id));
        return tool && tool->isVisible() && tool->rect().contains(tool->mapFromGlobal(QCursor::pos()));
    }

    void showTip()
    {
        if (!pointerOnTool() || tools_[static_cast<size_t>(current_)].text.empty())
            return;
        QWidget* tool = widgetOf(static_cast<Hwnd>(tools_[static_cast<size_t>(current_)].id));
        // Without TTS_ALWAYSTIP a tip comes up only while the tool's top-level window is the
        // active one.
        if (!(style_ & TTS_ALWAYSTIP) && !tool->window()->isActiveWindow())
            return;
        const QSize size = tipSize();
        QPoint at = QCursor::pos() + QPoint(0, kCursorOffset);
        if (const QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) {
            const QRect area = screen->geometry();
            // The inner max keeps the upper bound from falling below the lower, which std::clamp
            // requires; a tip wider than the screen starts at its left edge. On a screen from 0 to
            // 1919 a tip 200 wide starts at 1719 at the latest.
            at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
            // Without room below, the tip goes above the pointer. With the pointer at 1070 on a
            // screen 1080 high, a tip 20 high would end at 1110, so it is placed at 1070 - 20 - 2
            // = 1048.
            if (at.y() + size.height() > area.bottom())
                at.setY(QCursor::pos().y() - size.height() - 2);
        }
        setGeometry(QRect(at, size));
        show();
        raise();
        update();
        autoPop_.start(kToolTipAutoPopMs);
    }

    // The return value becomes the result of the message: 1 for a tool or title taken, 0 for a
    // tool refused, the former width for TTM_SETMAXTIPWIDTH.
    LRESULT handle(uint32_t message, WPARAM w, LPARAM l)
    {
        switch (message) {
        case TTM_ADDTOOLA:
        case TTM_ADDTOOLW: {
            const auto* info = reinterpret_cast<const TOOLINFO*>(l);
            // The size is checked before the other fields are read, as it tells which layout the
            // sender used.
            if (!info || info->cbSize != TTTOOLINFO_V1_SIZE)
                return 0;
            // With TTF_IDISHWND the tool's window is in uId, otherwise in hwnd; either way the
            // tool is that window's whole widget.
            Tool tool { info->uFlags & TTF_IDISHWND ? info->uId : info->hwnd,
                textOf(info->lpszText, message == TTM_ADDTOOLW) };
            QWidget* watched = widgetOf(static_cast<Hwnd>(tool.id));
            if (!watched)
                return 0;
            tools_.push_back(std::move(tool));
            if (info->uFlags & TTF_SUBCLASS) {
                // Without tracking, Qt reports moves only while a button is held, and it is the
                // moves that restart the delay.
                watched->setMouseTracking(true);
                watched->installEventFilter(this);
            }
            // A tool added under the resting pointer counts from now.
            if (!isVisible() && watched->isVisible()
                && watched->rect().contains(watched->mapFromGlobal(QCursor::pos()))) {
                // The tool just appended is the last one.
                current_ = static_cast<int>(tools_.size()) - 1;
                initial_.start(kToolTipInitialMs);
            }
            return 1;
        }
        case TTM_SETTITLEA:
        case TTM_SETTITLEW:
            icon_ = w;
            title_ = textOf(reinterpret_cast<const void*>(l), message == TTM_SETTITLEW);
            return 1;
        case TTM_SETMAXTIPWIDTH: {
            const int previous = maxWidth_;
            // Any negative value brings back the single line without a limit.
            maxWidth_ = static_cast<int>(l);
            return previous;
        }
        case TTM_SETTIPBKCOLOR:
            // The colour has red in its lowest byte: 0xE1FFFF gives red 255, green 255, blue 225,
            // the default background.
            back_ = QColor(static_cast<int>(w & 0xFF), static_cast<int>(w >> 8 & 0xFF),
                static_cast<int>(w >> 16 & 0xFF));
            return 0;
        default:
            return 0;
        }
    }

    struct Tool {
        // The handle of the tool's window, resolved by widgetOf at each use instead of keeping a
        // pointer that could dangle.
        uintptr_t id;
        std::string text;
    };

    int32_t style_;
    std::vector<Tool> tools_;
    // Index into tools_, -1 for none; check it before indexing.
    int current_ = -1;
    std::string title_;
    WPARAM icon_ = TTI_NONE;
    int maxWidth_ = -1;
    QColor back_ = kInfoBack;
    QTimer initial_;
    QTimer autoPop_;
};

} // namespace

bool isToolTipClass(std::string_view className)
{
    // The sizes are compared first because std::equal reads as many characters of the constant as
    // className has. Only className is lowered, so the constant must stay in lower case.
    return className.size() == std::string_view(TOOLTIPS_CLASS).size()
        && std::equal(className.begin(), className.end(), TOOLTIPS_CLASS,
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Gives 0 when the owner is not a window of the program, since the owner's end is what deletes the
// popup.
Hwnd createToolTipWindow(int32_t exStyle, int32_t style, Hwnd owner)
{
    QWidget* ownerWidget = widgetOf(owner);
    if (!ownerWidget)
        return 0;
    auto* popup = new ToolTipPopup(style, (exStyle & WS_EX_LAYOUTRTL) != 0);
    // Creates the native window; until then windowHandle() would be null in the lines below.
    popup->winId();
    if (QWindow* ownerWindow = ownerWidget->window()->windowHandle())
        popup->windowHandle()->setTransientParent(ownerWindow);
    // With the popup as context the connection goes away when the popup is destroyed first, so it
    // is not deleted twice.
    QObject::connect(ownerWidget, &QObject::destroyed, popup, [popup] { delete popup; });
    const Hwnd hwnd = registerWindow(popup, TOOLTIPS_CLASS);
    popup->hook(hwnd);
    if (WindowWords* words = wordsOf(hwnd)) {
        words->style = style;
        words->exStyle = exStyle;
    }
    return hwnd;
}

} // namespace platform::ui
