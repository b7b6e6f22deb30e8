/*
 * Wraps one of two Qt editors, a QPlainTextEdit when multi-line and a QLineEdit otherwise, and the
 * text lives in that widget rather than in the control. Methods find out by cast which editor is
 * there. Callers see line breaks as CR LF while the multi-line editor holds LF, so text and
 * selection positions are converted on the way in and out. Switching MultiLine replaces the widget
 * and carries the text over.
 */
#include "platform/forms/TextBox.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/ControlContainer.h"
#include "platform/forms/WidgetLook.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace platform::forms {

namespace {

std::string withCrLf(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t.toStdString();
}

// Pairs are replaced before single CRs; the other way round each CR LF would turn into two line
// breaks.
QString withLf(const std::string& text)
{
    QString t = QString::fromStdString(text);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Positions in Text (with CR LF) and in the widget's text (with LF).
int32_t toWidgetPosition(const QString& lfText, int32_t crlfPosition)
{
    // Counts a break as two until the wanted position is reached. For "a", break, "b", position 3
    // gives 2; position 2, between CR and LF, also gives 2, just after the break. Past the end the
    // result is the text's length.
    int32_t crlf = 0, i = 0;
    for (; i < lfText.size() && crlf < crlfPosition; ++i)
        crlf += lfText[i] == QLatin1Char('\n') ? 2 : 1;
    return i;
}

// The reverse count: in the same text, widget position 2 gives 3.
int32_t toTextPosition(const QString& lfText, int32_t widgetPosition)
{
    int32_t crlf = 0;
    for (int32_t i = 0; i < widgetPosition && i < lfText.size(); ++i)
        crlf += lfText[i] == QLatin1Char('\n') ? 2 : 1;
    return crlf;
}

} // namespace

TextBox::TextBox(const ControlPlace& place)
    : TextBox(place, false)
{
}

TextBox::TextBox(const ControlPlace& place, bool multiLine)
    : Control(place)
    , multiLine_(multiLine)
{
    // The editor is made first, so the colours and size set next find a widget in place.
    makeWidget();
    defineColors(0x80000005, 0x80000008);
    setPixelGeometry(0, 0, 100, 21);
}

const PropertyTable& TextBox::properties() const
{
    using P = PropertyRows<TextBox>;
    static const PropertyTable table(withColors(Control::properties()),
        {
            P::value("Text", &TextBox::Text, &TextBox::Text),
            P::value("Locked", &TextBox::Locked, &TextBox::Locked),
            P::value("MaxLength", &TextBox::MaxLength, &TextBox::MaxLength),
            P::value("Alignment", &TextBox::Alignment, &TextBox::Alignment),
        });
    return table;
}

void TextBox::makeWidget()
{
    QWidget* parent = Container().childArea();
    // The text must be read before the old editor is deleted. On the first call there is no widget
    // and the text starts empty.
    const std::string text = widget() ? Text() : std::string();
    delete widget();
    if (multiLine_) {
        auto* edit = new QPlainTextEdit(parent);
        // Bit 1 of ScrollBars, set in 1 and 3, stands for horizontal scrolling, which needs lines
        // that do not wrap.
        edit->setLineWrapMode(scrollBars_ & 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        edit->setReadOnly(locked_);
        QObject::connect(edit, &QPlainTextEdit::textChanged, [this] {
            if (Change)
                Change();
        });
        attach(edit, true);
    } else {
        auto* edit = new QLineEdit(parent);
        edit->setReadOnly(locked_);
        // With 0 the editor keeps Qt's own limit of 32767 characters.
        if (maxLength_ > 0)
            edit->setMaxLength(maxLength_);
        QObject::connect(edit, &QLineEdit::textChanged, [this](const QString&) {
            if (Change)
                Change();
        });
        attach(edit, true);
    }
    // Putting the old text back is no edit by the user or program, so signals are blocked until
    // the end of the method and no Change is raised.
    const QSignalBlocker quiet(widget());
    Text(text);
    PasswordChar(passwordChar_);
}

std::string TextBox::Text() const
{
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget()))
        return withCrLf(edit->toPlainText());
    if (auto* line = qobject_cast<QLineEdit*>(widget()))
        return line->text().toStdString();
    return {};
}

void TextBox::Text(const std::string& value)
{
    // The same text again is no change and raises no Change.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget())) {
        // setPlainText signals a change even for equal text, so the comparison is made here, after
        // the line breaks are converted. QLineEdit makes that check itself.
        if (const QString text = withLf(value); text != edit->toPlainText())
            edit->setPlainText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(widget()))
        line->setText(QString::fromStdString(value));
}

void TextBox::MultiLine(bool value)
{
    if (value == multiLine_)
        return;
    multiLine_ = value;
    makeWidget();
}

void TextBox::Locked(bool value)
{
    locked_ = value;
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget()))
        edit->setReadOnly(value);
    else if (auto* line = qobject_cast<QLineEdit*>(widget()))
        line->setReadOnly(value);
}

void TextBox::MaxLength(int32_t value)
{
    if (value < 0)
        core::raise(380);
    maxLength_ = value;
    // 0 means no limit of its own and maps to Qt's default maximum. A limit shorter than the
    // present text cuts it off.
    if (auto* line = qobject_cast<QLineEdit*>(widget()))
        line->setMaxLength(value > 0 ? value : 32767);
}

// The echo mode changes only what is displayed; Text() still returns what was typed.
void TextBox::PasswordChar(std::string value)
{
    passwordChar_ = std::move(value);
    if (auto* line = qobject_cast<QLineEdit*>(widget()))
        line->setEchoMode(passwordChar_.empty() ? QLineEdit::Normal : QLineEdit::Password);
}

void TextBox::Alignment(int16_t value)
{
    if (value < vbLeftJustify || value > vbCenter)
        core::raise(380);
    alignment_ = value;
    if (auto* line = qobject_cast<QLineEdit*>(widget()))
        line->setAlignment(toQAlignment(value) & Qt::AlignHorizontal_Mask);
}

void TextBox::ScrollBars(int16_t value)
{
    if (value < 0 || value > 3)
        core::raise(380);
    // The value is a pair of bits: 1 turns wrapping off, 2 shows the vertical bar at all times, 3
    // does both.
    scrollBars_ = value;
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget())) {
        edit->setLineWrapMode(value & 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        edit->setVerticalScrollBarPolicy(value & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    }
}

int32_t TextBox::SelStart() const
{
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget()))
        return toTextPosition(edit->toPlainText(), edit->textCursor().selectionStart());
    if (auto* line = qobject_cast<QLineEdit*>(widget()))
        return line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    return 0;
}

// Converts both ends and subtracts, so each selected line break counts as two: "a", break, "b"
// fully selected is 3 in the widget and 4 here.
int32_t TextBox::SelLength() const
{
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget())) {
        const QTextCursor c = edit->textCursor();
        const QString text = edit->toPlainText();
        return toTextPosition(text, c.selectionEnd()) - toTextPosition(text, c.selectionStart());
    }
    if (auto* line = qobject_cast<QLineEdit*>(widget()))
        return static_cast<int32_t>(line->selectedText().size());
    return 0;
}

// Collapses the selection to a cursor, so SelStart has to be set before SelLength.
void TextBox::SelStart(int32_t value)
{
    if (value < 0)
        core::raise(380);
    select(value, 0);
}

void TextBox::SelLength(int32_t value)
{
    if (value < 0)
        core::raise(380);
    select(SelStart(), value);
}

std::string TextBox::SelText() const
{
    const std::string text = Text();
    const size_t start = static_cast<size_t>(SelStart()), length = static_cast<size_t>(SelLength());
    return start <= text.size() ? text.substr(start, length) : std::string();
}

// Both inserts replace the selected text, or add at the cursor when nothing is selected. They
// signal as typing does, so Change is raised.
void TextBox::SelText(const std::string& value)
{
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget()))
        edit->insertPlainText(withLf(value));
    else if (auto* line = qobject_cast<QLineEdit*>(widget()))
        line->insert(QString::fromStdString(value));
}

void TextBox::select(int32_t start, int32_t length)
{
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget())) {
        const QString text = edit->toPlainText();
        QTextCursor c = edit->textCursor();
        const int32_t from = toWidgetPosition(text, start);
        // The first call moves anchor and cursor together, and the second keeps the anchor and
        // moves only the cursor, which spans the selection. Both are held to the text's length,
        // since Qt refuses positions beyond it.
        c.setPosition(std::min<int32_t>(from, static_cast<int32_t>(text.size())));
        c.setPosition(
            std::min<int32_t>(toWidgetPosition(text, start + length), static_cast<int32_t>(text.size())),
            QTextCursor::KeepAnchor);
        edit->setTextCursor(c);
    } else if (auto* line = qobject_cast<QLineEdit*>(widget())) {
        line->setSelection(std::min<int32_t>(start, static_cast<int32_t>(line->text().size())), length);
    }
}

// Clearing Change first means later signals from the editor find no handler.
void TextBox::retire()
{
    Change = nullptr;
    Control::retire();
}

// Uses the same control, started in multi-line mode.
RichTextBox::RichTextBox(const ControlPlace& place)
    : TextBox(place, true)
{
}

} // namespace platform::forms
