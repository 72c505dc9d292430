#pragma once

#include "platform/widgets/TEdit.h"
#include "platform/widgets/win32/NativePeer.h"

namespace platform::win32 {

// A one-line edit control that hands each character to its edit box before it takes it, Enter
// included: it asks the dialog navigation for Enter instead of letting it go to the form.
class EditPeer final : public NativePeer {
public:
    EditPeer(TEdit& edit, HWND form, const Scale& scale);
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    void showContent() override;
    LRESULT windowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    TEdit& edit_;
    // Set while the program writes the text, whose change the edit box has already.
    bool showing_ = false;
};

}  // namespace platform::win32
