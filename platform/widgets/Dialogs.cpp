#include "platform/widgets/Dialogs.h"

#include "core/Errors.h"

namespace platform {

void Dialogs::showMessage(const std::string& text) {
    showBox({TBoxKind::Message, applicationTitle(), text, TBoxIcon::None, TBoxButtons::Ok,
             TBoxAnswer::Ok});
}

bool Dialogs::confirm(const std::string& text) {
    return showBox({TBoxKind::Confirm, "Confirm", text, TBoxIcon::Question, TBoxButtons::YesNo,
                    TBoxAnswer::Yes}) == TBoxAnswer::Yes;
}

void Dialogs::showError(const std::string& text) {
    showBox({TBoxKind::Error, "Error", text, TBoxIcon::Error, TBoxButtons::Ok, TBoxAnswer::Ok});
}

void Dialogs::showException(const std::string& message) {
    showBox({TBoxKind::Exception, applicationTitle(), core::DefaultErrorText(message),
             TBoxIcon::Error, TBoxButtons::Ok, TBoxAnswer::Ok});
}

bool Dialogs::execute(TFileDialog& dialog, FileDialogKind kind) {
    // No overwrite prompt and no must-exist check: opening a missing file reports the error.
    const std::optional<TFileDialogAnswer> answer =
        showFileDialog({kind, dialog.filter, dialog.filterIndex, dialog.fileName,
                        DefaultSuffix(dialog.defaultExt), false, false});
    if (!answer) {
        return false;
    }
    dialog.fileName = answer->fileName;
    dialog.filterIndex = answer->filterIndex;
    return true;
}

}  // namespace platform
