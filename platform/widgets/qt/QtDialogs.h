/*
 * Declares the dialogs shown on screen through Qt, and the filter translation their file dialog
 * relies on.
 */
#pragma once

#include <QStringList>

#include "platform/widgets/Dialogs.h"

namespace platform {

class QtDialogs final : public Dialogs {
public:
    void showMessage(const std::string& text) override;
    bool confirm(const std::string& text) override;
    void showError(const std::string& text) override;
    void showException(const std::string& message) override;
    // False means cancelled, with the dialog's name and filter index left untouched.
    bool execute(TFileDialog& dialog, FileDialogKind kind) override;
};

// "Text|*.bin|All files|*.*" as Qt's name filters.
QStringList toQtNameFilters(const std::string& filter);

}  // namespace platform
