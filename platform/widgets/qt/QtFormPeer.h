#pragma once

#include <QShortcut>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/widgets/ControlPeer.h"
#include "platform/widgets/TForm.h"

namespace platform::qt {

// The top-level window a form's controls are shown in. Activation, the close request and the
// form's keys go to the form.
class FormWindow final : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(TForm& form);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TForm& form_;
};

class QtFormPeer final : public FormPeer {
public:
    explicit QtFormPeer(TForm& form);
    ~QtFormPeer() override;

    FormWindow* window() const { return window_; }

    void changed(FormChange what) override;
    void show() override { window_->show(); }
    bool visible() const override { return window_->isVisible(); }
    bool close() override { return window_->close(); }
    void repaintNow() override { window_->repaint(); }
    // Qt puts the focus back, and gives the pressed control the mouse, itself.
    void restoreFocus() override {}
    void captureMouse(bool) override {}

private:
    TForm& form_;
    FormWindow* window_;
    std::vector<std::unique_ptr<QShortcut>> shortcuts_;
};

QKeySequence toQKeySequence(TShortCut shortcut);

}  // namespace platform::qt
