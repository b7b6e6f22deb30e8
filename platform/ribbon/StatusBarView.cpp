/*
 * Turns the visible panes of the model into Qt widgets, laid out from the left. rebuild() picks a
 * builder by the pane's dynamic type, and clicks on switches and sliders go back to the model with
 * the pane they belong to. Those click handlers hold the model and the pane by reference, so both
 * must outlive the widgets. A slider also registers a callback with its pane, through which a new
 * Value moves it without a rebuild.
 */
#include "platform/ribbon/StatusBarView.h"

#include "platform/ribbon/IconStore.h"
#include "platform/ribbon/RibbonMenus.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

namespace platform::ribbon {

namespace {

constexpr char kPaneId[] = "paneId";
constexpr int kProgressWidth = 100;

QWidget* switchesOf(QWidget* parent, StatusBar& model, StatusBarSwitchPane& pane, const IconStore& icons)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (const auto& s : pane.Switches()) {
        auto* button = new QToolButton(box);
        button->setAutoRaise(true);
        button->setProperty(kCommandIdProperty, s.id);
        button->setToolTip(QString::fromStdString(s.caption));
        button->setAccessibleName(QString::fromStdString(s.caption));
        // With an icon the caption remains only as tip and accessible name; without one it is also
        // the button's face.
        if (const QIcon* icon = icons.icon(s.id)) {
            button->setIcon(*icon);
            button->setIconSize(QSize(16, 16));
        } else {
            button->setText(QString::fromStdString(s.caption));
        }
        // The handler gets its own copy of the id, because s refers into the pane's vector, whose
        // entries can move when a switch is added.
        const int32_t id = s.id;
        QObject::connect(
            button, &QToolButton::clicked, button, [&model, &pane, id] { model.SwitchPaneClick(pane, id); });
        row->addWidget(button);
    }
    return box;
}

QWidget* progressOf(QWidget* parent, const StatusBarProgressPane& pane)
{
    auto* bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    // std::clamp needs ordered bounds, so a reversed range such as 10 to 5 is drawn as an empty
    // bar of 0 to 1. In an ordered range the value is clamped: 150 in 0 to 100 shows as 100.
    if (pane.Max() < pane.Min()) {
        bar->setRange(0, 1);
        bar->setValue(0);
    } else {
        bar->setRange(pane.Min(), pane.Max());
        bar->setValue(std::clamp(pane.Value(), pane.Min(), pane.Max()));
    }
    bar->setFixedHeight(StatusBarView::kHeight - 8);
    return bar;
}

// The scroll code of a slider action; -1 for none.
int scrollCodeOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return 0;
    case QAbstractSlider::SliderSingleStepAdd:
        return 1;
    case QAbstractSlider::SliderPageStepSub:
        return 2;
    case QAbstractSlider::SliderPageStepAdd:
        return 3;
    case QAbstractSlider::SliderMove:
        return 5;
    case QAbstractSlider::SliderToMinimum:
        return 6;
    case QAbstractSlider::SliderToMaximum:
        return 7;
    default:
        return -1;
    }
}

QWidget* sliderOf(QWidget* parent, StatusBar& model, StatusBarSliderPane& pane)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* slider = new QSlider(Qt::Horizontal, box);
    // Both buttons raise the same codes as single steps, 0 and 1, but pass the pane's present
    // value, not a stepped one. Nothing moves unless the handler sets a new Value. Without a tip,
    // the sign on the button serves as its accessible name.
    auto button = [&](const char* text, const std::string& tip, int code) {
        auto* b = new QToolButton(box);
        b->setAutoRaise(true);
        b->setText(QString::fromUtf8(text));
        b->setObjectName(code == 0 ? "SliderDecrease" : "SliderIncrease");
        b->setToolTip(QString::fromStdString(tip));
        b->setAccessibleName(QString::fromStdString(tip.empty() ? text : tip));
        QObject::connect(b, &QToolButton::clicked, box,
            [&model, &pane, code] { model.SliderPaneClick(pane, code, pane.Value()); });
        return b;
    };
    row->addWidget(button("\u2212", pane.DecreaseToolTip(), 0));
    slider->setRange(pane.Min(), pane.Max());
    slider->setValue(pane.Value());
    // A tenth of the range, and at least 1 so that a page step still moves in a short range: 0 to
    // 100 gives 10, 0 to 5 gives 1.
    slider->setPageStep(std::max(1, (pane.Max() - pane.Min()) / 10));
    slider->setToolTip(QString::fromStdString(pane.ToolTipText()));
    slider->setAccessibleName(QString::fromStdString(pane.ToolTipText()));
    if (pane.Width())
        slider->setFixedWidth(pane.Width());
    row->addWidget(slider);
    row->addWidget(button("+", pane.IncreaseToolTip(), 1));
    // The position is the handler's: after each action the slider goes back
    // to the pane's value, whatever the action made of it.
    auto resetting = std::make_shared<bool>(false);
    // Qt emits actionTriggered before it commits the position to the slider's value, so
    // sliderPosition() is where the action would lead, and the position left here is the one
    // committed. A drag to 60 whose handler leaves Value at 50 ends at 50.
    QObject::connect(slider, &QSlider::actionTriggered, box, [&model, &pane, slider, resetting](int action) {
        const int code = scrollCodeOf(action);
        // Setting the slider position below can itself trigger a SliderMove action; the flag makes
        // that nested call return before it raises a second click.
        if (*resetting || code < 0)
            return;
        model.SliderPaneClick(pane, code, slider->sliderPosition());
        *resetting = true;
        slider->setSliderPosition(pane.Value());
        *resetting = false;
    });
    // The pane keeps this callback after a rebuild has deleted the slider; the QPointer is null by
    // then and the call does nothing.
    QPointer<QSlider> shown(slider);
    pane.showPosition([shown](int32_t value) {
        if (!shown)
            return;
        // With signals blocked, a value set by the program does not come back as a
        // SliderPaneClick.
        const QSignalBlocker quiet(shown.data());
        shown->setSliderPosition(value);
        shown->setValue(value);
    });
    return box;
}

} // namespace

StatusBarView::StatusBarView(QWidget* parent, StatusBar& model)
    : QFrame(parent)
    , model_(model)
{
    setObjectName("StatusBar");
    setFrameShape(QFrame::NoFrame);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(4);
    // The stretch stays behind the panes and takes the spare width, which holds them at the left.
    row->addStretch(1);
}

void StatusBarView::rebuild(const IconStore& icons)
{
    // Deletion waits for the event loop, so a rebuild started from a click does not destroy the
    // widget whose signal is still running. Hiding takes the old widgets off the bar at once.
    for (QWidget* old : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Counts only the widgets inserted, so hidden panes leave no gap and the new widgets go in
    // ahead of the old ones awaiting deletion and of the stretch.
    int at = 0;
    for (const auto& pane : model_) {
        if (!pane->Visible())
            continue;
        QWidget* widget = nullptr;
        // Sliders skip the common steps below: sliderOf has already applied tip and width, and a
        // fixed width on the box would squeeze the two buttons into it.
        if (auto* slider = dynamic_cast<StatusBarSliderPane*>(pane.get())) {
            widget = sliderOf(this, model_, *slider);
            widget->setProperty(kPaneId, pane->Id());
            row->insertWidget(at++, widget);
            widget->show();
            continue;
        }
        if (auto* switches = dynamic_cast<StatusBarSwitchPane*>(pane.get())) {
            widget = switchesOf(this, model_, *switches, icons);
        } else if (auto* progress = dynamic_cast<StatusBarProgressPane*>(pane.get())) {
            widget = progressOf(this, *progress);
            // A bar has no text to take its size from, so width 0 gets a default here.
            if (!pane->Width())
                widget->setFixedWidth(kProgressWidth);
        } else {
            auto* label = new QLabel(QString::fromStdString(pane->Text()), this);
            label->setTextFormat(Qt::PlainText);
            widget = label;
        }
        widget->setProperty(kPaneId, pane->Id());
        if (!pane->ToolTipText().empty())
            widget->setToolTip(QString::fromStdString(pane->ToolTipText()));
        // A text pane's width is its least: a longer text widens it rather
        // than being cut where the next pane begins.
        if (pane->Width() && qobject_cast<QLabel*>(widget))
            widget->setMinimumWidth(pane->Width());
        else if (pane->Width())
            widget->setFixedWidth(pane->Width());
        row->insertWidget(at++, widget);
        widget->show();
    }
}

} // namespace platform::ribbon
