#include "platform/widgets/TStringGrid.h"
#include "platform/widgets/Frame.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace platform {

namespace {

constexpr int gridLine = 1;
constexpr int textMargin = 2;

}  // namespace

TStringGrid::TStringGrid(int colCount, int rowCount, QWidget* parent)
    : QAbstractScrollArea(parent),
      cols_(std::max(0, colCount)),
      rows_(std::max(0, rowCount)),
      cells_(std::size_t(cols_) * std::size_t(rows_)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(1);
    updateScrollBar();
}

void TStringGrid::setFixedCols(int count) {
    fixedCols_ = std::clamp(count, 0, cols_);
    if (col_ < fixedCols_ && fixedCols_ < cols_) {
        col_ = fixedCols_;
    }
    viewport()->update();
}

void TStringGrid::setDefaultColWidth(int width) {
    colWidth_ = std::max(0, width);
    viewport()->update();
}

void TStringGrid::setDefaultRowHeight(int height) {
    rowHeight_ = std::max(0, height);
    updateScrollBar();
    viewport()->update();
}

void TStringGrid::setFixedColor(TColor color) {
    fixedColor_ = color;
    viewport()->update();
}

void TStringGrid::setCellColor(TColor color) {
    cellColor_ = color;
    viewport()->update();
}

void TStringGrid::setTextColor(TColor color) {
    textColor_ = color;
    viewport()->update();
}

QString TStringGrid::cell(int col, int row) const {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_) {
        return QString();
    }
    return cells_[std::size_t(row) * std::size_t(cols_) + std::size_t(col)];
}

void TStringGrid::setCell(int col, int row, const QString& text) {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_) {
        return;
    }
    cells_[std::size_t(row) * std::size_t(cols_) + std::size_t(col)] = text;
    viewport()->update(cellRect(col, row));
}

void TStringGrid::setCurrentCell(int col, int row) {
    if (col < fixedCols_ || col >= cols_ || row < 0 || row >= rows_) {
        return;
    }
    col_ = col;
    row_ = row;
    // Before the grid is first shown it has had no resize event to set the scroll range.
    updateScrollBar();
    const int shown = std::max(1, visibleRows());
    if (row < topRow()) {
        verticalScrollBar()->setValue(row);
    } else if (row >= topRow() + shown) {
        verticalScrollBar()->setValue(row - shown + 1);
    }
    viewport()->update();
}

int TStringGrid::topRow() const {
    return verticalScrollBar()->value();
}

int TStringGrid::visibleRows() const {
    // The viewport is only laid out once shown, but it always spans the grid's height. The last
    // row needs no grid line below it to count as shown.
    return (contentsRect().height() + gridLine) / (rowHeight_ + gridLine);
}

QRect TStringGrid::cellRect(int col, int row) const {
    return QRect(col * (colWidth_ + gridLine), (row - topRow()) * (rowHeight_ + gridLine),
                 colWidth_, rowHeight_);
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void TStringGrid::updateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    const int shown = visibleRows();
    bar->setRange(0, std::max(0, rows_ - shown));
    bar->setPageStep(std::max(1, shown));
}

void TStringGrid::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QColor cellColor = toQColor(cellColor_);
    painter.fillRect(viewport()->rect(), cellColor);

    const QPalette& pal = palette();
    const QColor fixedLine = pal.color(QPalette::Shadow);
    const QColor cellLine = pal.color(QPalette::Midlight).darker(115);
    const bool showCurrent = isEnabled();
    const int height = viewport()->height();

    for (int row = topRow(); row < rows_; ++row) {
        if (cellRect(0, row).top() >= height) {
            break;
        }
        for (int col = 0; col < cols_; ++col) {
            const QRect box = cellRect(col, row);
            const bool fixed = col < fixedCols_;
            const bool current = showCurrent && col == col_ && row == row_ && !fixed;

            // The grid lines sit right of and below each cell.
            painter.setPen(fixed ? fixedLine : cellLine);
            painter.drawLine(box.right() + 1, box.top(), box.right() + 1, box.bottom() + 1);
            painter.drawLine(box.left(), box.bottom() + 1, box.right() + 1, box.bottom() + 1);

            QColor text = toQColor(textColor_);
            if (fixed) {
                painter.fillRect(box, toQColor(fixedColor_));
                platform::drawFrame(painter, box, pal.color(QPalette::Light),
                                    pal.color(QPalette::Dark));
            } else if (current) {
                painter.fillRect(box, pal.color(QPalette::Active, QPalette::Highlight));
                text = pal.color(QPalette::Active, QPalette::HighlightedText);
            }

            const QString& content =
                cells_[std::size_t(row) * std::size_t(cols_) + std::size_t(col)];
            if (!content.isEmpty()) {
                const QRect textArea = box.adjusted(textMargin, 0, -textMargin, 0);
                painter.save();
                painter.setClipRect(box);
                painter.setPen(text);
                painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, content);
                painter.restore();
            }
        }
    }
}

}  // namespace platform
