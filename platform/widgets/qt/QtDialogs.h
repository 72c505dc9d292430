/*
 * Implements the Dialogs hooks with Qt's modal boxes, and offers the filter conversion as a free
 * function that needs no dialog.
 */
#pragma once

#include <QStringList>

#include "platform/widgets/Dialogs.h"

namespace platform {

class QtDialogs final : public Dialogs {
protected:
    std::string applicationTitle() const override;
    TBoxAnswer showBox(const TMessageBox& box) override;
    std::optional<TFileDialogAnswer> showFileDialog(const TFileDialogRequest& request) override;
};

// "Text|*.bin|All files|*.*" as Qt's name filters.
QStringList toQtNameFilters(const std::string& filter);

}  // namespace platform
