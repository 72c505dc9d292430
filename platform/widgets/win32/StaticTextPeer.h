/*
 * Declares the peer that mirrors a text control's caption; it borrows the control, which must
 * outlive it.
 */
#pragma once

#include "platform/widgets/TStaticText.h"
#include "platform/widgets/win32/NativePeer.h"

namespace platform::win32 {

class StaticTextPeer final : public NativePeer {
public:
    StaticTextPeer(TStaticText& text, HWND form, const Scale& scale);

protected:
    void showContent() override;

private:
    TStaticText& text_;
};

}  // namespace platform::win32
