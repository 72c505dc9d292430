#pragma once

#include <windows.h>

#include "platform/widgets/TCanvas.h"
#include "platform/widgets/win32/GdiText.h"

namespace platform::win32 {

// Draws one control on a device context: `area` is where the control lies on it, in window
// pixels; everything it draws is scaled to device pixels and stays inside the area.
class Win32Canvas final : public TCanvas {
public:
    Win32Canvas(HDC dc, GdiFonts& fonts, const TRect& area);
    Win32Canvas(const Win32Canvas&) = delete;
    Win32Canvas& operator=(const Win32Canvas&) = delete;
    ~Win32Canvas() override;

    void fillRect(const TRect& box, TColor color) override;
    void line(TPoint from, TPoint to, TColor color) override;
    void rectangle(const TRect& box, TColor pen, TColor brush) override;
    void ellipse(const TRect& box, TColor pen, TColor brush) override;
    void text(const TRect& box, const std::string& text, const TFont& font, TColor color,
              TextAlign align) override;
    void drawBitmap(TPoint at, const TBitmap& bitmap) override;
    void setClip(const TRect& box) override;
    void clearClip() override;
    void focusRect(const TRect& box) override;

    int textWidth(const TFont& font, const std::string& text) const override;
    int textHeight(const TFont& font) const override;
    std::string elide(const TFont& font, const std::string& text, int width,
                      TextElide where) const override;

private:
    RECT device(const TRect& box) const;
    void clipTo(const RECT& box);

    HDC dc_;
    GdiFonts& fonts_;
    TRect area_;
    int saved_;
};

}  // namespace platform::win32
