/*
 * Declares a canvas that lends the toolkit-neutral drawing calls a Qt painter for as long as it
 * exists. It owns neither the painter nor the palette, and its measuring methods ask the same
 * painter's device that the drawing goes to.
 */
#pragma once

#include <QPainter>
#include <QPalette>

#include "platform/widgets/TCanvas.h"

namespace platform::qt {

// Draws through a painter, with the system's colours from a widget's palette.
class QtCanvas final : public TCanvas {
public:
    // Both arguments are kept by reference and must outlive the canvas; a temporary palette would
    // be left dangling.
    QtCanvas(QPainter& painter, const QPalette& palette) : painter_(painter), palette_(palette) {}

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
    // Resolves a colour against the palette at each call, so system colours follow the palette's
    // present content.
    QColor color(TColor c) const;

    QPainter& painter_;
    const QPalette& palette_;
};

}  // namespace platform::qt
