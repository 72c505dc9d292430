#include "app/Shortcuts.h"

#include <QShortcut>

#include "app/Unit1.h"

namespace app {

namespace {

template <typename Action>
void bind(TForm1& form, const QKeySequence& key, Action action) {
    auto* shortcut = new QShortcut(key, &form);
    QObject::connect(shortcut, &QShortcut::activated, &form, action);
}

void bindButton(TForm1& form, const QKeySequence& key, platform::TSpeedButton* button) {
    bind(form, key, [button] { button->click(); });
    button->setToolTip(key.toString(QKeySequence::NativeText));
}

}  // namespace

void SetUpShortcuts(TForm1& form) {
    bind(form, QKeySequence(Qt::Key_F5), [&form] { emit form.Image1->clicked(); });
    bindButton(form, QKeySequence(Qt::CTRL | Qt::Key_O), form.SpeedButton7);
    bindButton(form, QKeySequence(Qt::CTRL | Qt::Key_S), form.SpeedButton4);
    bindButton(form, QKeySequence(Qt::CTRL | Qt::Key_R), form.SpeedButton2);
    bindButton(form, QKeySequence(Qt::CTRL | Qt::Key_W), form.SpeedButton8);
    bind(form, QKeySequence(Qt::CTRL | Qt::Key_L), [&form] { form.SpeedButton9->click(); });
    const QKeySequence stop(Qt::Key_Escape);
    bind(form, stop, [&form] {
        form.SpeedButton6->click();
        form.SpeedButton12->click();
    });
    form.SpeedButton6->setToolTip(stop.toString(QKeySequence::NativeText));
    form.SpeedButton12->setToolTip(stop.toString(QKeySequence::NativeText));
}

}  // namespace app
