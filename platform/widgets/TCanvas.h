#pragma once

#include <string>

#include "platform/widgets/Colors.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/TBitmap.h"
#include "platform/widgets/TFont.h"

namespace platform {

enum class TextAlign { LeftTop, LeftCentre, Centre };
enum class TextElide { Right, Middle };

// How wide text runs in a font, and text shortened to fit with an ellipsis.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual int textWidth(const TFont& font, const std::string& text) const = 0;
    virtual int textHeight(const TFont& font) const = 0;
    virtual std::string elide(const TFont& font, const std::string& text, int width,
                              TextElide where) const = 0;
};

// Where painted controls draw, in their own coordinates. Lines are one pixel wide.
class TCanvas : public TextMetrics {
public:
    virtual void fillRect(const TRect& box, TColor color) = 0;
    virtual void line(TPoint from, TPoint to, TColor color) = 0;
    // The outline on the rectangle's first and last pixels, the fill inside.
    virtual void rectangle(const TRect& box, TColor pen, TColor brush) = 0;
    // A smooth ellipse whose outline stays inside the box.
    virtual void ellipse(const TRect& box, TColor pen, TColor brush) = 0;
    virtual void text(const TRect& box, const std::string& text, const TFont& font, TColor color,
                      TextAlign align) = 0;
    // At its size in window pixels.
    virtual void drawBitmap(TPoint at, const TBitmap& bitmap) = 0;
    // Drawing stays inside the box until the clip is lifted.
    virtual void setClip(const TRect& box) = 0;
    virtual void clearClip() = 0;
    // The dotted frame of the focused item, as Windows draws it: the pixels of the box's outline
    // whose x + y is odd are inverted.
    virtual void focusRect(const TRect& box) = 0;
};

// The classic 1 px frame: raised when the top-left line is the light one, sunken otherwise.
void drawFrame(TCanvas& canvas, const TRect& box, TColor topLeft, TColor bottomRight);

}  // namespace platform
