#include "platform/widgets/TStringGrid.h"
#include "platform/widgets/Frame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

constexpr int gridLine = 1;
constexpr int textMargin = 2;
constexpr int wheelStep = 120;

int cellIndex(int offset, int pitch) {
    return offset < 0 ? -1 : offset / pitch;
}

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
    blockCol_ = col_;
    blockRow_ = row_;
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
    moveCurrent(col, row);
}

void TStringGrid::moveCurrent(int col, int row) {
    col_ = col;
    row_ = row;
    blockCol_ = col;
    blockRow_ = row;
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

void TStringGrid::selectCell(QPoint cell) {
    if (onSelectCell && !onSelectCell(cell.x(), cell.y())) {
        return;
    }
    moveCurrent(cell.x(), cell.y());
}

void TStringGrid::widenTo(QPoint cell) {
    blockCol_ = std::clamp(cell.x(), fixedCols_, cols_ - 1);
    blockRow_ = std::clamp(cell.y(), 0, rows_ - 1);
    viewport()->update();
}

QPoint TStringGrid::cellUnder(QPoint at) const {
    return QPoint(cellIndex(at.x(), colWidth_ + gridLine),
                  topRow() + cellIndex(at.y(), rowHeight_ + gridLine));
}

std::optional<QPoint> TStringGrid::keyTarget(const QKeyEvent& event) const {
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    const int lastCol = cols_ - 1;
    const int lastRow = rows_ - 1;
    const int page = std::max(1, visibleRows());
    switch (event.key()) {
        case Qt::Key_Up:
            return QPoint(col_, std::max(0, row_ - 1));
        case Qt::Key_Down:
            return QPoint(col_, std::min(lastRow, row_ + 1));
        case Qt::Key_Left:
            return QPoint(std::max(fixedCols_, col_ - 1), row_);
        case Qt::Key_Right:
            return QPoint(std::min(lastCol, col_ + 1), row_);
        case Qt::Key_PageUp:
            return QPoint(col_, std::max(0, row_ - page));
        case Qt::Key_PageDown:
            return QPoint(col_, std::min(lastRow, row_ + page));
        case Qt::Key_Home:
            return QPoint(fixedCols_, ctrl ? 0 : row_);
        case Qt::Key_End:
            return QPoint(lastCol, ctrl ? lastRow : row_);
        default:
            return std::nullopt;
    }
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
    const std::optional<QPoint> target = hasFreeCells() ? keyTarget(*event) : std::nullopt;
    if (!target) {
        event->ignore();
        return;
    }
    if (*target != QPoint(col_, row_)) {
        selectCell(*target);
    }
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint cell = cellUnder(event->position().toPoint());
    if (cell.x() < fixedCols_ || cell.x() >= cols_ || cell.y() < 0 || cell.y() >= rows_) {
        return;
    }
    dragging_ = true;
    if (event->modifiers() & Qt::ShiftModifier) {
        widenTo(cell);
    } else {
        selectCell(cell);
    }
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent*) {
    // The first press of the pair has already selected; the second is no press of its own.
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        widenTo(cellUnder(event->position().toPoint()));
    }
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
    }
}

void TStringGrid::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (!hasFocus() || !hasFreeCells()) {
        return;
    }
    // Fine-grained wheels send parts of a step; only whole steps move.
    wheelDelta_ += event->angleDelta().y();
    while (std::abs(wheelDelta_) >= wheelStep) {
        const int down = wheelDelta_ < 0 ? 1 : -1;
        wheelDelta_ += down * wheelStep;
        const int row = row_ + down;
        if (row >= 0 && row < rows_) {
            selectCell(QPoint(col_, row));
        }
    }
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
    const bool showBlock = isEnabled();
    const int blockLeft = std::min(col_, blockCol_);
    const int blockRight = std::max(col_, blockCol_);
    const int blockTop = std::min(row_, blockRow_);
    const int blockBottom = std::max(row_, blockRow_);
    const int height = viewport()->height();

    for (int row = topRow(); row < rows_; ++row) {
        if (cellRect(0, row).top() >= height) {
            break;
        }
        for (int col = 0; col < cols_; ++col) {
            const QRect box = cellRect(col, row);
            const bool fixed = col < fixedCols_;
            const bool highlighted = showBlock && !fixed && col >= blockLeft && col <= blockRight &&
                                     row >= blockTop && row <= blockBottom;

            // The grid lines sit right of and below each cell.
            painter.setPen(fixed ? fixedLine : cellLine);
            painter.drawLine(box.right() + 1, box.top(), box.right() + 1, box.bottom() + 1);
            painter.drawLine(box.left(), box.bottom() + 1, box.right() + 1, box.bottom() + 1);

            QColor text = toQColor(textColor_);
            if (fixed) {
                painter.fillRect(box, toQColor(fixedColor_));
                platform::drawFrame(painter, box, pal.color(QPalette::Light),
                                    pal.color(QPalette::Dark));
            } else if (highlighted) {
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
