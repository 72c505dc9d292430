#pragma once

#include <string>

#include "platform/widgets/Dialogs.h"

namespace platform::win32 {

// The program's boxes as Windows message boxes, centred on the primary screen's work area, and
// its file dialogs as the system's. Each is modal to every window of the calling thread.
class Win32Dialogs final : public Dialogs {
public:
    // `applicationTitle`: the caption of the plain messages and of the default error box.
    explicit Win32Dialogs(std::string applicationTitle) : title_(std::move(applicationTitle)) {}

protected:
    std::string applicationTitle() const override { return title_; }
    TBoxAnswer showBox(const TMessageBox& box) override;
    std::optional<TFileDialogAnswer> showFileDialog(const TFileDialogRequest& request) override;

private:
    std::string title_;
};

// "Text|*.bin|All files|*.*" as the file dialogs take it: each part ended by a NUL, and a
// second NUL after the last.
std::wstring WindowsFileFilter(const std::string& filter);

}  // namespace platform::win32
