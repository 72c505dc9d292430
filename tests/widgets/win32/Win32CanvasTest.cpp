/*
 * Draws through Win32Canvas into an in-memory bitmap and compares the pixels read back, so no
 * window is needed. Each drawing test makes a Surface, then GdiFonts at a chosen DPI, then a
 * canvas in an inner block that ends before the first read. Positions given to the canvas count
 * from the control's corner in logical units, while those read from the Surface are device pixels
 * from its own corner. The text test needs no Surface: it measures and shortens through
 * GdiTextMetrics alone.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/widgets/win32/GdiText.h"
#include "platform/widgets/win32/Win32Canvas.h"

namespace {

using platform::TBitmap;
using platform::win32::GdiFonts;
using platform::win32::Scale;
using platform::win32::Win32Canvas;

// A white 32 x 32 device surface to draw on and read back.
struct Surface {
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP pixels;
    // The bitmap the new DC came with. It goes back in before the cleanup, since GDI does not
    // delete a bitmap that is still selected into a DC.
    HGDIOBJ old;

    Surface() {
        BITMAPINFO info{};
        // The negative height stores the rows top down. With 32 bits per pixel, colours read back
        // without palette rounding.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        pixels = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = ::SelectObject(dc, pixels);
        const RECT all{0, 0, 32, 32};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    }
    ~Surface() {
        ::SelectObject(dc, old);
        ::DeleteObject(pixels);
        ::DeleteDC(dc);
    }
    // Keep x and y within 0 to 31: outside the bitmap GetPixel gives CLR_INVALID, which this mask
    // turns into white.
    COLORREF at(int x, int y) const { return ::GetPixel(dc, x, y) & 0xFFFFFF; }
};

// Width and height count the picture's own pixels, not logical units. The colour is 0xAARRGGBB,
// the reverse byte order of a COLORREF: 0xFF0000FF is opaque blue.
TBitmap filled(int width, int height, double ratio, std::uint32_t argb) {
    return TBitmap{width, height, ratio,
                   std::vector<std::uint32_t>(std::size_t(width * height), argb)};
}

TEST(Win32Canvas, BitmapsAreStraightAlphaAndLayOutAtTheirLogicalSize) {
    struct Case {
        const char* what;
        int dpi;
        TBitmap bitmap;
        // Side in device pixels: picture pixels / ratio * dpi / 96. For 8 pixels at ratio 2 and
        // 192 dpi that is 8 / 2 * 2 = 8.
        int expectedDeviceSize;
        COLORREF inside;
    };
    const Case cases[] = {
        {"opaque 1x at 96 dpi", 96, filled(4, 4, 1.0, 0xFF0000FF), 4, RGB(0, 0, 0xFF)},
        // Straight alpha: half the grey, half the white below.
        {"half transparent grey over white", 96, filled(4, 4, 1.0, 0x80808080), 4,
         RGB(0xBF, 0xBF, 0xBF)},
        {"fully transparent", 96, filled(4, 4, 1.0, 0x0000FF00), 4, RGB(0xFF, 0xFF, 0xFF)},
        {"2x picture at 96 dpi", 96, filled(8, 8, 2.0, 0xFF00FF00), 4, RGB(0, 0xFF, 0)},
        {"2x picture at 192 dpi", 192, filled(8, 8, 2.0, 0xFF00FF00), 8, RGB(0, 0xFF, 0)},
        {"1x picture at 192 dpi", 192, filled(4, 4, 1.0, 0xFF00FF00), 8, RGB(0, 0xFF, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface surface;
        GdiFonts fonts{Scale{c.dpi}};
        {
            // The control lies at 1,1 of the window.
            Win32Canvas canvas(surface.dc, fonts, {1, 1, 16, 16});
            canvas.drawBitmap({0, 0}, c.bitmap);
        }
        // At 192 dpi the control's corner is at device pixel 2, so a picture 8 wide covers 2 to 9.
        const int origin = Scale{c.dpi}.px(1);
        const int last = origin + c.expectedDeviceSize - 1;
        for (const COLORREF got : {surface.at(origin, origin), surface.at(last, last)}) {
            // One step of tolerance for the rounding in the blend: 0x80 at alpha 0x80 over white
            // comes to about 191.25.
            EXPECT_NEAR(GetRValue(got), GetRValue(c.inside), 1);
            EXPECT_NEAR(GetGValue(got), GetGValue(c.inside), 1);
            EXPECT_NEAR(GetBValue(got), GetBValue(c.inside), 1);
        }
        EXPECT_EQ(surface.at(last + 1, last + 1), RGB(0xFF, 0xFF, 0xFF));
        EXPECT_EQ(surface.at(origin - 1, origin - 1), RGB(0xFF, 0xFF, 0xFF));
    }
}

TEST(Win32Canvas, DrawingStaysInsideTheControlAndItsClip) {
    Surface surface;
    GdiFonts fonts{Scale{96}};
    {
        Win32Canvas canvas(surface.dc, fonts, {4, 4, 10, 10});
        // Reaches past the control on every side; only device pixels 4 to 13 may turn black.
        canvas.fillRect({-4, -4, 30, 30}, platform::clBlack);
        // Counted from the control, so device pixels 6 to 8 turn red and 9,9 stays black.
        canvas.setClip({2, 2, 3, 3});
        canvas.fillRect({0, 0, 10, 10}, platform::clRed);
        // Without this the line below, at row 9 of the control, would fall outside the clip and
        // not show.
        canvas.clearClip();
        canvas.line({0, 9}, {9, 9}, platform::clBlue);
    }
    EXPECT_EQ(surface.at(3, 3), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(surface.at(4, 4), RGB(0, 0, 0));
    EXPECT_EQ(surface.at(13, 12), RGB(0, 0, 0));
    EXPECT_EQ(surface.at(14, 14), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(surface.at(6, 6), RGB(0xFF, 0, 0));
    EXPECT_EQ(surface.at(8, 8), RGB(0xFF, 0, 0));
    EXPECT_EQ(surface.at(9, 9), RGB(0, 0, 0));
    // Both ends of a line are drawn.
    EXPECT_EQ(surface.at(4, 13), RGB(0, 0, 0xFF));
    EXPECT_EQ(surface.at(13, 13), RGB(0, 0, 0xFF));
}

TEST(Win32Canvas, AFocusFrameInvertsThePixelsOfTheOutlineWhoseXPlusYIsOdd) {
    const struct {
        int dpi;
        COLORREF below;
    } cases[] = {
        {96, RGB(0xFF, 0xFF, 0xFF)},
        {96, RGB(0x40, 0x40, 0x80)},
        {192, RGB(0x40, 0x40, 0x80)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi over " << std::hex << c.below);
        Surface surface;
        const Scale scale{c.dpi};
        GdiFonts fonts{scale};
        {
            // The corner 1,2 has an odd sum, so at 96 dpi a pattern counted from the control
            // instead of the surface would come out swapped.
            Win32Canvas canvas(surface.dc, fonts, {1, 2, 12, 8});
            canvas.fillRect({0, 0, 12, 8}, platform::TColor(c.below));
            canvas.focusRect({1, 1, 9, 5});
        }
        const RECT frame{scale.px(2), scale.px(3), scale.px(11), scale.px(8)};
        const COLORREF inverted = c.below ^ 0xFFFFFF;
        int wrong = 0;
        for (int y = frame.top; y < frame.bottom; ++y) {
            for (int x = frame.left; x < frame.right; ++x) {
                const bool outline = x == frame.left || x == frame.right - 1 || y == frame.top ||
                                     y == frame.bottom - 1;
                // At 96 dpi the frame starts at 2,3: the sum 5 is odd, so that corner is inverted,
                // while 3,3 beside it keeps its colour.
                const COLORREF expected = outline && (x + y) % 2 != 0 ? inverted : c.below;
                wrong += surface.at(x, y) == expected ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Win32Canvas, ElidedTextFitsAndTextThatFitsStaysWhole) {
    GdiFonts fonts{Scale{96}};
    platform::win32::GdiTextMetrics metrics{fonts};
    const platform::TFont font;
    const std::string text = "COM7 is claimed as the program's COM1";
    const int width = metrics.textWidth(font, text);
    ASSERT_GT(width, 40);
    // A width that fits exactly is the boundary: the text must come back unchanged.
    EXPECT_EQ(metrics.elide(font, text, width, platform::TextElide::Right), text);
    for (const auto where : {platform::TextElide::Right, platform::TextElide::Middle}) {
        const std::string shortened = metrics.elide(font, text, width / 2, where);
        EXPECT_LE(metrics.textWidth(font, shortened), width / 2);
        EXPECT_NE(shortened.find("\xE2\x80\xA6"), std::string::npos);
        EXPECT_EQ(shortened.substr(0, 3), "COM");
    }
}

}  // namespace
