#pragma once

#include "platform/widgets/Dialogs.h"

namespace platform {

class QtDialogs final : public Dialogs {
public:
    void showMessage(const QString& text) override;
    bool confirm(const QString& text) override;
    void showError(const QString& text) override;
    void showException(const QString& message) override;
};

}  // namespace platform
