#include "platform/ribbon/CommandBars.h"

#include "platform/forms/ControlContainer.h"
#include "platform/ribbon/GlobalSettings.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

namespace platform::ribbon {

namespace {

constexpr int kBarHeight = 28;

QString hex(uint32_t rgb)
{
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

// Keeps the bar across the top of its container.
class DockFilter : public QObject {
public:
    DockFilter(QWidget* bar, QObject* parent)
        : QObject(parent)
        , bar_(bar)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && bar_)
            bar_->resize(static_cast<QWidget*>(watched)->width(), kBarHeight);
        return false;
    }

private:
    QPointer<QWidget> bar_;
};

} // namespace

struct CommandBars::View {
    QPointer<QFrame> frame;
    QPointer<QToolButton> appButton;
    std::map<int32_t, QIcon> icons;
};

CommandBars::CommandBars(const forms::ControlPlace& place)
    : forms::Control(place)
    , view_(std::make_unique<View>())
{
    QWidget* area = place.container->childArea();
    auto* frame = new QFrame(area);
    frame->setObjectName("RibbonFrame");
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* appButton = new QToolButton(frame);
    appButton->setObjectName("SystemButton");
    appButton->setPopupMode(QToolButton::InstantPopup);
    appButton->setAutoRaise(true);
    appButton->setIconSize(QSize(20, 20));
    appButton->setFixedSize(kBarHeight + 8, kBarHeight - 4);
    appButton->hide();
    layout->addWidget(appButton);
    layout->addStretch(1);
    view_->frame = frame;
    view_->appButton = appButton;
    attach(frame, true);
    if (area) {
        area->installEventFilter(new DockFilter(frame, frame));
        setPixelGeometry(0, 0, area->width(), kBarHeight);
    }
    skinToken_ = CommandBarsGlobalSettings().subscribe([this] { restyle(); });
    restyle();
}

CommandBars::~CommandBars()
{
    CommandBarsGlobalSettings().unsubscribe(skinToken_);
}

RibbonBar& CommandBars::AddRibbonBar(std::string name)
{
    bars_.push_back(std::make_unique<RibbonBar>(std::move(name), [this] { rebuild(); }));
    rebuild();
    return *bars_.back();
}

RibbonBar* CommandBars::ActiveRibbonBar() const
{
    return bars_.empty() ? nullptr : bars_.front().get();
}

bool CommandBars::LoadIcon(const std::string& pictureFile, int32_t id)
{
    QImage image;
    if (!image.load(QString::fromStdString(pictureFile)))
        return false;
    view_->icons[id] = QIcon(QPixmap::fromImage(image));
    rebuild();
    return true;
}

bool CommandBars::HasIcon(int32_t id) const
{
    return view_->icons.count(id) > 0;
}

void CommandBars::RecalcLayout()
{
    rebuild();
    if (QWidget* area = Container().childArea())
        setPixelGeometry(0, 0, area->width(), kBarHeight);
}

void CommandBars::rebuild()
{
    QToolButton* button = view_->appButton;
    if (!button)
        return;
    RibbonBar* bar = ActiveRibbonBar();
    SystemButton* system = bar ? bar->systemButton() : nullptr;
    button->setVisible(system != nullptr);
    if (!system)
        return;
    auto icon = view_->icons.find(system->IconId());
    button->setIcon(icon != view_->icons.end() ? icon->second : QIcon());
    button->setText(QString::fromStdString(system->Caption()));
    QMenu* menu = button->menu();
    if (!menu) {
        menu = new QMenu(button);
        button->setMenu(menu);
    }
    menu->clear();
    for (const auto& control : system->CommandBar()) {
        if (!control->Visible())
            continue;
        if (control->BeginGroup())
            menu->addSeparator();
        QAction* action = menu->addAction(QString::fromStdString(control->Caption()));
        action->setEnabled(control->Enabled());
        action->setToolTip(QString::fromStdString(control->ToolTipText()));
        if (auto it = view_->icons.find(control->IconId()); it != view_->icons.end())
            action->setIcon(it->second);
        const int32_t id = control->Id();
        QObject::connect(action, &QAction::triggered, menu, [this, id] { execute(id); });
    }
}

void CommandBars::restyle()
{
    if (!view_->frame)
        return;
    const RibbonSkin& skin = CommandBarsGlobalSettings().skin();
    view_->frame->setStyleSheet(QStringLiteral("QFrame#RibbonFrame { background: %1; color: %2; }"
                                               "QToolButton#SystemButton { background: %3; border: none; "
                                               "border-radius: 3px; color: %2; }")
                                    .arg(hex(skin.barColor), hex(skin.textColor), hex(skin.accentColor)));
}

bool CommandBars::execute(int32_t id)
{
    for (const auto& bar : bars_) {
        RibbonControl* control = bar->Controls().Find(id);
        if (!control && bar->systemButton())
            control = bar->systemButton()->CommandBar().Find(id);
        if (control && control->Enabled()) {
            Execute(*control);
            return true;
        }
    }
    return false;
}

void CommandBars::retire()
{
    Execute = nullptr;
    forms::Control::retire();
}

} // namespace platform::ribbon
