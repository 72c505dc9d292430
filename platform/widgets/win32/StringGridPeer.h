#pragma once

#include "platform/widgets/TStringGrid.h"
#include "platform/widgets/win32/GdiText.h"
#include "platform/widgets/win32/NativePeer.h"

namespace platform::win32 {

// A window of our own that paints a grid's cells beside a scroll bar for its rows and reports
// the mouse, keys and wheel to it by cell.
class StringGridPeer final : public NativePeer {
public:
    StringGridPeer(TStringGrid& grid, HWND form, const Scale& scale);
    ~StringGridPeer() override;

protected:
    void showContent() override;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    TPoint cellAt(LPARAM lParam) const;
    void scroll(WORD code);

    TStringGrid& grid_;
    GdiFonts fonts_;
};

}  // namespace platform::win32
