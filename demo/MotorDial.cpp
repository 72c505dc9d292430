/*
 * Paints a motor's shaft as a dial, with the name above it and the speed and turn direction below,
 * from the speed and angle the widget holds. setSpeed and turn change those two values and
 * schedule a repaint only when the value differs; paintEvent then redraws the whole dial, back to
 * front: face, direction ring, shaft. Setting a speed moves nothing by itself, because the angle
 * advances only when turn is called with the time that passed.
 */
#include "demo/MotorDial.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "demo/MotorDialMotion.h"

namespace demo {

namespace {

// The main window's turn arrows use the same colours.
QColor turnColour(int speed) {
    if (speed == MotorStopSpeed) {
        return QColor(0x50, 0x50, 0x50);
    }
    return speed < MotorStopSpeed ? QColor(0x1F, 0x3C, 0x88) : QColor(0x9A, 0x22, 0x22);
}

// Takes 0 at the top and clockwise as positive. Widget y grows downwards, so the cosine is
// subtracted: 0 gives (x, y - radius) and 90 gives (x + radius, y).
QPointF onCircle(QPointF centre, qreal radius, qreal degreesClockwiseFromTop) {
    const qreal a = degreesClockwiseFromTop * std::numbers::pi / 180.0;
    return {centre.x() + radius * std::sin(a), centre.y() - radius * std::cos(a)};
}

void drawFace(QPainter& p, QPointF centre, qreal radius) {
    QRadialGradient face(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, QColor(0xD8, 0xD8, 0xD8));
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.0));
    p.setBrush(face);
    p.drawEllipse(centre, radius, radius);

    for (int tick = 0; tick < 12; ++tick) {
        const bool major = tick % 3 == 0;
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), major ? 2.0 : 1.0, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(onCircle(centre, radius - (major ? 9 : 6), tick * 30.0),
                   onCircle(centre, radius - 2, tick * 30.0));
    }
}

// A ring of arrow round the shaft, pointing the way it turns.
void drawTurnRing(QPainter& p, QPointF centre, qreal radius, bool clockwise, const QColor& ink) {
    constexpr qreal Sweep = 300.0;
    constexpr qreal HeadAngle = 16.0;
    const qreal start = clockwise ? 20.0 : -20.0;
    const qreal way = clockwise ? 1.0 : -1.0;
    // The stroke stops at the base of the arrowhead, HeadAngle short of the tip. Clockwise it runs
    // from 20 to 304 with the tip at 320; counter-clockwise the same figures are negative. The 60
    // degrees left open at the top separate tail from tip.
    const qreal strokeEnd = start + way * (Sweep - HeadAngle);

    QPainterPath arc;
    arc.moveTo(onCircle(centre, radius, start));
    // Multiplying by way lets one test end the loop in both directions. Clockwise, the steps of 5
    // reach 300, so the lineTo after the loop adds the exact end at 304.
    for (qreal a = start; way * (strokeEnd - a) > 0; a += way * 5.0) {
        arc.lineTo(onCircle(centre, radius, a));
    }
    arc.lineTo(onCircle(centre, radius, strokeEnd));
    p.setPen(QPen(ink, 3.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);

    const QPointF tip = onCircle(centre, radius, start + way * Sweep);
    const QPointF inner = onCircle(centre, radius - 6, strokeEnd);
    const QPointF outer = onCircle(centre, radius + 6, strokeEnd);
    p.setPen(QPen(ink, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(ink);
    p.drawPolygon(QPolygonF({tip, inner, outer}));
}

// Drawn about the origin, pointing up at angle zero.
void drawShaft(QPainter& p, qreal radius) {
    QRadialGradient metal(QPointF(-radius / 3, -radius / 3), radius * 1.6);
    metal.setColorAt(0, QColor(0xF4, 0xF6, 0xF8));
    metal.setColorAt(1, QColor(0x8C, 0x96, 0xA4));
    p.setPen(QPen(QColor(0x30, 0x36, 0x40), 1.2));
    p.setBrush(metal);
    p.drawEllipse(QPointF(0, 0), radius, radius);

    const qreal halfWidth = radius * 0.16;
    const QRectF mirror(-halfWidth, -radius * 0.92, 2 * halfWidth, radius * 1.84);
    QLinearGradient glass(mirror.topLeft(), mirror.topRight());
    glass.setColorAt(0, QColor(0x2A, 0x3A, 0x58));
    glass.setColorAt(0.5, QColor(0x9C, 0xB8, 0xE0));
    glass.setColorAt(1, QColor(0x2A, 0x3A, 0x58));
    p.setPen(QPen(QColor(0x14, 0x1A, 0x26), 1.0));
    p.setBrush(glass);
    p.drawRoundedRect(mirror, 2, 2);

    // The beam's spot on one end of the mirror shows where the shaft has got to.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF0, 0x20, 0x18));
    p.drawEllipse(QPointF(0, -radius * 0.72), halfWidth * 0.9, halfWidth * 0.9);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawEllipse(QPointF(0, 0), halfWidth * 0.7, halfWidth * 0.7);
}

}  // namespace

MotorDial::MotorDial(const QString& name, QWidget* parent)
    : QWidget(parent), name_(name), speed_(MotorStopSpeed) {}

void MotorDial::setSpeed(int speed) {
    if (speed != speed_) {
        speed_ = speed;
        update();
    }
}

void MotorDial::turn(std::int64_t elapsedMs) {
    const double angle = motorAngleAfter(angle_, speed_, elapsedMs);
    if (angle != angle_) {
        angle_ = angle;
        update();
    }
}

QString MotorDial::speedText() const {
    return QString::number(speed_);
}

QString MotorDial::turnText() const {
    return QString::fromLatin1(motorTurnWord(speed_));
}

QSize MotorDial::sizeHint() const {
    return {160, 170};
}

void MotorDial::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QColor ink = turnColour(speed_);

    QFont nameFont = font();
    nameFont.setBold(true);
    QFont speedFont = nameFont;
    // QFontInfo gives the pixel size in use; font().pixelSize() is -1 when the font was set in
    // points.
    speedFont.setPixelSize(QFontInfo(font()).pixelSize() + 5);
    const int nameHeight = QFontMetrics(nameFont).height();
    const int speedHeight = QFontMetrics(speedFont).height();
    const int wordHeight = fontMetrics().height();

    // The diameter comes from the smaller of the width and the height the three text lines leave.
    // With text heights of 16, 20 and 16 in a 160 x 170 widget, 170 - 52 - 6 = 112, so the radius
    // is 54, the centre lies at y 74 and the speed text starts at 132.
    const qreal radius =
        (std::min(width(), height() - nameHeight - speedHeight - wordHeight - 6) - 4) / 2.0;
    const QPointF centre(width() / 2.0, nameHeight + 2 + radius + 2);

    p.setFont(nameFont);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(0, 0, width(), nameHeight), Qt::AlignCenter, name_);

    drawFace(p, centre, radius);
    if (speed_ != MotorStopSpeed) {
        drawTurnRing(p, centre, radius * 0.74, speed_ < MotorStopSpeed, ink);
    }
    // drawShaft works about the origin, so the origin moves to the centre before the rotation; the
    // other order would swing the shaft's position as well. restore keeps the texts below upright.
    p.save();
    p.translate(centre);
    p.rotate(angle_);
    drawShaft(p, radius * 0.52);
    p.restore();

    const int speedTop = int(centre.y() + radius) + 4;
    p.setFont(speedFont);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(0, speedTop, width(), speedHeight), Qt::AlignCenter, speedText());
    p.setFont(font());
    p.setPen(ink);
    p.drawText(QRect(0, speedTop + speedHeight, width(), wordHeight), Qt::AlignCenter, turnText());
}

}  // namespace demo
