#pragma once

#include <QComboBox>

#include "platform/widgets/TComboBox.h"
#include "platform/widgets/qt/QtPeer.h"

namespace platform::qt {

// An editable QComboBox that reports typing and choices from its list to its combo box, and
// never completes nor adds typed text.
class QtComboBoxPeer final : public QtPeer {
public:
    QtComboBoxPeer(TComboBox& comboBox, QWidget* parent);

protected:
    void showContent() override;

private:
    TComboBox& comboBox_;
    bool finishing_ = false;
};

}  // namespace platform::qt
