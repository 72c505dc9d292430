#pragma once

#include <QWidget>

#include "platform/widgets/ControlPeer.h"
#include "platform/widgets/TControl.h"

namespace platform::qt {

// A control's Qt widget: the peer owns it and keeps it in step with the control.
class QtPeer : public ControlPeer {
public:
    QtPeer(TControl& control, QWidget* widget) : control_(control), widget_(widget) {}
    ~QtPeer() override { delete widget_; }

    QWidget* widget() const { return widget_; }

    void changed(Change what) override;
    void repaintNow() override { widget_->repaint(); }
    bool focused() const override { return widget_->hasFocus(); }
    void setFocus() override { widget_->setFocus(Qt::OtherFocusReason); }

protected:
    // The control's own properties beyond those every control has.
    virtual void showContent() {}
    // Every property at once, for a peer just made.
    void showAll();

    TControl& control_;

private:
    QWidget* widget_;
};

// The widget that shows a control on Qt.
QWidget* widgetOf(const TControl& control);

}  // namespace platform::qt
