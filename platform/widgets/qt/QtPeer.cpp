/*
 * Copies a control's common properties to its Qt widget, one kind of change at a time. A change
 * names only what differs; the new value is read from the control, so repeating a change does no
 * harm. What is particular to a control goes through showContent().
 */
#include "platform/widgets/qt/QtPeer.h"

#include <QString>

#include "platform/widgets/qt/QtColors.h"
#include "platform/widgets/qt/QtFonts.h"

namespace platform::qt {

void QtPeer::changed(Change what) {
    switch (what) {
        case Change::Bounds: {
            const TRect& box = control_.bounds();
            widget_->setGeometry(box.left, box.top, box.width, box.height);
            break;
        }
        case Change::Visible:
            widget_->setVisible(control_.isVisible());
            break;
        case Change::Enabled:
            widget_->setEnabled(control_.isEnabled());
            break;
        case Change::Hint:
            widget_->setToolTip(QString::fromStdString(control_.shownHint()));
            break;
        case Change::Cursor:
            if (control_.cursor() == TCursor::HandPoint) {
                widget_->setCursor(Qt::PointingHandCursor);
            } else {
                widget_->unsetCursor();
            }
            break;
        case Change::Font: {
            widget_->setFont(toQFont(control_.font()));
            const TColor ink = control_.font().color;
            if (ink != clWindowText) {
                // Labels draw their text with WindowText and push buttons with ButtonText, so both
                // roles get the ink. Starting from the widget's own palette keeps its other roles.
                QPalette palette = widget_->palette();
                palette.setColor(QPalette::WindowText, toQColor(ink, palette));
                palette.setColor(QPalette::ButtonText, toQColor(ink, palette));
                widget_->setPalette(palette);
            }
            break;
        }
        case Change::Content:
            showContent();
            break;
    }
}

// Must be called from the derived constructor, as showContent() would not yet reach the override
// from QtPeer's own. Visible is left out of the list: a child widget appears with its parent
// unless it was hidden explicitly, so only a hidden control needs a call.
void QtPeer::showAll() {
    for (Change what : {Change::Bounds, Change::Enabled, Change::Hint, Change::Cursor, Change::Font,
                        Change::Content}) {
        changed(what);
    }
    if (!control_.isVisible()) {
        widget_->hide();
    }
}

// The cast is unchecked: the control's peer must be a QtPeer.
QWidget* widgetOf(const TControl& control) {
    return static_cast<QtPeer&>(control.peer()).widget();
}

}  // namespace platform::qt
