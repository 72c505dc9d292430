#pragma once

#include <string>

#include "platform/widgets/TFileDialog.h"

namespace platform {

// Every modal box the program shows. All are centred on the screen.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Plain message: the application title as caption, no icon, OK.
    virtual void showMessage(const std::string& text) = 0;
    // "Confirm", question icon, Yes and No with Yes the default. True only for Yes.
    virtual bool confirm(const std::string& text) = 0;
    // "Error", error icon, OK.
    virtual void showError(const std::string& text) = 0;
    // The default handler's box for an error that ended a handler: the application title as
    // caption, error icon, OK, the text after DefaultErrorText.
    virtual void showException(const std::string& message) = 0;
    // A file dialog opened with the name and filter last confirmed in it. Confirming stores the
    // chosen name and filter and returns true; a cancel changes neither.
    virtual bool execute(TFileDialog& dialog, FileDialogKind kind) = 0;
};

}  // namespace platform
