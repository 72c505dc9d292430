#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/widgets/Colors.h"

namespace platform {

// A grid of text cells that the operator can select but not type into. Leading columns can be
// fixed (drawn in the fixed colour, never current). Cells are empty until written; writing a
// cell never moves the current cell.
//
// The operator moves the current cell with a left press on a free cell, the cursor keys (Page
// Up/Down by the rows shown, Home/End along the row, Ctrl+Home/End to the corners) and, while the
// grid has the focus, the wheel. A Shift press or a drag with the left button only widens the
// highlighted block from the current cell.
class TStringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    TStringGrid(int colCount, int rowCount, QWidget* parent = nullptr);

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

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);

    int currentCol() const { return col_; }
    int currentRow() const { return row_; }
    // Moves the current cell as the program does: no event for it.
    void setCurrentCell(int col, int row);

    // Asked before the operator moves the current cell, with the cell it would move to; false
    // keeps the current cell. Unset, every move is allowed.
    std::function<bool(int col, int row)> onSelectCell;

    // Top row shown, and the rows that fit.
    int topRow() const;
    int visibleRows() const;
    // Cell rectangle in viewport coordinates.
    QRect cellRect(int col, int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void updateScrollBar();
    bool hasFreeCells() const { return fixedCols_ < cols_ && rows_ > 0; }
    // The cell under a viewport point, which may lie outside the grid.
    QPoint cellUnder(QPoint at) const;
    std::optional<QPoint> keyTarget(const QKeyEvent& event) const;
    void selectCell(QPoint cell);
    void moveCurrent(int col, int row);
    void widenTo(QPoint cell);
    int cols_;
    int rows_;
    int fixedCols_ = 0;
    int colWidth_ = 64;
    int rowHeight_ = 24;
    TColor fixedColor_ = clSilver;
    TColor cellColor_ = clWhite;
    TColor textColor_ = clBlack;
    std::vector<QString> cells_;
    int col_ = 0;
    int row_ = 0;
    // The corner of the highlighted block opposite the current cell.
    int blockCol_ = 0;
    int blockRow_ = 0;
    bool dragging_ = false;
    int wheelDelta_ = 0;
};

}  // namespace platform
