/*
 * Keeps the cell texts row by row in one vector and turns presses, keys, wheel steps and scrolling
 * into a current cell, a highlighted block and a top row. Operator moves go through selectCell,
 * where OnSelectCell may refuse them; moves by the program go straight to moveCurrent. There the
 * block shrinks to the current cell and the top row follows, while Shift presses and drags reach
 * widenTo, which moves only the block's far corner.
 */
#include "platform/widgets/TStringGrid.h"

#include <algorithm>
#include <cstdlib>

#include "platform/widgets/TCanvas.h"

namespace platform {

namespace {

constexpr int gridLine = 1;
constexpr int textMargin = 2;

// A grid line counts to the cell before it: at pitch 25, offsets 0 to 24 give 0 and 25 gives 1.
// Negative offsets need their own case because integer division truncates towards zero, so -5 / 25
// would name cell 0.
int cellIndex(int offset, int pitch) {
    return offset < 0 ? -1 : offset / pitch;
}

}  // namespace

// Negative counts become 0. cells_ is sized from cols_ and rows_, so both must stay declared
// before it in the class.
TStringGrid::TStringGrid(TForm& form, int colCount, int rowCount)
    : TControl(form),
      cols_(std::max(0, colCount)),
      rows_(std::max(0, rowCount)),
      cells_(std::size_t(cols_) * std::size_t(rows_)) {
    createPeer();
}

std::size_t TStringGrid::index(int col, int row) const {
    return std::size_t(row) * std::size_t(cols_) + std::size_t(col);
}

// Pushes the current cell out of the fixed columns without asking OnSelectCell: with 5 columns and
// column 0 current, fixing 2 makes column 2 current. If no free column is left, col_ stays.
void TStringGrid::setFixedCols(int count) {
    fixedCols_ = std::clamp(count, 0, cols_);
    if (col_ < fixedCols_ && fixedCols_ < cols_) {
        col_ = fixedCols_;
    }
    blockCol_ = col_;
    blockRow_ = row_;
    tell(Change::Content);
}

void TStringGrid::setDefaultColWidth(int width) {
    colWidth_ = std::max(0, width);
    tell(Change::Content);
}

void TStringGrid::setDefaultRowHeight(int height) {
    rowHeight_ = std::max(0, height);
    // Lower rows let more fit, so the last top row falls: 20 rows in a height of 124 give 15 at
    // row height 24, but 10 at row height 11.
    topRow_ = std::min(topRow_, maxTopRow());
    tell(Change::Content);
}

void TStringGrid::setFixedColor(TColor color) {
    fixedColor_ = color;
    tell(Change::Content);
}

void TStringGrid::setCellColor(TColor color) {
    cellColor_ = color;
    tell(Change::Content);
}

void TStringGrid::setTextColor(TColor color) {
    textColor_ = color;
    tell(Change::Content);
}

std::string TStringGrid::cell(int col, int row) const {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_) {
        return std::string();
    }
    return cells_[index(col, row)];
}

void TStringGrid::setCell(int col, int row, const std::string& text) {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_) {
        return;
    }
    cells_[index(col, row)] = text;
    tell(Change::Content);
}

void TStringGrid::setCurrentCell(int col, int row) {
    if (col < fixedCols_ || col >= cols_ || row < 0 || row >= rows_) {
        return;
    }
    moveCurrent(col, row);
}

bool TStringGrid::inBlock(int col, int row) const {
    return col >= fixedCols_ && col >= std::min(col_, blockCol_) &&
           col <= std::max(col_, blockCol_) && row >= std::min(row_, blockRow_) &&
           row <= std::max(row_, blockRow_);
}

void TStringGrid::moveCurrent(int col, int row) {
    col_ = col;
    row_ = row;
    blockCol_ = col;
    blockRow_ = row;
    // At least one row counts as shown, even in a grid lower than a row, or row - shown + 1 would
    // pass the current row. With 20 rows, 5 shown and top row 0, moving to row 7 gives top row 3,
    // which shows rows 3 to 7.
    const int shown = std::max(1, visibleRows());
    topRow_ = std::min(topRow_, maxTopRow());
    if (row < topRow_) {
        topRow_ = row;
    } else if (row >= topRow_ + shown) {
        topRow_ = std::min(row - shown + 1, maxTopRow());
    }
    tell(Change::Content);
}

void TStringGrid::selectCell(TPoint cell) {
    if (OnSelectCell && !OnSelectCell(cell.x, cell.y)) {
        return;
    }
    moveCurrent(cell.x, cell.y);
}

// Needs at least one free cell, since std::clamp requires a lower bound not above the upper one. A
// drag outside the grid ends at the nearest free cell; the top row does not follow.
void TStringGrid::widenTo(TPoint cell) {
    blockCol_ = std::clamp(cell.x, fixedCols_, cols_ - 1);
    blockRow_ = std::clamp(cell.y, 0, rows_ - 1);
    tell(Change::Content);
}

bool TStringGrid::isFreeCell(TPoint cell) const {
    return cell.x >= fixedCols_ && cell.x < cols_ && cell.y >= 0 && cell.y < rows_;
}

// Targets stop at the edges and may equal the current cell: Page Up from row 3 with 5 rows shown
// gives row 0, and so does Page Up from row 0.
std::optional<TPoint> TStringGrid::keyTarget(TKey key, TShiftState shift) const {
    const int lastCol = cols_ - 1;
    const int lastRow = rows_ - 1;
    const int page = std::max(1, visibleRows());
    switch (key) {
        case TKey::Up:
            return TPoint{col_, std::max(0, row_ - 1)};
        case TKey::Down:
            return TPoint{col_, std::min(lastRow, row_ + 1)};
        case TKey::Left:
            return TPoint{std::max(fixedCols_, col_ - 1), row_};
        case TKey::Right:
            return TPoint{std::min(lastCol, col_ + 1), row_};
        case TKey::PageUp:
            return TPoint{col_, std::max(0, row_ - page)};
        case TKey::PageDown:
            return TPoint{col_, std::min(lastRow, row_ + page)};
        case TKey::Home:
            return TPoint{fixedCols_, shift.ctrl ? 0 : row_};
        case TKey::End:
            return TPoint{lastCol, shift.ctrl ? lastRow : row_};
        default:
            return std::nullopt;
    }
}

void TStringGrid::UserMouseDown(TPoint cell, bool shift, int clicks) {
    if (!isEnabled() || clicks > 1 || !isFreeCell(cell)) {
        return;
    }
    // Set before OnSelectCell is asked, so a drag after a refused press still widens the block
    // from the old current cell.
    dragging_ = true;
    if (shift) {
        widenTo(cell);
    } else {
        selectCell(cell);
    }
}

void TStringGrid::UserMouseMove(TPoint cell) {
    if (dragging_ && isEnabled()) {
        widenTo(cell);
    }
}

void TStringGrid::UserMouseUp() {
    dragging_ = false;
}

bool TStringGrid::UserKeyDown(TKey key, TShiftState shift) {
    const std::optional<TPoint> target =
        isEnabled() && hasFreeCells() ? keyTarget(key, shift) : std::nullopt;
    if (!target) {
        return false;
    }
    // At an edge the key is taken but nothing moves: OnSelectCell is not asked and a widened block
    // stays.
    if (*target != TPoint{col_, row_}) {
        selectCell(*target);
    }
    return true;
}

void TStringGrid::UserWheel(int delta) {
    if (!isEnabled() || !hasFocus() || !hasFreeCells()) {
        return;
    }
    // Fine-grained wheels send parts of a step; only whole steps move.
    wheelDelta_ += delta;
    while (std::abs(wheelDelta_) >= wheelStep) {
        const int down = wheelDelta_ < 0 ? 1 : -1;
        // Taken off before the move, so the step is already spent if OnSelectCell lets more wheel
        // input in. Two deltas of -60 make one step down; a step past the first or last row is
        // lost.
        wheelDelta_ += down * wheelStep;
        const int row = row_ + down;
        if (row >= 0 && row < rows_) {
            selectCell(TPoint{col_, row});
        }
    }
}

void TStringGrid::UserScrollTo(int row) {
    topRow_ = std::clamp(row, 0, maxTopRow());
    tell(Change::Content);
}

// A height of 124 with rows of 24 gives 125 / 25 = 5: five rows and the four lines between them.
int TStringGrid::visibleRows() const {
    // The last row needs no grid line below it to count as shown.
    return (height() + gridLine) / (rowHeight_ + gridLine);
}

int TStringGrid::maxTopRow() const {
    return std::max(0, rows_ - visibleRows());
}

TRect TStringGrid::cellRect(int col, int row) const {
    return {col * (colWidth_ + gridLine), (row - topRow_) * (rowHeight_ + gridLine), colWidth_,
            rowHeight_};
}

TPoint TStringGrid::cellAt(TPoint at) const {
    return {cellIndex(at.x, colWidth_ + gridLine),
            topRow_ + cellIndex(at.y, rowHeight_ + gridLine)};
}

void TStringGrid::paintCells(TCanvas& canvas, int width) const {
    // Free cells outside the highlight get no fill of their own below; this one is their
    // background.
    canvas.fillRect({0, 0, width, height()}, cellColor_);
    const bool showBlock = isEnabled();
    const bool showFocus = showBlock && hasFocus();
    for (int row = topRow_; row < rows_; ++row) {
        if (cellRect(0, row).top >= height()) {
            break;
        }
        for (int col = 0; col < cols_; ++col) {
            const TRect box = cellRect(col, row);
            const bool fixed = col < fixedCols_;
            const bool framed = showFocus && !fixed && col == col_ && row == row_;
            const bool highlighted = showBlock && !fixed && !framed && inBlock(col, row);

            // The grid lines sit right of and below each cell.
            const TColor lineColor = fixed ? cl3DDkShadow : clGridLine;
            canvas.line({box.right() + 1, box.top}, {box.right() + 1, box.bottom() + 1}, lineColor);
            canvas.line({box.left, box.bottom() + 1}, {box.right() + 1, box.bottom() + 1},
                        lineColor);

            TColor text = textColor_;
            if (fixed) {
                canvas.fillRect(box, fixedColor_);
                drawFrame(canvas, box, clBtnHighlight, clBtnShadow);
            } else if (highlighted) {
                canvas.fillRect(box, clHighlight);
                text = clHighlightText;
            }

            const std::string& content = cells_[index(col, row)];
            if (!content.empty()) {
                // Text that does not fit stops short of the margin.
                const TRect inner = box.inset(textMargin, 0, textMargin, 0);
                canvas.setClip(inner);
                canvas.text(inner, content, font(), text, TextAlign::LeftCentre);
                canvas.clearClip();
            }
            if (framed) {
                canvas.focusRect(box);
            }
        }
    }
}

}  // namespace platform
