#include "platform/widgets/win32/Win32Canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/os/WideText.h"
#include "platform/widgets/win32/NativeColors.h"

namespace platform::win32 {

namespace {

// Premultiplied 0xAARRGGBB pixels, rows top to bottom, blended onto `to`.
void blend(HDC dc, const RECT& to, int width, int height, const std::uint32_t* pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top to bottom, as in `pixels`.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP section = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section == nullptr) {
        return;
    }
    // Rows of 32-bit pixels have no padding, so the picture can be copied in one piece.
    std::copy(pixels, pixels + std::size_t(width) * std::size_t(height),
              static_cast<std::uint32_t*>(bits));
    const HDC source = ::CreateCompatibleDC(dc);
    const HGDIOBJ old = ::SelectObject(source, section);
    // The constant alpha of 255 leaves the blending to each pixel's own alpha.
    const BLENDFUNCTION over{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // gdi32's own, which msimg32 only forwards to: one library fewer to load at start.
    ::GdiAlphaBlend(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, source, 0, 0,
                    width, height, over);
    ::SelectObject(source, old);
    ::DeleteDC(source);
    ::DeleteObject(section);
}

// AC_SRC_ALPHA expects colours already multiplied by their alpha. The 127 rounds to nearest:
// 0x80FF0000 has alpha 128, and its red becomes (255 * 128 + 127) / 255 = 128, giving 0x80800000.
std::uint32_t premultiplied(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    const auto channel = [a](std::uint32_t value) { return (value * a + 127) / 255; };
    return (a << 24) | (channel((argb >> 16) & 0xFF) << 16) | (channel((argb >> 8) & 0xFF) << 8) |
           channel(argb & 0xFF);
}

// A colour at a coverage of `covered` sixteenths, premultiplied.
std::uint32_t covering(COLORREF color, int covered) {
    const auto channel = [covered](int value) { return std::uint32_t(value * covered / 16); };
    return (std::uint32_t(covered * 255 / 16) << 24) | (channel(GetRValue(color)) << 16) |
           (channel(GetGValue(color)) << 8) | channel(GetBValue(color));
}

}  // namespace

Win32Canvas::Win32Canvas(HDC dc, GdiFonts& fonts, const TRect& area)
    : dc_(dc), fonts_(fonts), area_(area), saved_(::SaveDC(dc)) {
    ::SetBkMode(dc_, TRANSPARENT);
    clearClip();
}

Win32Canvas::~Win32Canvas() {
    ::RestoreDC(dc_, saved_);
}

// The origin is added before scaling, so that boxes in different areas round alike. At 120 dpi an
// area at 1 with a box at 1 gives px(2) = 3, where px(1) + px(1) would be 2.
RECT Win32Canvas::device(const TRect& box) const {
    const Scale& scale = fonts_.scale();
    const int left = area_.left + box.left;
    const int top = area_.top + box.top;
    return {scale.px(left), scale.px(top), scale.px(left + box.width), scale.px(top + box.height)};
}

void Win32Canvas::fillRect(const TRect& box, TColor color) {
    const RECT target = device(box);
    ::SetDCBrushColor(dc_, NativeColor(color));
    ::FillRect(dc_, &target, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
}

void Win32Canvas::line(TPoint from, TPoint to, TColor color) {
    // Both ends are drawn, as a one pixel wide rectangle when the line runs straight.
    if (from.y == to.y || from.x == to.x) {
        const int left = std::min(from.x, to.x);
        const int top = std::min(from.y, to.y);
        // The added 1 includes both ends, in either direction: (5,2) to (1,2) fills x 1 to 5, five
        // pixels wide and one high.
        fillRect({left, top, std::abs(to.x - from.x) + 1, std::abs(to.y - from.y) + 1}, color);
        return;
    }
    const Scale& scale = fonts_.scale();
    const HPEN pen = ::CreatePen(PS_SOLID, scale.px(1), NativeColor(color));
    const HGDIOBJ old = ::SelectObject(dc_, pen);
    // Slanted lines go through GDI, whose LineTo leaves out the end point; SetPixel adds it.
    const auto x = [&](int at) { return scale.px(area_.left + at); };
    const auto y = [&](int at) { return scale.px(area_.top + at); };
    ::MoveToEx(dc_, x(from.x), y(from.y), nullptr);
    ::LineTo(dc_, x(to.x), y(to.y));
    ::SetPixel(dc_, x(to.x), y(to.y), NativeColor(color));
    ::SelectObject(dc_, old);
    ::DeleteObject(pen);
}

void Win32Canvas::rectangle(const TRect& box, TColor pen, TColor brush) {
    fillRect(box, pen);
    // A box of 2 or less in either direction has no interior and stays all pen colour.
    if (box.width > 2 && box.height > 2) {
        fillRect(box.inset(1, 1, 1, 1), brush);
    }
}

void Win32Canvas::ellipse(const TRect& box, TColor pen, TColor brush) {
    // GDI's ellipses are jagged: each pixel takes the share of 4 x 4 samples that fall on the
    // outline or on the fill.
    const RECT target = device(box);
    const int width = target.right - target.left;
    const int height = target.bottom - target.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    const double outerX = width / 2.0;
    const double outerY = height / 2.0;
    const double stroke = fonts_.scale().px(1);
    // When the stroke uses up the radius this becomes 0, `inside` rejects every sample, and the
    // ellipse is all outline.
    const double innerX = std::max(0.0, outerX - stroke);
    const double innerY = std::max(0.0, outerY - stroke);
    const auto inside = [](double dx, double dy, double rx, double ry) {
        return rx > 0 && ry > 0 && (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1.0;
    };
    const COLORREF penColor = NativeColor(pen);
    const COLORREF brushColor = NativeColor(brush);
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            int outline = 0;
            int fill = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at the centres of quarter pixels: the first one of a 10 pixel
                    // wide ellipse lies at 0.125 - 5 = -4.875 from the middle.
                    const double dx = px + (sx + 0.5) / 4 - outerX;
                    const double dy = py + (sy + 0.5) / 4 - outerY;
                    // The inner ellipse is tested first, as its samples lie in the outer one too.
                    if (inside(dx, dy, innerX, innerY)) {
                        ++fill;
                    } else if (inside(dx, dy, outerX, outerY)) {
                        ++outline;
                    }
                }
            }
            const std::uint32_t a = covering(penColor, outline);
            const std::uint32_t b = covering(brushColor, fill);
            // A plain sum works because both counts together never pass 16, so no byte overflows
            // into the next: 8 and 8 samples give alpha 127 + 127 = 254.
            pixels[std::size_t(py) * std::size_t(width) + std::size_t(px)] = a + b;
        }
    }
    blend(dc_, target, width, height, pixels.data());
}

void Win32Canvas::text(const TRect& box, const std::string& text, const TFont& font, TColor color,
                       TextAlign align) {
    RECT target = device(box);
    // Ampersands are drawn as they are, and text may run past its box up to the clip region.
    UINT format = DT_NOPREFIX | DT_NOCLIP;
    switch (align) {
        case TextAlign::LeftTop:
            format |= DT_LEFT | DT_TOP;
            break;
        case TextAlign::LeftCentre:
            // Vertical centring works only with DT_SINGLELINE; the LeftTop case leaves it out and
            // so keeps line breaks.
            format |= DT_LEFT | DT_VCENTER | DT_SINGLELINE;
            break;
        case TextAlign::Centre:
            format |= DT_CENTER | DT_VCENTER | DT_SINGLELINE;
            break;
    }
    const HGDIOBJ old = ::SelectObject(dc_, fonts_.get(font));
    ::SetTextColor(dc_, NativeColor(color));
    const std::wstring wide = Widen(text);
    ::DrawTextW(dc_, wide.c_str(), int(wide.size()), &target, format);
    ::SelectObject(dc_, old);
}

void Win32Canvas::drawBitmap(TPoint at, const TBitmap& bitmap) {
    if (bitmap.empty()) {
        return;
    }
    std::vector<std::uint32_t> pixels(bitmap.pixels.size());
    std::transform(bitmap.pixels.begin(), bitmap.pixels.end(), pixels.begin(), premultiplied);
    // The target takes the logical size and the source the pixel size, so the blend stretches one
    // to the other.
    const RECT target = device({at.x, at.y, bitmap.logicalWidth(), bitmap.logicalHeight()});
    blend(dc_, target, bitmap.width, bitmap.height, pixels.data());
}

void Win32Canvas::clipTo(const RECT& box) {
    // SelectClipRgn works on a copy and in device pixels, so the region can be deleted right
    // after.
    const HRGN region = ::CreateRectRgnIndirect(&box);
    ::SelectClipRgn(dc_, region);
    ::DeleteObject(region);
}

void Win32Canvas::setClip(const TRect& box) {
    const RECT whole = device({0, 0, area_.width, area_.height});
    const RECT part = device(box);
    // Each clip replaces the last but never reaches beyond the canvas's area; a box wholly outside
    // leaves this empty and nothing is drawn.
    RECT both{};
    ::IntersectRect(&both, &whole, &part);
    clipTo(both);
}

void Win32Canvas::clearClip() {
    clipTo(device({0, 0, area_.width, area_.height}));
}

void Win32Canvas::focusRect(const TRect& box) {
    const RECT target = device(box);
    ::DrawFocusRect(dc_, &target);
}

int Win32Canvas::textWidth(const TFont& font, const std::string& text) const {
    // Measured with the same DC and fonts that draw the text.
    return TextWidth(dc_, fonts_, font, text);
}

int Win32Canvas::textHeight(const TFont& font) const {
    return TextHeight(dc_, fonts_, font);
}

std::string Win32Canvas::elide(const TFont& font, const std::string& text, int width,
                               TextElide where) const {
    return Elide(dc_, fonts_, font, text, width, where);
}

}  // namespace platform::win32
