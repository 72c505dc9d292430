#pragma once

#include <optional>
#include <string>

#include "platform/widgets/TFileDialog.h"

namespace platform {

enum class TBoxIcon { None, Question, Error };
enum class TBoxButtons { Ok, YesNo };
enum class TBoxAnswer { Ok, Yes, No };

// Which of the program's boxes a box is.
enum class TBoxKind { Message, Confirm, Error, Exception };

// A modal box as a toolkit shows it, centred on the screen.
struct TMessageBox {
    TBoxKind kind;
    std::string caption;
    std::string text;
    TBoxIcon icon;
    TBoxButtons buttons;
    TBoxAnswer defaultButton;
    bool operator==(const TMessageBox&) const = default;
};

// A file dialog as a toolkit shows it.
struct TFileDialogRequest {
    FileDialogKind kind;
    std::string filter;
    int filterIndex;
    std::string fileName;
    // Added to a name typed without one; empty for none.
    std::string defaultSuffix;
    bool promptOverwrite;
    bool mustExist;
    bool operator==(const TFileDialogRequest&) const = default;
};

struct TFileDialogAnswer {
    std::string fileName;
    int filterIndex;
};

// Every modal box the program shows. The boxes' captions, icons, buttons and the file dialogs'
// checks are decided here; a toolkit shows what it is handed.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Plain message: the application title as caption, no icon, OK.
    void showMessage(const std::string& text);
    // "Confirm", question icon, Yes and No with Yes the default. True only for Yes.
    bool confirm(const std::string& text);
    // "Error", error icon, OK.
    void showError(const std::string& text);
    // The default handler's box for an error that ended a handler: the application title as
    // caption, error icon, OK, the text after DefaultErrorText.
    void showException(const std::string& message);
    // A file dialog opened with the name and filter last confirmed in it. Confirming stores the
    // chosen name and filter and returns true; a cancel changes neither.
    bool execute(TFileDialog& dialog, FileDialogKind kind);

protected:
    virtual std::string applicationTitle() const = 0;
    virtual TBoxAnswer showBox(const TMessageBox& box) = 0;
    // Nothing when the operator cancels.
    virtual std::optional<TFileDialogAnswer> showFileDialog(const TFileDialogRequest& request) = 0;
};

}  // namespace platform
