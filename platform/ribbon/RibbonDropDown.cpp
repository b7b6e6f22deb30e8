/*
 * Builds a temporary popup window from the visible controls of a drop-down bar and places it under
 * the anchor. Colour selectors become a grid of swatches, galleries a gallery widget, and other
 * types a button. All three lead to the same run handler, which closes the popup and then executes
 * the control. The handlers keep plain pointers to the controls and the opener, so these must
 * outlive the popup.
 */
#include "platform/ribbon/RibbonDropDown.h"

#include "platform/ribbon/RibbonMenus.h"
#include "platform/ribbon/RibbonTabsView.h"

#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace platform::ribbon {

namespace {

// The grid's colours, as OLE colours (0x00BBGGRR), five rows of eight.
constexpr std::array<int32_t, 40> kGrid = {
    0x000000,
    0x003399,
    0x003333,
    0x003300,
    0x663300,
    0x800000,
    0x993333,
    0x333333,
    0x000080,
    0x0066FF,
    0x008080,
    0x008000,
    0x808000,
    0xFF0000,
    0x996666,
    0x808080,
    0x0000FF,
    0x0099FF,
    0x00CC99,
    0x669933,
    0xCCCC33,
    0xFF6633,
    0x800080,
    0x999999,
    0xFF00FF,
    0x00CCFF,
    0x00FFFF,
    0x00FF00,
    0xFFFF00,
    0xFFCC00,
    0x663399,
    0xC0C0C0,
    0xCC99FF,
    0x99CCFF,
    0x99FFFF,
    0xCCFFCC,
    0xFFFFCC,
    0xFFCC99,
    0xFF99CC,
    0xFFFFFF,
};

QIcon swatch(int32_t color)
{
    // The grey frame keeps light colours visible against the popup. A one-pixel outline reaches
    // one pixel past the given size, so 13 covers pixels 0 to 13 of the 14.
    QPixmap pixmap(14, 14);
    pixmap.fill(qColorOf(color));
    QPainter painter(&pixmap);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

} // namespace

void showDropDown(QWidget& anchor, RibbonControl& owner, CommandBar& bar, const QString& styleSheet,
    std::function<void(RibbonControl&)> execute, std::function<const QIcon*(const RibbonControl&)> iconOf)
{
    auto* popup = new QFrame(&anchor, Qt::Popup);
    // Closing also frees the popup with its child widgets and layout, so nothing else has to
    // delete it.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName("RibbonDropDown");
    popup->setFrameShape(QFrame::StyledPanel);
    popup->setStyleSheet(styleSheet);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(2);
    // Becomes null once the popup is gone, which run checks before closing it.
    QPointer<QFrame> guard(popup);
    RibbonControl* opener = &owner;
    // The popup goes before the command runs: a command may open a dialog.
    const auto run = [guard, execute](RibbonControl& control) {
        // Qt defers the deletion that follows close(), so the clicked widget and its handler still
        // exist while execute runs.
        if (guard)
            guard->close();
        execute(control);
    };
    for (const auto& item : bar) {
        RibbonControl* control = item.get();
        // Visible is read once, while the popup is built; a later change does not alter an open
        // popup.
        if (!control->Visible())
            continue;
        if (control->Type() == xtpControlColorSelector) {
            auto* grid = new QWidget(popup);
            grid->setObjectName("ColorSelector");
            auto* cells = new QGridLayout(grid);
            cells->setContentsMargins(0, 0, 0, 0);
            cells->setSpacing(1);
            for (size_t i = 0; i < kGrid.size(); ++i) {
                const int32_t color = kGrid[i];
                auto* cell = new QToolButton(grid);
                cell->setAutoRaise(true);
                cell->setIcon(swatch(color));
                cell->setFixedSize(18, 18);
                cell->setProperty("oleColor", color);
                // rgb() carries the alpha in its top byte. The mask leaves the six colour digits,
                // padded with zeros, so black reads #000000.
                cell->setAccessibleName(
                    QStringLiteral("#%1").arg(qColorOf(color).rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')));
                // Eight cells a row: index 10 goes to row 1, column 2.
                cells->addWidget(cell, static_cast<int>(i / 8), static_cast<int>(i % 8));
                QObject::connect(cell, &QToolButton::clicked, popup, [run, control, opener, color] {
                    // Both colours are set before run, so the command already reads the new one
                    // from either control.
                    control->Color(color);
                    opener->Color(color);
                    run(*control);
                });
            }
            layout->addWidget(grid);
        } else if (control->Type() == xtpControlGallery) {
            // Receives the same run, so that choosing an item closes this popup as well.
            QWidget* gallery = RibbonTabsView::makeGallery(popup, *control, true, run);
            // A width or height of 0 or less falls back to 240 or 160 pixels, each on its own.
            gallery->setFixedSize(control->Width() > 0 ? control->Width() : 240,
                control->Height() > 0 ? control->Height() : 160);
            layout->addWidget(gallery);
        } else {
            auto* button = new QToolButton(popup);
            button->setAutoRaise(true);
            button->setText(QString::fromStdString(control->Caption()));
            button->setProperty(kCommandIdProperty, control->Id());
            // A null icon leaves the button with its caption only.
            if (const QIcon* icon = iconOf(*control))
                button->setIcon(*icon);
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            button->setEnabled(control->Enabled());
            layout->addWidget(button);
            // With popup as the context object, the connection ends when the popup is destroyed.
            QObject::connect(button, &QToolButton::clicked, popup, [run, control] { run(*control); });
        }
    }
    popup->adjustSize();
    // A popup is a window of its own and is placed in screen coordinates, hence the mapping of the
    // anchor's lower left corner.
    popup->move(anchor.mapToGlobal(QPoint(0, anchor.height())));
    popup->show();
}

} // namespace platform::ribbon
