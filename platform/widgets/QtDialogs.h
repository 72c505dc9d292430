#pragma once

#include <QStringList>

#include "platform/widgets/Dialogs.h"

namespace platform {

class QtDialogs final : public Dialogs {
public:
    void showMessage(const QString& text) override;
    bool confirm(const QString& text) override;
    void showError(const QString& text) override;
    void showException(const QString& message) override;
    bool execute(TFileDialog& dialog, FileDialogKind kind) override;
};

// "Text|*.bin|All files|*.*" as Qt's name filters; "*.*" means every file, also one without a dot.
QStringList toQtNameFilters(const QString& filter);
// The suffix added to a typed name without one: "*.bin" gives "bin".
QString toQtDefaultSuffix(const QString& defaultExt);

}  // namespace platform
