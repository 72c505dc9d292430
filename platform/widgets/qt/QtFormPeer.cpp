/*
 * Ties a form to a top-level Qt window in both directions. Changes to the form arrive in
 * changed(), which reads the new values back from the form and applies them to the window, while
 * activation, closing and shortcuts travel from Qt to the form's User methods. The peer owns the
 * window and the shortcuts, and both keep a reference to the form.
 */
#include "platform/widgets/qt/QtFormPeer.h"

#include <QCloseEvent>
#include <QString>

#include "platform/widgets/TControl.h"
#include "platform/widgets/qt/QtFonts.h"
#include "platform/widgets/qt/QtKeys.h"
#include "platform/widgets/qt/QtPeer.h"

namespace platform::qt {

FormWindow::FormWindow(TForm& form) : form_(form) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
}

bool FormWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        form_.UserActivate(isMinimized());
    }
    return QWidget::event(event);
}

void FormWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without a window manager (a bare X server, a kiosk) nothing ever activates the window:
    // being shown, also as it is restored from an icon, is its activation once the event loop
    // takes over.
    QMetaObject::invokeMethod(
        this, [this, minimised = isMinimized()] { form_.UserActivate(minimised); },
        Qt::QueuedConnection);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // An event that isn't accepted leaves the window open, so the form's answer decides.
    event->setAccepted(form_.UserClose());
}

QtFormPeer::QtFormPeer(TForm& form) : form_(form), window_(new FormWindow(form)) {}

QtFormPeer::~QtFormPeer() {
    // The shortcuts are also Qt children of the window, which would delete them itself. They must
    // go first, or each would be deleted twice.
    shortcuts_.clear();
    delete window_;
}

void QtFormPeer::changed(FormChange what) {
    switch (what) {
        case FormChange::Caption:
            window_->setWindowTitle(QString::fromStdString(form_.caption()));
            break;
        case FormChange::Bounds:
            // The size is that of the client area, without the frame, and being fixed it can't be
            // changed by dragging the border; the position is that of the frame.
            window_->setFixedSize(form_.clientWidth(), form_.clientHeight());
            window_->move(form_.left(), form_.top());
            break;
        case FormChange::Font:
            window_->setFont(toQFont(form_.font()));
            break;
        case FormChange::Shortcuts:
            // The whole set is rebuilt, so shortcuts the form no longer lists stop firing.
            shortcuts_.clear();
            for (const TShortCut key : form_.shortCuts()) {
                auto shortcut = std::make_unique<QShortcut>(toQKeySequence(key), window_);
                QObject::connect(shortcut.get(), &QShortcut::activated,
                                 [this, key] { form_.UserShortCut(key); });
                shortcuts_.push_back(std::move(shortcut));
            }
            break;
        case FormChange::TabOrder: {
            const std::vector<TControl*>& order = form_.tabOrder();
            // Qt links the order pair by pair: a, b, c gives (a, b) and then (b, c). Writing i + 1
            // on the left keeps an empty list from wrapping size() - 1 round.
            for (std::size_t i = 0; i + 1 < order.size(); ++i) {
                QWidget::setTabOrder(widgetOf(*order[i]), widgetOf(*order[i + 1]));
            }
            break;
        }
    }
}

QKeySequence toQKeySequence(TShortCut shortcut) {
    int modifiers = 0;
    if (shortcut.shift.ctrl) {
        modifiers |= Qt::CTRL;
    }
    if (shortcut.shift.shift) {
        modifiers |= Qt::SHIFT;
    }
    // Qt packs a key and its modifiers into one integer, so the modifier bits are simply combined
    // with the key's code.
    return QKeySequence(int(toQtKey(shortcut.key)) | modifiers);
}

}  // namespace platform::qt
