#include "platform/widgets/TGauge.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>

namespace platform {

TGauge::TGauge(QWidget* parent) : QWidget(parent) {}

void TGauge::setRange(int minValue, int maxValue) {
    min_ = minValue;
    max_ = maxValue;
    update();
}

void TGauge::setProgress(int progress) {
    const int before = percent();
    progress_ = progress;
    if (percent() != before) {
        repaintNow();
    }
}

int TGauge::percent() const {
    const std::int64_t span = std::int64_t(max_) - min_;
    if (span == 0) {
        return 0;
    }
    const std::int64_t scaled = (std::int64_t(progress_) - min_) * 100;
    std::int64_t result = scaled / span;
    if (scaled % span != 0 && (scaled < 0) != (span < 0)) {
        --result;
    }
    return int(result);
}

void TGauge::setForeColor(TColor color) {
    const bool changed = color != color_;
    color_ = color;
    if (changed && isVisible()) {
        repaintNow();
    }
}

void TGauge::repaintNow() {
    ++immediateRepaints_;
    repaint();
}

void TGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const QRect inside = rect().adjusted(1, 1, -1, -1);
    const std::int64_t span = std::int64_t(max_) - min_;
    const std::int64_t done = std::int64_t(progress_) - min_;
    const int barWidth =
        span <= 0 ? 0
                  : int(std::clamp<std::int64_t>(done * inside.width() / span, 0, inside.width()));
    const QRect bar(inside.left(), inside.top(), barWidth, inside.height());
    painter.fillRect(bar, toQColor(color_));

    // Two passes so the figures stay readable where the bar runs under them.
    const QString label = QString::number(percent()) + '%';
    painter.setClipRegion(QRegion(inside).subtracted(bar));
    painter.setPen(Qt::black);
    painter.drawText(inside, Qt::AlignCenter, label);
    painter.setClipRect(bar);
    painter.setPen(Qt::white);
    painter.drawText(inside, Qt::AlignCenter, label);
}

}  // namespace platform
