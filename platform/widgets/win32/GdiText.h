#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/widgets/TCanvas.h"
#include "platform/widgets/TFont.h"
#include "platform/widgets/win32/Scale.h"

namespace platform::win32 {

// The GDI fonts of the controls' fonts at one scale, made once each and kept until it goes.
class GdiFonts {
public:
    explicit GdiFonts(const Scale& scale) : scale_(scale) {}
    GdiFonts(const GdiFonts&) = delete;
    GdiFonts& operator=(const GdiFonts&) = delete;
    ~GdiFonts();

    HFONT get(const TFont& font);
    const Scale& scale() const { return scale_; }

private:
    Scale scale_;
    std::vector<std::pair<TFont, HFONT>> fonts_;
};

// Text measured on a device context in window pixels.
int TextWidth(HDC dc, GdiFonts& fonts, const TFont& font, const std::string& text);
int TextHeight(HDC dc, GdiFonts& fonts, const TFont& font);
std::string Elide(HDC dc, GdiFonts& fonts, const TFont& font, const std::string& text, int width,
                  TextElide where);

// The metrics on a memory device context of the screen.
class GdiTextMetrics final : public TextMetrics {
public:
    explicit GdiTextMetrics(GdiFonts& fonts);
    GdiTextMetrics(const GdiTextMetrics&) = delete;
    GdiTextMetrics& operator=(const GdiTextMetrics&) = delete;
    ~GdiTextMetrics() override;

    int textWidth(const TFont& font, const std::string& text) const override;
    int textHeight(const TFont& font) const override;
    std::string elide(const TFont& font, const std::string& text, int width,
                      TextElide where) const override;

private:
    GdiFonts& fonts_;
    HDC dc_;
};

}  // namespace platform::win32
