#include "platform/ribbon/StatusBarView.h"

#include "platform/ribbon/IconStore.h"
#include "platform/ribbon/RibbonMenus.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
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
        if (const QIcon* icon = icons.icon(s.id)) {
            button->setIcon(*icon);
            button->setIconSize(QSize(16, 16));
        } else {
            button->setText(QString::fromStdString(s.caption));
        }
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
    row->addStretch(1);
}

void StatusBarView::rebuild(const IconStore& icons)
{
    for (QWidget* old : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
    auto* row = static_cast<QHBoxLayout*>(layout());
    int at = 0;
    for (const auto& pane : model_) {
        QWidget* widget = nullptr;
        if (auto* switches = dynamic_cast<StatusBarSwitchPane*>(pane.get())) {
            widget = switchesOf(this, model_, *switches, icons);
        } else if (auto* progress = dynamic_cast<StatusBarProgressPane*>(pane.get())) {
            widget = progressOf(this, *progress);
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
