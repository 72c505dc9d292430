/*
 * Rewrites all rows of the grid from PatternImage: the row number in column 0, the M1 and M2 bytes
 * in columns 1 and 2.
 */
#include "app/Unit1.h"
#include "patterns/CellText.h"

void TForm1::RefreshPatternGrid() {
    for (std::size_t row = 0; row < patterns::PatternCount; ++row) {
        const int r = static_cast<int>(row);
        StringGrid1->setCell(1, r, patterns::CellText(PatternImage[patterns::m1Index(row)]));
        StringGrid1->setCell(2, r, patterns::CellText(PatternImage[patterns::m2Index(row)]));
        StringGrid1->setCell(0, r, patterns::CellText(r));
    }
}
