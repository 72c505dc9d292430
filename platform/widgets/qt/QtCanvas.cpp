/*
 * Carries out drawing and text measuring on a borrowed QPainter, converting boxes, colours, fonts
 * and bitmaps to Qt's types on the way. The pen, brush, font and clip set here stay on the painter
 * after a call, so each operation sets what it needs before it draws. Operations that change a
 * render hint or the composition mode save and restore the painter, since later drawing would
 * otherwise inherit them.
 */
#include "platform/widgets/qt/QtCanvas.h"

#include <QFontMetrics>
#include <QPolygon>

#include "platform/widgets/qt/QtBitmap.h"
#include "platform/widgets/qt/QtColors.h"
#include "platform/widgets/qt/QtFonts.h"

namespace platform::qt {

namespace {

QRect toQRect(const TRect& box) {
    return QRect(box.left, box.top, box.width, box.height);
}

}  // namespace

QColor QtCanvas::color(TColor c) const {
    return toQColor(c, palette_);
}

void QtCanvas::fillRect(const TRect& box, TColor c) {
    painter_.fillRect(toQRect(box), color(c));
}

void QtCanvas::line(TPoint from, TPoint to, TColor c) {
    painter_.setPen(color(c));
    painter_.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
}

void QtCanvas::rectangle(const TRect& box, TColor pen, TColor brush) {
    painter_.setPen(QPen(color(pen), 1));
    painter_.setBrush(color(brush));
    // Qt strokes a one-pixel outline one pixel beyond the rectangle's width and height. A box 10
    // wide at left 5 is passed as 9 wide, so that its outline covers columns 5 to 14 and stays
    // inside.
    painter_.drawRect(QRect(box.left, box.top, box.width - 1, box.height - 1));
}

void QtCanvas::ellipse(const TRect& box, TColor pen, TColor brush) {
    painter_.save();
    painter_.setPen(QPen(color(pen), 1));
    painter_.setBrush(color(brush));
    // A small circle needs smoothing to read as round; the half-pixel inset keeps the outline
    // inside the box.
    painter_.setRenderHint(QPainter::Antialiasing);
    // A 10 by 10 box at the origin becomes an ellipse from 0.5 to 9.5, and half the pen's width on
    // either side fills it exactly to the edge.
    painter_.drawEllipse(QRectF(toQRect(box)).adjusted(0.5, 0.5, -0.5, -0.5));
    painter_.restore();
}

void QtCanvas::text(const TRect& box, const std::string& text, const TFont& font, TColor c,
                    TextAlign align) {
    // Centring both ways is the fallback for an alignment not tested below.
    int flags = Qt::AlignCenter;
    if (align == TextAlign::LeftTop) {
        flags = Qt::AlignLeft | Qt::AlignTop;
    } else if (align == TextAlign::LeftCentre) {
        flags = Qt::AlignLeft | Qt::AlignVCenter;
    }
    painter_.setFont(toQFont(font));
    painter_.setPen(color(c));
    painter_.drawText(toQRect(box), flags, QString::fromStdString(text));
}

void QtCanvas::drawBitmap(TPoint at, const TBitmap& bitmap) {
    painter_.drawPixmap(at.x, at.y, toQPixmap(bitmap));
}

void QtCanvas::setClip(const TRect& box) {
    // Replaces an earlier clip instead of intersecting with it, so nested clips do not add up.
    painter_.setClipRect(toQRect(box));
}

void QtCanvas::clearClip() {
    painter_.setClipping(false);
}

void QtCanvas::focusRect(const TRect& box) {
    if (box.width <= 0 || box.height <= 0) {
        return;
    }
    QPolygon dots;
    const auto dot = [&dots](int x, int y) {
        // Every other pixel by the parity of x + y, so the dots keep alternating around the
        // corners. Testing against 0 also works for negative sums, whose remainder is -1.
        if ((x + y) % 2 != 0) {
            dots << QPoint(x, y);
        }
    };
    for (int x = box.left; x <= box.right(); ++x) {
        dot(x, box.top);
        // A box one pixel high has the same top and bottom row. Adding its dots twice would XOR
        // them twice and wipe them out.
        if (box.height > 1) {
            dot(x, box.bottom());
        }
    }
    // Starts below the top row and ends above the bottom one, because the loop before has already
    // placed the corners.
    for (int y = box.top + 1; y < box.bottom(); ++y) {
        dot(box.left, y);
        if (box.width > 1) {
            dot(box.right(), y);
        }
    }
    painter_.save();
    // White XORed keeps the alpha and inverts the colour, as GDI's focus rectangle does.
    painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter_.setPen(QPen(Qt::white, 0));
    painter_.drawPoints(dots);
    painter_.restore();
}

int QtCanvas::textWidth(const TFont& font, const std::string& text) const {
    // Measuring against the painter's device uses that device's resolution, so widths agree with
    // what text() draws there.
    return QFontMetrics(toQFont(font), painter_.device())
        .horizontalAdvance(QString::fromStdString(text));
}

int QtCanvas::textHeight(const TFont& font) const {
    return QFontMetrics(toQFont(font), painter_.device()).height();
}

std::string QtCanvas::elide(const TFont& font, const std::string& text, int width,
                            TextElide where) const {
    return QFontMetrics(toQFont(font), painter_.device())
        .elidedText(QString::fromStdString(text),
                    where == TextElide::Middle ? Qt::ElideMiddle : Qt::ElideRight, width)
        .toStdString();
}

}  // namespace platform::qt
