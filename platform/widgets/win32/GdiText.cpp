/*
 * Measures and shortens text with cached GDI fonts. Sizes go in and out in the form's units, while
 * the measuring is done in device pixels, with the Scale held by GdiFonts converting between them.
 * GdiTextMetrics runs the same free functions on a device context of its own.
 */
#include "platform/widgets/win32/GdiText.h"

#include "platform/os/WideText.h"
#include "platform/widgets/win32/Fonts.h"

namespace platform::win32 {

namespace {

constexpr wchar_t ellipsis = L'\u2026';

// Compares just what MakeFont() reads, so fonts that differ only in colour share one handle.
bool sameFace(const TFont& a, const TFont& b) {
    return a.face == b.face && a.height == b.height && a.bold == b.bold;
}

int devicePixels(HDC dc, HFONT font, const std::wstring& text) {
    // The old font goes back afterwards, so the caller's context is unchanged and no cached font
    // stays selected when it is deleted.
    const HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    ::SelectObject(dc, old);
    return size.cx;
}

}  // namespace

GdiFonts::~GdiFonts() {
    for (const auto& entry : fonts_) {
        ::DeleteObject(entry.second);
    }
}

HFONT GdiFonts::get(const TFont& font) {
    for (const auto& entry : fonts_) {
        if (sameFace(entry.first, font)) {
            return entry.second;
        }
    }
    const HFONT made = MakeFont(font, scale_);
    // The cache keeps ownership: callers must not delete the handle, which is valid until GdiFonts
    // goes.
    fonts_.emplace_back(font, made);
    return made;
}

int TextWidth(HDC dc, GdiFonts& fonts, const TFont& font, const std::string& text) {
    return fonts.scale().logical(devicePixels(dc, fonts.get(font), Widen(text)));
}

int TextHeight(HDC dc, GdiFonts& fonts, const TFont& font) {
    const HGDIOBJ old = ::SelectObject(dc, fonts.get(font));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    return fonts.scale().logical(metrics.tmHeight);
}

std::string Elide(HDC dc, GdiFonts& fonts, const TFont& font, const std::string& text, int width,
                  TextElide where) {
    const HFONT face = fonts.get(font);
    const std::wstring wide = Widen(text);
    // Compared in device pixels, so no rounding back to the form's units affects the fit.
    const int room = fonts.scale().px(width);
    if (devicePixels(dc, face, wide) <= room) {
        return text;
    }
    // The most characters that still fit beside the ellipsis, taken from the end, or from
    // both ends around the middle.
    std::wstring best(1, ellipsis);
    // Grows by one character until a candidate is too wide. If not even one fits, the ellipsis
    // alone is returned, whatever its width.
    for (std::size_t kept = 1; kept < wide.size(); ++kept) {
        std::wstring candidate;
        if (where == TextElide::Right) {
            candidate = wide.substr(0, kept) + ellipsis;
        } else {
            // The head gets the odd character: of "abcdefgh" with kept 5, tail is 2 and the result
            // is "abc…gh".
            const std::size_t tail = kept / 2;
            candidate = wide.substr(0, kept - tail) + ellipsis + wide.substr(wide.size() - tail);
        }
        if (devicePixels(dc, face, candidate) > room) {
            break;
        }
        best = std::move(candidate);
    }
    return Narrow(best);
}

// Holds the fonts by reference, so they have to outlive it.
GdiTextMetrics::GdiTextMetrics(GdiFonts& fonts)
    : fonts_(fonts), dc_(::CreateCompatibleDC(nullptr)) {}

GdiTextMetrics::~GdiTextMetrics() {
    ::DeleteDC(dc_);
}

int GdiTextMetrics::textWidth(const TFont& font, const std::string& text) const {
    return TextWidth(dc_, fonts_, font, text);
}

int GdiTextMetrics::textHeight(const TFont& font) const {
    return TextHeight(dc_, fonts_, font);
}

std::string GdiTextMetrics::elide(const TFont& font, const std::string& text, int width,
                                  TextElide where) const {
    return Elide(dc_, fonts_, font, text, width, where);
}

}  // namespace platform::win32
