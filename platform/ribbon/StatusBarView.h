#pragma once

#include "platform/ribbon/StatusBar.h"

#include <QFrame>

namespace platform::ribbon {

class IconStore;

// The status bar's widget: one widget per pane, made again from the panes
// at every rebuild.
class StatusBarView : public QFrame {
public:
    static constexpr int kHeight = 22;

    StatusBarView(QWidget* parent, StatusBar& model);
    // Switches show the icon of their id when the store holds one.
    void rebuild(const IconStore& icons);

private:
    StatusBar& model_;
};

} // namespace platform::ribbon
