#pragma once

#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/win32/NativePeer.h"

namespace platform::win32 {

// The button control toggles itself on the operator's click or space bar and says so; the
// program's own check marks are set without a word.
class CheckBoxPeer final : public NativePeer {
public:
    CheckBoxPeer(TCheckBox& checkBox, HWND form, const Scale& scale);
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    void showContent() override;

private:
    TCheckBox& checkBox_;
};

}  // namespace platform::win32
