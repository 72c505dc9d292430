#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/widgets/Colors.h"
#include "platform/widgets/Keys.h"
#include "platform/widgets/TControl.h"

namespace platform {

// A grid of text cells that the operator can select but not type into. Leading columns can be
// fixed (drawn in the fixed colour, never current). Cells are empty until written; writing a
// cell never moves the current cell.
//
// The operator moves the current cell with a left press on a free cell, the cursor keys (Page
// Up/Down by the rows shown, Home/End along the row, Ctrl+Home/End to the corners) and, while the
// grid has the focus, the wheel. A Shift press or a drag with the left button only widens the
// highlighted block from the current cell. While the grid has the focus its current cell shows a
// focus frame in place of the highlight.
class TStringGrid final : public TControl {
public:
    static constexpr int wheelStep = 120;

    TStringGrid(TForm& form, int colCount, int rowCount);
    ControlKind kind() const override { return ControlKind::StringGrid; }

    int colCount() const { return cols_; }
    int rowCount() const { return rows_; }
    void setFixedCols(int count);
    int fixedCols() const { return fixedCols_; }
    void setDefaultColWidth(int width);
    int defaultColWidth() const { return colWidth_; }
    void setDefaultRowHeight(int height);
    int defaultRowHeight() const { return rowHeight_; }
    void setFixedColor(TColor color);
    TColor fixedColor() const { return fixedColor_; }
    void setCellColor(TColor color);
    TColor cellColor() const { return cellColor_; }
    void setTextColor(TColor color);
    TColor textColor() const { return textColor_; }

    std::string cell(int col, int row) const;
    void setCell(int col, int row, const std::string& text);

    int currentCol() const { return col_; }
    int currentRow() const { return row_; }
    // Moves the current cell as the program does: no event for it.
    void setCurrentCell(int col, int row);
    // Whether a cell lies in the highlighted block (drawn only while the grid is enabled).
    bool inBlock(int col, int row) const;

    // Asked before the operator moves the current cell, with the cell it would move to; false
    // keeps the current cell. Unset, every move is allowed.
    std::function<bool(int col, int row)> OnSelectCell;

    // Top row shown, the rows that fit, and the last top row the scroll bar reaches.
    int topRow() const { return topRow_; }
    int visibleRows() const;
    int maxTopRow() const;
    // Cell rectangle in the grid's coordinates, below the top row shown.
    TRect cellRect(int col, int row) const;
    // The cell under a point, which may lie outside the grid.
    TPoint cellAt(TPoint at) const;

    // The operator's input, as the peer reports it. A disabled grid takes none.
    // `clicks` is 2 for the second press of a double click, which is no press of its own: the
    // first one has selected.
    void UserMouseDown(TPoint cell, bool shift, int clicks = 1);
    void UserMouseMove(TPoint cell);
    void UserMouseUp();
    // Whether the grid took the key.
    bool UserKeyDown(TKey key, TShiftState shift);
    void UserWheel(int delta);
    // The scroll bar moved to show another top row.
    void UserScrollTo(int row);

    // The cells, in an area `width` wide and as high as the grid.
    void paintCells(TCanvas& canvas, int width) const;

private:
    bool hasFreeCells() const { return fixedCols_ < cols_ && rows_ > 0; }
    bool isFreeCell(TPoint cell) const;
    std::optional<TPoint> keyTarget(TKey key, TShiftState shift) const;
    void selectCell(TPoint cell);
    void moveCurrent(int col, int row);
    void widenTo(TPoint cell);
    std::size_t index(int col, int row) const;

    int cols_;
    int rows_;
    int fixedCols_ = 0;
    int colWidth_ = 64;
    int rowHeight_ = 24;
    TColor fixedColor_ = clSilver;
    TColor cellColor_ = clWhite;
    TColor textColor_ = clBlack;
    std::vector<std::string> cells_;
    int col_ = 0;
    int row_ = 0;
    // The corner of the highlighted block opposite the current cell.
    int blockCol_ = 0;
    int blockRow_ = 0;
    int topRow_ = 0;
    bool dragging_ = false;
    int wheelDelta_ = 0;
};

}  // namespace platform
