#pragma once

#include "platform/ribbon/RibbonBar.h"

#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QIcon;
class QStackedWidget;
class QTabBar;

namespace platform::ribbon {

class ItemStore;

// The tabs of a ribbon bar with their groups of controls. It is built once
// for a shape of the bar (tabs, groups, controls, list entries, items) and
// afterwards only brought in step with the controls' values, which never
// reports a change back.
class RibbonTabsView : public QWidget {
public:
    struct Hooks {
        std::function<void(RibbonControl&)> execute;
        // A control's value was changed by the user (code, data).
        std::function<void(RibbonControl&, int32_t, int32_t)> notify;
        std::function<const QIcon*(const RibbonControl&)> iconOf;
        // Opens the control's drop-down bar below the widget.
        std::function<void(RibbonControl&, QWidget&)> dropDown;
        std::function<void()> tabChosen;
    };
    static constexpr int kHeight = 118;

    RibbonTabsView(QWidget* parent, RibbonBar& bar, Hooks hooks);

    // The shape this view was built for.
    bool shows(const RibbonBar& bar) const;
    // Values, checks, enabled and visible states, the active tab.
    void sync();

    static QWidget* makeGallery(
        QWidget* parent, RibbonControl& control, bool labels, std::function<void(RibbonControl&)> chosen);

private:
    void build();
    QWidget* makeControl(QWidget* parent, RibbonControl& control);
    static std::vector<intptr_t> shapeOf(const RibbonBar& bar);

    RibbonBar& bar_;
    Hooks hooks_;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    std::vector<RibbonTab*> shownTabs_;
    std::vector<intptr_t> shape_;
    std::map<RibbonControl*, QWidget*> widgets_;
};

// A colour as Qt has it, from an OLE colour.
QColor qColorOf(int32_t oleColor);

} // namespace platform::ribbon
