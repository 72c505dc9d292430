/*
 * Paints the window's pictures and the program's icons with QPainter. The panel and the glyphs
 * follow one path: an image enlarged by the pixel ratio, painting in window coordinates, the
 * painter ended, then conversion to a TBitmap. makeGlyph() runs a drawing once and derives the
 * greyed look from its pixels. The icons are painted on a 48-unit grid scaled to the wanted size,
 * with the demo's badge on top. Fonts and the face colour come from Qt, so the application object
 * must exist before a panel is drawn.
 */
#include "app/Pictures.h"

#include "app/AppIcons.h"
#include "app/Application.h"
#include "platform/widgets/qt/QtBitmap.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPolygonF>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {

namespace {

constexpr int kGlyphSize = 16;

QColor buttonFace() {
    return QGuiApplication::palette().color(QPalette::Window);
}

// The window's face: a clean install has no application font worth the name.
QFont boldFont(int pointSize) {
    QFont font = WindowFont();
    font.setPointSize(pointSize);
    font.setBold(true);
    return font;
}

// Degrees run counter-clockwise from three o'clock, as in QPainterPath. The sine is subtracted
// because y grows downwards: 90 degrees gives the point straight above the centre.
QPointF onCircle(QPointF centre, qreal radius, qreal degrees) {
    const qreal a = degrees * std::numbers::pi / 180.0;
    return {centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a)};
}

// A filled arrow head whose tip lies `length` ahead of `base` along `direction`.
QPolygonF arrowHead(QPointF base, QPointF direction, qreal length, qreal halfWidth) {
    // Only the heading of `direction` counts, since it is scaled to length 1 here. It must not be
    // the zero vector, which would divide by zero.
    const qreal norm = std::hypot(direction.x(), direction.y());
    const QPointF t = direction / norm;
    const QPointF n(-t.y(), t.x());
    return QPolygonF({base + t * length, base + n * halfWidth, base - n * halfWidth});
}

// Nearly a full turn, gap at the top, head at the top pointing the way of the turn.
void drawTurnArrow(QPainter& p, QPointF centre, qreal radius, bool clockwise,
                   const QColor& colour) {
    constexpr qreal kSweep = 285.0;
    constexpr qreal kHeadLength = 11.0;
    // The part of the turn the head covers; the stroke ends where the head begins.
    constexpr qreal kHeadAngle = 14.0;
    // Clockwise, the turn runs from 363 degrees down to 78 and the stroke stops at 92, a sweep of
    // -271; arcTo() takes a negative sweep as clockwise. The other way it runs from -183 up to
    // 102, with the stroke stopping at 88, a sweep of +271.
    const qreal end = clockwise ? 78.0 : 102.0;
    const qreal start = clockwise ? end + kSweep : end - kSweep;
    const qreal strokeEnd = clockwise ? end + kHeadAngle : end - kHeadAngle;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    QPainterPath arc;
    arc.arcMoveTo(box, start);
    arc.arcTo(box, start, strokeEnd - start);
    p.setPen(QPen(colour, 4.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);

    // Aimed along the chord rather than the tangent so the tip stays on the circle.
    const qreal turn = clockwise ? -1.0 : 1.0;
    // The head starts one degree back inside the stroke, so no gap shows between them: at 93
    // degrees for a clockwise turn, aiming at 52. On a radius of 15 that chord is about 10.5 long,
    // so a head of 11 ends almost on the circle.
    const QPointF base = onCircle(centre, radius, strokeEnd - turn);
    const QPointF travel = onCircle(centre, radius, strokeEnd + turn * 40.0) - base;
    p.setPen(QPen(colour, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPolygon(arrowHead(base, travel, kHeadLength, 6.5));
}

// An etched group frame broken at the top for the title.
void drawTitledFrame(QPainter& p, const QRect& area, const QString& title) {
    const QFont font = boldFont(8);
    const QFontMetrics metrics(font, p.device());
    const int titleTop = area.top();
    // The top line runs through the middle of the title's height. The frame is kept one pixel
    // short at the right and bottom, which leaves room inside `area` for the white copy shifted by
    // one.
    const int lineY = titleTop + metrics.height() / 2;
    const QRect frame(area.left(), lineY, area.width() - 2, area.bottom() - lineY - 1);

    // Without antialiasing the thin lines stay crisp instead of blurring over two pixels. It goes
    // back on for the shapes drawn afterwards.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    p.drawRect(frame);
    p.setPen(Qt::white);
    p.drawRect(frame.translated(1, 1));
    p.setRenderHint(QPainter::Antialiasing, true);

    const int textWidth = metrics.horizontalAdvance(title);
    const QRect titleRect(area.left() + (area.width() - textWidth) / 2 - 4, titleTop, textWidth + 8,
                          metrics.height());
    // This fill makes the gap in the frame, four pixels wider than the text on either side, so it
    // has to come after both rectangles and before the text.
    p.fillRect(titleRect, buttonFace());
    p.setFont(font);
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.drawText(titleRect, Qt::AlignCenter, title);
}

void drawStopMark(QPainter& p) {
    const QColor ink(0x30, 0x30, 0x30);
    const QRectF textRect(91, 92, 39, 22);
    p.setFont(boldFont(9));
    p.setPen(ink);
    p.drawText(textRect, Qt::AlignCenter, QStringLiteral("Stop"));

    // The line sits at the text's mid-height, y 103. The head's base at 73 overlaps the line's end
    // at 72, and its tip reaches 66, clear of the slider's column that ends at 61.
    const qreal y = textRect.center().y();
    p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(90, y), QPointF(72, y));
    p.setPen(QPen(ink, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(ink);
    p.drawPolygon(arrowHead(QPointF(73, y), QPointF(-1, 0), 7.0, 4.0));
}

// Pixels count as ink by how dark and opaque they are; light fills drop out as on classic
// greyed buttons.
qreal inkOf(QRgb pixel) {
    const qreal alpha = qAlpha(pixel) / 255.0;
    if (alpha == 0) {
        return 0;
    }
    // pixel() hands out this format's values with alpha already multiplied in. Dividing it out
    // keeps half-transparent edges from counting as darker than their colour is.
    const QColor colour = QColor::fromRgba(qUnpremultiply(pixel));
    // Grey 110 or darker is full ink, 200 or lighter is none, and between them it falls evenly:
    // grey 155 gives (200 - 155) / 90 = 0.5.
    const qreal weight = std::clamp((200.0 - qGray(colour.rgb())) / 90.0, 0.0, 1.0);
    return alpha * weight;
}

QImage greyed(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage shape(image.size(), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Four equal channels are white at opacity `a` in premultiplied form, so `shape`
            // carries the ink purely as alpha.
            const int a = qRound(255 * inkOf(image.pixel(x, y)));
            shape.setPixel(x, y, qRgba(a, a, a, a));
        }
    }
    auto tinted = [&shape](const QColor& colour) {
        QImage layer = shape;
        QPainter p(&layer);
        // SourceIn keeps the layer's alpha and replaces its colour, which turns the shape into a
        // stencil for `colour`.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(layer.rect(), colour);
        return layer;
    };

    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter p(&result);
    // The white copy goes down first, shifted right and down, and the grey one covers it except
    // along those edges. Swapping the two would put the highlight over the shape.
    p.drawImage(1, 1, tinted(Qt::white));
    p.drawImage(0, 0, tinted(QColor(0x80, 0x80, 0x80)));
    p.end();
    return result;
}

// `draw` paints in 16x16 window coordinates whatever the ratio: at 1.5 the image holds 24x24
// device pixels. The disabled look is computed from the finished image, so a changed drawing
// changes both.
template <typename Draw>
Glyph makeGlyph(double ratio, Draw draw) {
    QImage image(QSize(kGlyphSize, kGlyphSize) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    draw(p);
    // The painter must let go of the image before its pixels are read below.
    p.end();
    return {platform::qt::toBitmap(image, ratio), platform::qt::toBitmap(greyed(image), ratio)};
}

// A DIP package seen from above on the left of the glyph; x 8..15 is left for an arrow, apart
// from the chip so the two stay distinct when greyed.
void drawChip(QPainter& p) {
    const QColor pin(0x70, 0x70, 0x70);
    for (int x : {1, 3, 5}) {
        p.fillRect(x, 1, 1, 2, pin);
        p.fillRect(x, 13, 1, 2, pin);
    }
    QLinearGradient body(0, 3, 0, 13);
    body.setColorAt(0, QColor(0x50, 0x50, 0x58));
    body.setColorAt(1, QColor(0x22, 0x22, 0x28));
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1.0));
    p.setBrush(body);
    // A pen one unit wide centred on a half coordinate fills whole pixels. The outline covers x 0
    // to 7 and y 3 to 13, so it meets the pins' inner ends.
    p.drawRect(QRectF(0.5, 3.5, 6, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x90, 0x90, 0x98));
    p.drawEllipse(QPointF(2.5, 5.5), 0.9, 0.9);
}

// A horizontal arrow with a dark rim so it keeps its outline when greyed.
void drawSideArrow(QPainter& p, qreal tailX, qreal tipX, const QColor& fill, const QColor& rim) {
    // The sign lets one outline serve both directions. From 8.5 to 15.5 the neck is at 15.5 - 3.5
    // = 12, and from 15.5 to 8.5 it is at 8.5 + 3.5 = 12 as well.
    const qreal dir = tipX > tailX ? 1.0 : -1.0;
    const qreal neckX = tipX - dir * 3.5;
    const QPolygonF arrow({{tailX, 6.5},
                           {neckX, 6.5},
                           {neckX, 3.5},
                           {tipX, 8.0},
                           {neckX, 12.5},
                           {neckX, 9.5},
                           {tailX, 9.5}});
    p.setPen(QPen(rim, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(fill);
    p.drawPolygon(arrow);
}

// Drawn on a 48-unit grid; lines never get thinner than a device pixel at the small sizes.
void drawIcon(QPainter& p, int size) {
    p.scale(size / 48.0, size / 48.0);
    // One device pixel in grid units: 3 at size 16, 1 at size 48.
    const qreal pixel = 48.0 / size;

    QLinearGradient housing(0, 4, 0, 44);
    housing.setColorAt(0, QColor(0x4A, 0x5A, 0x70));
    housing.setColorAt(1, QColor(0x22, 0x2C, 0x3A));
    p.setPen(QPen(QColor(0x14, 0x1A, 0x22), pixel));
    p.setBrush(housing);
    p.drawRoundedRect(QRectF(2, 4, 44, 40), 6, 6);

    const QPointF first(14, 31);
    const QPointF second(33, 17);
    for (const QPointF& centre : {first, second}) {
        // The bright spot is offset up and to the left, so the discs look lit from that corner.
        QRadialGradient metal(centre - QPointF(3, 3), 11);
        metal.setColorAt(0, QColor(0xF4, 0xF6, 0xF8));
        metal.setColorAt(1, QColor(0x8C, 0x96, 0xA4));
        p.setPen(QPen(QColor(0x18, 0x1E, 0x26), 1.5 * pixel));
        p.setBrush(metal);
        p.drawEllipse(centre, 8.5, 8.5);
    }

    // The beam is reflected by a mirror on each motor's shaft.
    const QColor beam(0xF0, 0x20, 0x18);
    p.setBrush(Qt::NoBrush);
    // At size 16 the width is 1.5 * 3 = 4.5 units, or one and a half device pixels; at size 48 the
    // 2-unit minimum applies. The beam follows the discs so that it lies over them.
    p.setPen(QPen(beam, std::max(2.0, 1.5 * pixel), Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{2, 31}, first, second, {46, 17}}));
    p.setPen(Qt::NoPen);
    p.setBrush(beam);
    for (const QPointF& centre : {first, second}) {
        p.drawEllipse(centre, std::max(2.5, 1.5 * pixel), std::max(2.5, 1.5 * pixel));
    }
}

// The demo's icon: the program's, with a yellow play mark in a corner.
void drawDemoBadge(QPainter& p, int size) {
    // drawIcon() leaves its scale on the painter. Scaling again without this reset would multiply
    // the two: a ninth instead of a third at size 16.
    p.resetTransform();
    p.scale(size / 48.0, size / 48.0);
    p.setPen(QPen(QColor(0x5A, 0x46, 0x00), std::max(1.0, 48.0 / size)));
    p.setBrush(QColor(0xFF, 0xD0, 0x30));
    // Centre 38 and radius 9 reach 47, which leaves the rim room within the 48-unit grid.
    p.drawEllipse(QPointF(38, 38), 9, 9);
    // A play mark: this one runs by itself.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5A, 0x46, 0x00));
    p.drawPolygon(QPolygonF({{35.0, 33.5}, {43.0, 38.0}, {35.0, 42.5}}));
}

// `size` counts device pixels; no pixel ratio is applied to icons.
QPixmap iconPixmap(int size, bool demo) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    drawIcon(p, size);
    if (demo) {
        drawDemoBadge(p, size);
    }
    p.end();
    return QPixmap::fromImage(image);
}

}  // namespace

double PictureRatio() {
    // Without an application object there is no screen to ask, so the pictures come out at one
    // device pixel per window pixel.
    return qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
}

platform::TBitmap MotorPanelPicture(const std::string& title, double ratio) {
    // Opaque, as a window's pixmap is.
    QImage picture(QSize(133, 245) * ratio, QImage::Format_RGB32);
    // From here the painter works in window pixels: at ratio 1.5 the buffer is 200x368, yet the
    // coordinates below still run to 133x245. The fill is needed because a new QImage starts with
    // undefined contents.
    picture.setDevicePixelRatio(ratio);
    picture.fill(buttonFace());
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // The frame goes first because its title patch paints over what lies beneath. The stop text at
    // y 92 to 114 fits between the clockwise arrow, which ends near 82, and the other, which
    // starts near 123.
    drawTitledFrame(p, QRect(1, 2, 131, 242), QString::fromStdString(title));
    drawTurnArrow(p, QPointF(102, 65), 15, true, QColor(0x1F, 0x3C, 0x88));
    drawStopMark(p);
    drawTurnArrow(p, QPointF(100, 145), 15, false, QColor(0x9A, 0x22, 0x22));
    p.end();
    return platform::qt::toBitmap(picture, ratio);
}

Glyph ReadEepromGlyph(double ratio) {
    return makeGlyph(ratio, [](QPainter& p) {
        drawChip(p);
        drawSideArrow(p, 8.5, 15.5, QColor(0x3C, 0xA0, 0x3C), QColor(0x14, 0x50, 0x14));
    });
}

Glyph WriteEepromGlyph(double ratio) {
    return makeGlyph(ratio, [](QPainter& p) {
        drawChip(p);
        drawSideArrow(p, 15.5, 8.5, QColor(0xD0, 0x44, 0x30), QColor(0x6A, 0x16, 0x10));
    });
}

Glyph LoadFileGlyph(double ratio) {
    return makeGlyph(ratio, [](QPainter& p) {
        const QColor rim(0x7A, 0x58, 0x10);
        p.setPen(QPen(rim, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(QColor(0xD8, 0xA8, 0x38));
        p.drawPolygon(QPolygonF(
            {{0.5, 13.5}, {0.5, 2.5}, {5.5, 2.5}, {6.5, 3.5}, {12.5, 3.5}, {12.5, 13.5}}));
        QLinearGradient front(0, 7, 0, 14);
        front.setColorAt(0, QColor(0xFC, 0xE2, 0x84));
        front.setColorAt(1, QColor(0xEE, 0xC2, 0x4C));
        p.setBrush(front);
        // The front shares the back's bottom edge and leans right, so the folder looks open. It
        // keeps the rim pen set for the back.
        p.drawPolygon(QPolygonF({{0.5, 13.5}, {3.5, 6.5}, {15.5, 6.5}, {12.5, 13.5}}));
    });
}

Glyph SaveFileGlyph(double ratio) {
    return makeGlyph(ratio, [](QPainter& p) {
        QLinearGradient body(0, 1, 0, 15);
        body.setColorAt(0, QColor(0x3A, 0x4E, 0x7A));
        body.setColorAt(1, QColor(0x22, 0x30, 0x50));
        p.setPen(QPen(QColor(0x10, 0x16, 0x26), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(body);
        p.drawPolygon(QPolygonF({{0.5, 0.5}, {13.5, 0.5}, {15.5, 2.5}, {15.5, 15.5}, {0.5, 15.5}}));

        // No pen for the shutter and label: their whole-number edges then fill exact pixels
        // without an outline.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xD4, 0xD8, 0xDC));
        p.drawRect(QRectF(4, 1, 8, 5));
        p.setBrush(QColor(0x22, 0x30, 0x50));
        p.drawRect(QRectF(9, 2, 2, 3));

        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 8, 10, 7));
        p.setPen(QPen(QColor(0x9C, 0xA8, 0xBC), 1.0));
        p.drawLine(QPointF(4.5, 10.5), QPointF(11.5, 10.5));
        p.drawLine(QPointF(4.5, 12.5), QPointF(11.5, 12.5));
    });
}

QIcon ApplicationIcon() {
    QIcon icon;
    // Each size is painted afresh rather than shrunk from the largest, so the minimum line widths
    // in drawIcon() take effect.
    for (int size : {16, 32, 48}) {
        icon.addPixmap(iconPixmap(size, false));
    }
    return icon;
}

QIcon DemoIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        icon.addPixmap(iconPixmap(size, true));
    }
    return icon;
}

FormPictures DrawFormPictures() {
    // The values are matched to FormPictures by position. The four glyphs have the same type, so a
    // swapped pair would still compile and put the wrong picture on a button.
    return {MotorPanelPicture("Brzina motora 1"),
            MotorPanelPicture("Brzina motora 2"),
            ReadEepromGlyph(),
            WriteEepromGlyph(),
            LoadFileGlyph(),
            SaveFileGlyph()};
}

platform::TBitmap IconPixmap(int size, bool demo) {
    return platform::qt::toBitmap(iconPixmap(size, demo).toImage(), 1.0);
}

}  // namespace app
