#include "platform/widgets/TSpeedButton.h"
#include "platform/widgets/Frame.h"

#include <QPainter>
#include <algorithm>

namespace platform {

namespace {

constexpr int glyphSpacing = 4;

}  // namespace

TSpeedButton::TSpeedButton(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::setFlat(bool flat) {
    flat_ = flat;
    update();
}

void TSpeedButton::setGlyph(const QPixmap& normal, const QPixmap& disabled) {
    normal_ = normal;
    disabled_ = disabled;
    updateGeometry();
    update();
}

QPixmap TSpeedButton::currentGlyph() const {
    if (!isEnabled() && !disabled_.isNull()) {
        return disabled_;
    }
    return normal_;
}

void TSpeedButton::setHint(const QString& hint) {
    hint_ = hint;
    setToolTip(hint);
}

QSize TSpeedButton::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    int width = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    int height = metrics.height();
    if (hasGlyph()) {
        const QSize glyph = normal_.deviceIndependentSize().toSize();
        width += glyph.width() + (text().isEmpty() ? 0 : glyphSpacing);
        height = std::max(height, glyph.height());
    }
    return QSize(width + 12, height + 6);
}

void TSpeedButton::paintEvent(QPaintEvent*) {
    if (flat_ && text().isEmpty() && !hasGlyph()) {
        return;
    }
    QPainter painter(this);
    const QPalette& pal = palette();
    const QRect box = rect();
    const bool sunken = isDown();
    if (!flat_) {
        painter.fillRect(rect(), pal.color(QPalette::Button));
        if (sunken) {
            drawFrame(painter, box, pal.color(QPalette::Shadow), pal.color(QPalette::Light));
            drawFrame(painter, box.adjusted(1, 1, -1, -1), pal.color(QPalette::Dark),
                      pal.color(QPalette::Button));
        } else {
            drawFrame(painter, box, pal.color(QPalette::Light), pal.color(QPalette::Shadow));
            drawFrame(painter, box.adjusted(1, 1, -1, -1), pal.color(QPalette::Midlight),
                      pal.color(QPalette::Dark));
        }
    } else if (sunken) {
        drawFrame(painter, box, pal.color(QPalette::Dark), pal.color(QPalette::Light));
    } else if (hovered_ && isEnabled()) {
        drawFrame(painter, box, pal.color(QPalette::Light), pal.color(QPalette::Dark));
    }

    // The glyph and caption are centred as one block and shift with the face when pressed.
    const QPixmap glyph = currentGlyph();
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    const QSize glyphSize = glyph.isNull() ? QSize(0, 0) : glyph.deviceIndependentSize().toSize();
    const int glyphWidth = glyphSize.width();
    const int spacing = glyphWidth > 0 && textWidth > 0 ? glyphSpacing : 0;
    const int shift = sunken ? 1 : 0;
    int x = (width() - glyphWidth - spacing - textWidth) / 2 + shift;
    if (!glyph.isNull()) {
        painter.drawPixmap(x, (height() - glyphSize.height()) / 2 + shift, glyph);
        x += glyphWidth + spacing;
    }
    if (textWidth > 0) {
        const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
        painter.setPen(pal.color(group, QPalette::ButtonText));
        painter.drawText(QRect(x, shift, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         text());
    }
}

void TSpeedButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TSpeedButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace platform
