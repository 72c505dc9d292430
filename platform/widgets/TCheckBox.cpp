#include "platform/widgets/TCheckBox.h"

namespace platform {

TCheckBox::TCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    // clicked() comes from the mouse and the space bar only, after the state has changed.
    connect(this, &QAbstractButton::clicked, this, &TCheckBox::click);
}

}  // namespace platform
