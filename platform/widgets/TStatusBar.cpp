#include "platform/widgets/TStatusBar.h"
#include "platform/widgets/Frame.h"

#include <QPainter>
#include <algorithm>

namespace platform {

namespace {

// Room between panels and around the text inside a panel.
constexpr int panelGap = 2;
constexpr int textMargin = 3;

}  // namespace

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {}

void TStatusBar::setPanelWidths(const std::vector<int>& widths) {
    widths_ = widths;
    while (texts_.size() > qsizetype(widths_.size())) {
        texts_.removeLast();
    }
    while (texts_.size() < qsizetype(widths_.size())) {
        texts_.append(QString());
    }
    update();
}

void TStatusBar::setPanelText(int index, const QString& text) {
    if (index < 0 || index >= texts_.size()) {
        return;
    }
    texts_[index] = text;
    update();
}

QString TStatusBar::panelText(int index) const {
    return texts_.value(index);
}

QRect TStatusBar::panelRect(int index) const {
    int left = 0;
    for (int i = 0; i < index; ++i) {
        left += widths_.at(std::size_t(i));
    }
    const bool last = index == panelCount() - 1;
    const int width = last ? std::max(0, this->width() - left) : panelWidth(index);
    return QRect(left, 0, width, height());
}

void TStatusBar::setColor(TColor color) {
    color_ = color;
    update();
}

void TStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(color_));
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    for (int i = 0; i < panelCount(); ++i) {
        const bool last = i == panelCount() - 1;
        const QRect box = panelRect(i).adjusted(0, panelGap, last ? 0 : -panelGap, 0);
        if (box.width() < 2 || box.height() < 2) {
            continue;
        }
        drawFrame(painter, box, dark, light);

        const QRect textArea = box.adjusted(textMargin, 1, -textMargin, -1);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(texts_[i], Qt::ElideRight, textArea.width()));
    }
}

}  // namespace platform
