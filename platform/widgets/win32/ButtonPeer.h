/*
 * Declares the peer of a push button, which holds its control by reference, so the control has to
 * outlive it.
 */
#pragma once

#include "platform/widgets/TButton.h"
#include "platform/widgets/win32/NativePeer.h"

namespace platform::win32 {

class ButtonPeer final : public NativePeer {
public:
    ButtonPeer(TButton& button, HWND form, const Scale& scale);
    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    void showContent() override;

private:
    TButton& button_;
};

}  // namespace platform::win32
