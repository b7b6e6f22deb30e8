/*
 * Builds the ribbon's widgets from its bars, controls and status panes, and reports clicks through
 * Execute, Update and ControlNotify. A change in the model reaches changed(), which queues one
 * rebuild(); that replaces the buttons or syncs the tabs, and layOut() then places them and raises
 * Resize if the free area changed. A click passes through raiseExecute(), which also queues an
 * update pass asking Update for the controls' state. A popup runs its own event loop in popUpAt(),
 * and rebuilds wait until it closed. The flags rebuildPending, updatePending_ and inUpdate_ merge
 * requests and keep handlers from setting off further passes.
 */
#include "platform/ribbon/CommandBars.h"

#include "platform/core/VbError.h"
#include "platform/forms/ControlContainer.h"
#include "platform/forms/Units.h"
#include "platform/ribbon/GlobalSettings.h"
#include "platform/ribbon/RibbonDropDown.h"
#include "platform/ribbon/RibbonMenus.h"
#include "platform/ribbon/RibbonTabsView.h"
#include "platform/ribbon/StatusBarView.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <array>

namespace platform::ribbon {

namespace {

// In pixels. Buttons are 4 less, 24, which leaves room for the frame's margins of 2 above and
// below.
constexpr int kBarHeight = 28;
// A placed ribbon keeps its caption band above the tabs, 400 twips at 96
// dpi; its host may place it so that the band lies out of sight.
constexpr int kCaptionBand = 27;
// Marks the widgets that rebuild() makes and throws away; the system button lacks it and so stays.
constexpr char kDynamic[] = "ribbonDynamic";

// Pads to six digits, as a style sheet colour needs: 0xFF gives #0000ff.
QString hex(uint32_t rgb)
{
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

// Calls back when the watched widget changes size.
class ResizeFilter : public QObject {
public:
    ResizeFilter(std::function<void()> resized, QObject* parent)
        : QObject(parent)
        , resized_(std::move(resized))
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            resized_();
        // The event is only watched; returning true would keep it from the widget.
        return false;
    }

private:
    std::function<void()> resized_;
};

// Native windows complain of every raise, so only one that is needed.
void toFront(QWidget& widget)
{
    // Qt keeps children in stacking order, the topmost last, so the first child widget met from
    // the back is the one in front.
    const QObjectList& siblings = widget.parentWidget()->children();
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it)
        if (auto* w = qobject_cast<QWidget*>(*it); w && !w->isWindow()) {
            if (w != &widget)
                widget.raise();
            return;
        }
}

QToolButton* barButton(QWidget* parent, const RibbonControl& control, const QIcon* icon)
{
    auto* button = new QToolButton(parent);
    button->setProperty(kDynamic, true);
    button->setProperty(kCommandIdProperty, control.Id());
    button->setAutoRaise(true);
    button->setText(QString::fromStdString(control.Caption()));
    button->setToolTip(QString::fromStdString(control.ToolTipText()));
    // A button that shows only its icon is named by its tooltip.
    if (control.Caption().empty())
        button->setAccessibleName(QString::fromStdString(control.ToolTipText()));
    button->setEnabled(control.Enabled());
    button->setFixedHeight(kBarHeight - 4);
    if (icon) {
        button->setIcon(*icon);
        button->setIconSize(QSize(16, 16));
    }
    // With caption and icon the text stands beside the icon; with one of them, that one shows
    // alone. With neither the style is text only, so a popup still shows its arrow.
    button->setToolButtonStyle(control.Caption().empty() || !icon
            ? (icon ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly)
            : Qt::ToolButtonTextBesideIcon);
    if (control.Type() == xtpControlPopup)
        button->setText(button->text() + QStringLiteral(" \u25BE"));
    return button;
}

} // namespace

// The widgets belong to their Qt parents and may be destroyed before the control, so they are held
// by QPointer, which turns null then; methods test bar before they use it.
struct CommandBars::View {
    // The receiver of every signal and timer that calls the control: they
    // end with it, while a retired control's widgets outlive it.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    // The frame's own widget, holding the bar and the status bar; null when
    // docked in the container.
    QPointer<QWidget> host;
    QPointer<QFrame> bar;
    QPointer<QToolButton> appButton;
    QPointer<StatusBarView> status;
    // Points at the menu on popUpAt()'s stack and turns null when that menu is destroyed, which
    // lets rebuild() run again.
    QPointer<QMenu> openMenu;
    QPointer<RibbonTabsView> tabs;
    // Set from the first change until rebuild() ran. While a popup is open it stays set, so
    // further changes queue nothing, and popUpAt() starts the rebuild afterwards.
    bool rebuildPending = false;
    // The last client rectangle in twips. It starts at -1 so that even an empty rectangle at 0
    // counts as a change in the first layOut().
    std::array<int32_t, 4> lastRect { -1, -1, -1, -1 };
};

CommandBars::CommandBars(const forms::ControlPlace& place)
    : CommandBars(place, Placement::Docked)
{
}

// A placed ribbon gets a host widget of its own, which holds frame and status bar and follows the
// control's geometry. A docked one puts both straight into the container's child area and follows
// that area's size.
CommandBars::CommandBars(const forms::ControlPlace& place, Placement placement)
    : forms::Control(place)
    , view_(std::make_unique<View>())
    , placement_(placement)
    , icons_([this] { changed(); })
    , menuBar_([this] { changed(); }, this)
    , contextBars_([this] { changed(); }, this)
    , statusBar_([this] { changed(); })
    , look_(*this)
{
    QWidget* area = place.container->childArea();
    QWidget* parent = area;
    if (placement_ == Placement::Placed) {
        view_->host = new QWidget(area);
        parent = view_->host;
    }
    auto* frame = new QFrame(parent);
    frame->setObjectName("RibbonFrame");
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* appButton = new QToolButton(frame);
    appButton->setObjectName("SystemButton");
    appButton->setAutoRaise(true);
    appButton->setIconSize(QSize(20, 20));
    appButton->setFixedSize(kBarHeight + 8, kBarHeight - 4);
    appButton->hide();
    QObject* context = view_->context.get();
    // Opens on press, as menus do. The bar is looked up at each press, since ribbon bars are added
    // after construction.
    QObject::connect(appButton, &QToolButton::pressed, context, [this] {
        if (RibbonBar* bar = ActiveRibbonBar(); bar && bar->systemButton())
            popUpBelow(*view_->appButton, bar->systemButton()->CommandBar());
    });
    layout->addWidget(appButton);
    // The stretch follows the system button; rebuild() inserts its widgets between the two, so
    // they stay packed to the left.
    layout->addStretch(1);
    view_->bar = frame;
    view_->appButton = appButton;
    view_->status = new StatusBarView(parent, statusBar_);
    view_->status->hide();
    keyBindings_ = std::make_unique<ribbon::KeyBindings>(
        parent, [this](RibbonControl& binding) { runBinding(binding); });
    if (placement_ == Placement::Placed) {
        attach(view_->host, true);
        // The filter is a child of the context, so it goes with the context and cannot call
        // layOut() on a destroyed control.
        view_->host->installEventFilter(new ResizeFilter([this] { layOut(); }, context));
        setPixelGeometry(0, 0, 240, kBarHeight);
    } else {
        attach(frame, true);
        if (area) {
            area->installEventFilter(new ResizeFilter([this] { layOut(); }, context));
            setPixelGeometry(0, 0, area->width(), kBarHeight);
        }
    }
    // The callback holds this, so the token is kept for the destructor to unsubscribe.
    skinToken_ = CommandBarsGlobalSettings().subscribe([this] { restyle(); });
    restyle();
    layOut();
}

// First cuts every path that could call back into the control: the skin subscription, then the
// context with its connections, timers and resize filters. The status view was built on the member
// statusBar_, so it is deleted here and not left to its Qt parent.
CommandBars::~CommandBars()
{
    CommandBarsGlobalSettings().unsubscribe(skinToken_);
    view_->context.reset();
    delete view_->status.data();
}

// Rebuilds at once instead of queueing. The bar is held by pointer, so the returned reference
// stays valid when more bars are added.
RibbonBar& CommandBars::AddRibbonBar(std::string name)
{
    BarOwner* owner = this;
    bars_.push_back(std::make_unique<RibbonBar>(
        std::move(name), [this] { changed(); }, owner));
    rebuild();
    return *bars_.back();
}

// Matches the class name exactly, case included. The new control has id 0 and no caption, and
// belongs to the caller; an unknown name raises an error and does not return null.
std::unique_ptr<RibbonControl> CommandBars::CreateControl(std::string_view className)
{
    struct Made {
        std::string_view name;
        int32_t type;
    };
    static constexpr Made kMade[] = {
        { "CXTPControlPopupColor", xtpControlPopupColor },
        { "CXTPControlColorSelector", xtpControlColorSelector },
        { "CXTPControlScrollBar", xtpControlScrollBar },
    };
    for (const Made& made : kMade)
        if (made.name == className)
            return std::make_unique<RibbonControl>(made.type, 0, std::string(), nullptr);
    core::raise(core::vbErrInvalidCall, "CommandBars", "No control of the class " + std::string(className));
}

CommandBar& CommandBars::AddCommandBar(std::string name, int32_t)
{
    BarOwner* owner = this;
    commandBars_.push_back(std::make_unique<CommandBar>([this] { changed(); }, owner, 0, std::move(name)));
    return *commandBars_.back();
}

ItemStore& CommandBars::CreateItemStore(int32_t id)
{
    itemStores_.push_back(std::make_unique<ItemStore>(id, [this] { changed(); }));
    return *itemStores_.back();
}

// Merges requests: ten calls within one event lead to one pass when the event loop is back.
// Requests made by an Update handler during a pass are dropped, or each pass would queue the next.
void CommandBars::UpdateControls()
{
    if (updatePending_ || inUpdate_)
        return;
    updatePending_ = true;
    QTimer::singleShot(0, view_->context.get(), [this] {
        updatePending_ = false;
        runUpdatePass();
    });
}

// Asks Update for the controls in the groups of the active bar and for those one level down in
// their drop-downs. It tests inUpdate_ itself because rebuild() calls it directly, without going
// through UpdateControls().
void CommandBars::runUpdatePass()
{
    RibbonBar* bar = ActiveRibbonBar();
    if (!bar || inUpdate_)
        return;
    // What the handler sets here reaches the widgets as values only.
    inUpdate_ = true;
    for (const auto& tab : *bar)
        for (const auto& group : *tab)
            for (const auto& control : group->Controls()) {
                Update(*control);
                if (CommandBar* dropDown = control->DropDownBar())
                    for (const auto& inner : *dropDown)
                        Update(*inner);
            }
    inUpdate_ = false;
}

// In pixels, caption band included. A placed ribbon with minimized tabs takes 27 + 28 = 55, a
// docked one 28; without tabs it is 28 for both.
int CommandBars::barHeight() const
{
    const RibbonBar* bar = ActiveRibbonBar();
    if (!bar || bar->TabCount() == 0)
        return kBarHeight;
    return captionBand() + (bar->Minimized() ? kBarHeight : RibbonTabsView::kHeight);
}

int CommandBars::captionBand() const
{
    const RibbonBar* bar = ActiveRibbonBar();
    return placement_ == Placement::Placed && bar && bar->TabCount() > 0 ? kCaptionBand : 0;
}

// The first bar added is the one shown; findControl() searches the later ones as well.
RibbonBar* CommandBars::ActiveRibbonBar() const
{
    return bars_.empty() ? nullptr : bars_.front().get();
}

bool CommandBars::LoadIcon(const std::string& pictureFile, int32_t id)
{
    return icons_.LoadPictureFile(pictureFile, id);
}

bool CommandBars::HasIcon(int32_t id) const
{
    return icons_.Has(id);
}

// Gives in twips the area left between bar and status bar: from the container's origin when
// docked, from the control's own position when placed. A hidden control takes no space from it.
void CommandBars::GetClientRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const
{
    int x = 0, y = 0, w = 0, h = 0;
    if (placement_ == Placement::Placed) {
        x = pixelLeft(), y = pixelTop(), w = pixelWidth(), h = pixelHeight();
    } else if (QWidget* area = Container().childArea()) {
        w = area->width(), h = area->height();
    }
    const int statusHeight = statusBar_.Visible() && Visible() ? StatusBarView::kHeight : 0;
    const int freeTop = Visible() ? std::min(h, barHeight()) : 0;
    // Keeps the rectangle from turning over when there is little room: with h = 20 and a bar of
    // 28, freeTop is 20 and freeBottom is 20 too, an empty area.
    const int freeBottom = std::max(freeTop, h - statusHeight);
    left = static_cast<int32_t>(forms::pixelsToTwips(x));
    top = static_cast<int32_t>(forms::pixelsToTwips(y + freeTop));
    right = static_cast<int32_t>(forms::pixelsToTwips(x + w));
    bottom = static_cast<int32_t>(forms::pixelsToTwips(y + freeBottom));
}

// Lays out separately because rebuild() returns early while a popup is open.
void CommandBars::RecalcLayout()
{
    rebuild();
    layOut();
}

void CommandBars::BarLook::Refresh()
{
    bars_.restyle();
}

// Closing the menu ends the nested exec() in popUpAt(), which returns without an action.
void CommandBars::Call34()
{
    if (view_->openMenu)
        view_->openMenu->close();
}

// Queues the rebuild instead of running it, so that a series of changes costs one rebuild and the
// control being clicked is not replaced within its own signal.
void CommandBars::changed()
{
    if (view_->rebuildPending || !view_->bar)
        return;
    view_->rebuildPending = true;
    QTimer::singleShot(0, view_->context.get(), [this] { rebuild(); });
}

// Brings the widgets in line with the model, in the order system button, quick access controls,
// separator, menu bar, the bar's own controls, tabs.
void CommandBars::rebuild()
{
    // The button of an open popup stays until the popup closed.
    if (view_->openMenu) {
        view_->rebuildPending = true;
        return;
    }
    view_->rebuildPending = false;
    QFrame* frame = view_->bar;
    QToolButton* appButton = view_->appButton;
    if (!frame || !appButton)
        return;
    RibbonBar* tabbed = ActiveRibbonBar();
    // A bar without tabs is shown as a plain row of buttons.
    if (tabbed && tabbed->TabCount() == 0)
        tabbed = nullptr;
    // A view that already shows this bar is synced and kept; what follows is for a first view,
    // another bar or a ribbon without tabs.
    if (tabbed && view_->tabs && view_->tabs->shows(*tabbed)) {
        view_->tabs->sync();
        layOut();
        return;
    }
    // A button that is being clicked may be the one that changed the bars:
    // the old buttons go once the event loop is back.
    for (QWidget* old : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (old->property(kDynamic).toBool()) {
            old->hide();
            old->deleteLater();
        }
    auto* layout = static_cast<QHBoxLayout*>(frame->layout());
    // Index 0 is the system button; each insertion moves the stretch one place to the right.
    int at = 1;
    auto place = [&](QWidget* widget) {
        layout->insertWidget(at++, widget);
        widget->show();
    };
    auto addButtons = [&](const RibbonControls& controls) {
        for (const auto& control : controls) {
            if (!control->Visible())
                continue;
            QToolButton* button = barButton(frame, *control, iconOf(*control));
            RibbonControl* c = control.get();
            // A popup opens on press, while any other button executes on release, when the click
            // is complete.
            if (c->Type() == xtpControlPopup)
                QObject::connect(button, &QToolButton::pressed, view_->context.get(),
                    [this, button, c] { popUpBelow(*button, c->CommandBar()); });
            else
                QObject::connect(
                    button, &QToolButton::clicked, view_->context.get(), [this, c] { raiseExecute(*c); });
            place(button);
        }
    };
    RibbonBar* bar = ActiveRibbonBar();
    SystemButton* system = bar ? bar->systemButton() : nullptr;
    appButton->setVisible(system != nullptr);
    if (system) {
        const QIcon* icon = icons_.icon(system->IconId());
        appButton->setIcon(icon ? *icon : QIcon());
        appButton->setText(QString::fromStdString(system->Caption()));
    }
    if (bar)
        addButtons(bar->QuickAccessControls());
    if (bar && bar->QuickAccessControls().Count() > 0 && menuBar_.Count() > 0) {
        auto* line = new QFrame(frame);
        line->setProperty(kDynamic, true);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        place(line);
    }
    addButtons(menuBar_);
    if (bar)
        addButtons(bar->Controls());
    if (tabbed) {
        // Every control is asked for its state before it first shows.
        runUpdatePass();
        RibbonTabsView::Hooks hooks;
        hooks.execute = [this](RibbonControl& control) { raiseExecute(control); };
        hooks.notify = [this](RibbonControl& control, int32_t code, int32_t data) {
            raiseNotify(control, code, data);
        };
        hooks.iconOf = [this](const RibbonControl& control) { return iconOf(control); };
        hooks.dropDown = [this](RibbonControl& control, QWidget& anchor) { dropDown(control, anchor); };
        hooks.tabChosen = [this] { UpdateControls(); };
        auto* tabs = new RibbonTabsView(frame, *tabbed, std::move(hooks));
        tabs->setProperty(kDynamic, true);
        view_->tabs = tabs;
        // Stretch factor 1 lets the tabs take the width that the buttons leave.
        layout->insertWidget(at++, tabs, 1);
        tabs->show();
    }
    view_->status->rebuild(icons_);
    layOut();
}

// Runs at construction and at each change of the global skin. Popup menus and drop-downs copy the
// sheet from the bar, so their look follows from here too.
void CommandBars::restyle()
{
    if (!view_->bar)
        return;
    const RibbonSkin& skin = CommandBarsGlobalSettings().skin();
    const QString sheet = QStringLiteral("QFrame#RibbonFrame, QFrame#StatusBar { background: %1; color: %2; }"
                                         "QToolButton#SystemButton { background: %3; border: none; "
                                         "border-radius: 3px; color: %2; }"
                                         "QFrame#RibbonFrame QToolButton, QFrame#StatusBar QLabel, "
                                         "QFrame#StatusBar QToolButton { color: %2; }"
                                         "QFrame#RibbonFrame QToolButton:hover, "
                                         "QFrame#RibbonFrame QToolButton:pressed { background: %3; "
                                         "border: none; border-radius: 3px; }"
                                         "QFrame#RibbonGroup { border: 1px solid %3; border-radius: 3px; }"
                                         "QLabel#RibbonGroupCaption { color: %2; }")
                              .arg(hex(skin.barColor), hex(skin.textColor), hex(skin.accentColor));
    // Setting a sheet polishes every widget below again, long lists' size
    // hints included, so the same sheet is not set twice.
    if (view_->bar->styleSheet() != sheet)
        view_->bar->setStyleSheet(sheet);
    if (view_->status && view_->status->styleSheet() != sheet)
        view_->status->setStyleSheet(sheet);
}

void CommandBars::geometryChanged()
{
    if (placement_ == Placement::Placed)
        layOut();
}

// Places frame and status bar, then raises Resize if the client rectangle changed. A docked ribbon
// also sets its own size here, which is why geometryChanged() calls this for a placed one only.
void CommandBars::layOut()
{
    QFrame* frame = view_->bar;
    StatusBarView* status = view_->status;
    if (!frame || !status)
        return;
    const bool statusShown = statusBar_.Visible() && Visible();
    if (placement_ == Placement::Placed) {
        const int w = pixelWidth(), h = pixelHeight();
        // Limits the band to the control's height, so the frame's height cannot go below 0. At h =
        // 200 with minimized tabs the frame starts at 27 and is 55 - 27 = 28 high.
        const int band = std::min(h, captionBand());
        frame->setGeometry(0, band, w, std::min(h, barHeight()) - band);
        status->setGeometry(0, h - StatusBarView::kHeight, w, StatusBarView::kHeight);
    } else if (QWidget* area = Container().childArea()) {
        const int w = area->width(), h = area->height();
        if (pixelWidth() != w || pixelHeight() != barHeight())
            setPixelGeometry(0, 0, w, barHeight());
        status->setGeometry(0, h - StatusBarView::kHeight, w, StatusBarView::kHeight);
    }
    status->setVisible(statusShown);
    if (statusShown)
        toFront(*status);
    // Comes after the status bar, so the frame lies on top where the two overlap.
    toFront(*frame);
    std::array<int32_t, 4> rect {};
    GetClientRect(rect[0], rect[1], rect[2], rect[3]);
    if (rect != view_->lastRect) {
        // Stored before the call, so a handler that causes another layout with the same rectangle
        // does not raise Resize again.
        view_->lastRect = rect;
        Resize();
    }
}

// An icon id of 0 means the control has none of its own, and its command id is used instead.
const QIcon* CommandBars::iconOf(const RibbonControl& control) const
{
    return icons_.icon(control.IconId() ? control.IconId() : control.Id());
}

void CommandBars::popUp(CommandBar& bar)
{
    popUpAt(bar, QCursor::pos());
}

void CommandBars::popUpBelow(QToolButton& button, CommandBar& bar)
{
    const QPoint at = button.mapToGlobal(QPoint(0, button.height()));
    // The chosen control's Execute runs inside popUpAt() and may lead to the button's deletion, so
    // the button is used afterwards only if it still exists.
    QPointer<QToolButton> guard(&button);
    popUpAt(bar, at);
    if (!guard)
        return;
    // The menu opened on press and took the release, so the button would stay pressed.
    guard->setDown(false);
    // The popup held the pointer, so the button never saw it leave and would
    // keep its hover look until the pointer came back.
    if (!guard->rect().contains(guard->mapFromGlobal(QCursor::pos()))) {
        guard->setAttribute(Qt::WA_UnderMouse, false);
        guard->update();
    }
}

// Blocks until the menu closed, then executes the chosen control, if there is one.
void CommandBars::popUpAt(CommandBar& bar, const QPoint& at)
{
    RibbonControl* chosen = nullptr;
    {
        // The block destroys the menu before anything else happens: openMenu is null by the time
        // the rebuild is queued and Execute runs, so the handler may open another popup.
        RibbonMenus menus([this](RibbonControl& control) { Update(control); },
            [this](const RibbonControl& control) { return iconOf(control); });
        QMenu menu;
        menu.setStyleSheet(view_->bar ? view_->bar->styleSheet() : QString());
        menus.prepare(menu, bar);
        view_->openMenu = &menu;
        chosen = menus.chosen(menu.exec(at));
    }
    if (view_->rebuildPending) {
        // changed() does nothing while the flag is set, so it is cleared first to get a new timer
        // queued.
        view_->rebuildPending = false;
        changed();
    }
    if (chosen)
        raiseExecute(*chosen);
}

// Ignores a disabled control. The control is not touched after Execute, and the update pass lets
// the others reflect what the handler did.
void CommandBars::raiseExecute(RibbonControl& control)
{
    if (!control.Enabled())
        return;
    Execute(control);
    UpdateControls();
}

void CommandBars::raiseNotify(RibbonControl& control, int32_t code, int32_t data)
{
    // Values that an Update handler sets can come back as notifications; they are not the user's
    // and are dropped.
    if (inUpdate_)
        return;
    bool handled = false;
    ControlNotify(control, code, data, handled);
    UpdateControls();
}

// A popup control opens as a menu below its button; for other types the drop-down's controls are
// asked for their state first, so the list opens up to date.
void CommandBars::dropDown(RibbonControl& control, QWidget& anchor)
{
    if (control.Type() == xtpControlPopup) {
        if (auto* button = qobject_cast<QToolButton*>(&anchor))
            popUpBelow(*button, control.CommandBar());
        return;
    }
    CommandBar* bar = control.DropDownBar();
    if (!bar)
        return;
    inUpdate_ = true;
    for (const auto& inner : *bar)
        Update(*inner);
    inUpdate_ = false;
    showDropDown(
        anchor, control, *bar, view_->bar ? view_->bar->styleSheet() : QString(),
        [this](RibbonControl& chosen) { raiseExecute(chosen); },
        [this](const RibbonControl& c) { return iconOf(c); });
}

// The first match wins where an id occurs twice: each ribbon bar's quick access, system menu and
// remaining controls, then the command bars, the menu bar and the context bars. Null if none has
// it.
RibbonControl* CommandBars::findControl(int32_t id) const
{
    for (const auto& bar : bars_) {
        if (RibbonControl* control = bar->QuickAccessControls().Find(id))
            return control;
        if (bar->systemButton())
            if (RibbonControl* control = bar->systemButton()->CommandBar().Find(id))
                return control;
        if (RibbonControl* control = bar->Find(id))
            return control;
    }
    for (const auto& bar : commandBars_)
        if (RibbonControl* control = bar->Find(id))
            return control;
    if (RibbonControl* control = menuBar_.Find(id))
        return control;
    for (const auto& bar : contextBars_)
        if (RibbonControl* control = bar->Find(id))
            return control;
    return nullptr;
}

// Unlike raiseExecute(), queues no update pass and tells the caller whether the control was found
// and enabled.
bool CommandBars::execute(int32_t id)
{
    RibbonControl* control = findControl(id);
    if (!control || !control->Enabled())
        return false;
    Execute(*control);
    return true;
}

// A binding stands for the control with the same id, whose enabled state then decides. If no bar
// has that id, the binding itself is passed to Execute.
void CommandBars::runBinding(RibbonControl& binding)
{
    RibbonControl* control = findControl(binding.Id());
    if (!control)
        Execute(binding);
    else
        raiseExecute(*control);
}

// Closes an open popup and drops the handlers, those of the status bar included, so that no
// further event reaches the host.
void CommandBars::CleanUp()
{
    Call34();
    Execute = nullptr;
    Update = nullptr;
    ControlNotify = nullptr;
    Resize = nullptr;
    statusBar_.SwitchPaneClick = nullptr;
    statusBar_.SliderPaneClick = nullptr;
}

// The handlers go before the base class retires the control, since its widgets can live on and
// still be clicked.
void CommandBars::retire()
{
    CleanUp();
    forms::Control::retire();
}

} // namespace platform::ribbon
