/*
 * Paints a twelve-key pad and a padlock side by side from a single locked flag. Setting the flag
 * only schedules a repaint; paintEvent then centres the picture and passes the flag to both
 * drawing functions. All sizes derive from the constants at the top, which sizeHint shares with
 * the painting, so the two must change together.
 */
#include "demo/DemoUnitKeypad.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace demo {

namespace {

constexpr int KeyWidth = 17;
constexpr int KeyHeight = 13;
constexpr int KeyGap = 3;
constexpr int PanelMargin = 5;
// Three keys, two gaps and two margins: 3 * 17 + 2 * 3 + 2 * 5 = 67 pixels. The height follows in
// the same way for four rows: 52 + 9 + 10 = 71.
constexpr int PanelWidth = 3 * KeyWidth + 2 * KeyGap + 2 * PanelMargin;
constexpr int PanelHeight = 4 * KeyHeight + 3 * KeyGap + 2 * PanelMargin;
constexpr int LockWidth = 30;
constexpr int LockGap = 14;

void drawKeys(QPainter& p, QPoint origin, bool locked) {
    QLinearGradient case_(origin, origin + QPoint(0, PanelHeight));
    case_.setColorAt(0, QColor(0x4A, 0x5A, 0x70));
    case_.setColorAt(1, QColor(0x22, 0x2C, 0x3A));
    p.setPen(QPen(QColor(0x14, 0x1A, 0x22), 1.0));
    p.setBrush(case_);
    // The half-pixel inset centres the one-pixel pen on pixel rows and columns, which keeps
    // straight edges sharp under antialiasing.
    p.drawRoundedRect(
        QRectF(origin, QSizeF(PanelWidth, PanelHeight)).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

    QFont keyFont = p.font();
    keyFont.setPixelSize(9);
    keyFont.setBold(true);
    p.setFont(keyFont);
    const QString labels = QStringLiteral("123456789*0#");
    for (int i = 0; i < labels.size(); ++i) {
        // The index runs row by row in threes. For '0', i is 10, giving column 1 and row 3, so the
        // key starts 5 + 1 * 20 = 25 pixels across and 5 + 3 * 16 = 53 down.
        const QRectF key(origin.x() + PanelMargin + (i % 3) * (KeyWidth + KeyGap) + 0.5,
                         origin.y() + PanelMargin + (i / 3) * (KeyHeight + KeyGap) + 0.5,
                         KeyWidth - 1, KeyHeight - 1);
        p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1.0));
        p.setBrush(locked ? QColor(0x80, 0x84, 0x8A) : QColor(0xEC, 0xEC, 0xE4));
        p.drawRoundedRect(key, 2, 2);
        p.setPen(locked ? QColor(0xA8, 0xAC, 0xB0) : QColor(0x20, 0x20, 0x20));
        p.drawText(key, Qt::AlignCenter, labels.mid(i, 1));
    }
}

void drawPadlock(QPainter& p, QPoint origin, bool locked) {
    const QColor body = locked ? QColor(0xB0, 0x28, 0x20) : QColor(0x2E, 0x8B, 0x3E);
    const QRectF bodyRect(origin.x() + 0.5, origin.y() + 22.5, LockWidth - 1, 22);
    // Open, the shackle rises and its left leg leaves the body.
    const qreal lift = locked ? 0 : 8;
    const qreal shackleLeft = bodyRect.left() + 6;
    const qreal shackleRight = bodyRect.right() - 6;
    const qreal shackleTop = origin.y() + 6 - lift;

    QPainterPath shackle;
    // Shut, the left leg starts on the body's top edge; open, it starts 8 pixels above it.
    shackle.moveTo(shackleLeft, bodyRect.top() + (locked ? 0 : -lift));
    shackle.lineTo(shackleLeft, shackleTop + 8);
    // Qt measures angles counter-clockwise from three o'clock, so starting at 180 and sweeping
    // -180 goes from the left leg over the top to the right one.
    shackle.arcTo(QRectF(shackleLeft, shackleTop, shackleRight - shackleLeft, 16), 180, -180);
    // The right leg reaches the body in both states, so an open shackle still hangs on it.
    shackle.lineTo(shackleRight, bodyRect.top());
    p.setPen(QPen(QColor(0x70, 0x74, 0x7C), 4.0, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shackle);

    p.setPen(QPen(body.darker(160), 1.0));
    p.setBrush(body);
    p.drawRoundedRect(bodyRect, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(body.darker(220));
    const QPointF hole(bodyRect.center().x(), bodyRect.top() + 8);
    p.drawEllipse(hole, 2.5, 2.5);
    p.drawRect(QRectF(hole.x() - 1, hole.y(), 2, 7));
}

}  // namespace

DemoUnitKeypad::DemoUnitKeypad(QWidget* parent) : QWidget(parent) {}

void DemoUnitKeypad::setLocked(bool locked) {
    // The unit window calls this on each refresh, so an unchanged state must not cause a repaint.
    if (locked != locked_) {
        locked_ = locked;
        update();
    }
}

QSize DemoUnitKeypad::sizeHint() const {
    return {PanelWidth + LockGap + LockWidth + 2, PanelHeight + 2};
}

void DemoUnitKeypad::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QSize picture = sizeHint();
    // Centred on the hinted size, 113 by 73 pixels; spare room in a larger widget is split evenly
    // on both sides.
    const QPoint origin((width() - picture.width()) / 2, (height() - picture.height()) / 2);
    drawKeys(p, origin, locked_);
    // The padlock sits to the right of the keys, lowered by (71 - 46) / 2 = 12 pixels in
    // whole-number division.
    drawPadlock(p, origin + QPoint(PanelWidth + LockGap, (PanelHeight - 46) / 2), locked_);
}

}  // namespace demo
