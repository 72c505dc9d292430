/*
 * Lays out and paints a row of text panels. setPanelWidths decides how many panels there are and
 * keeps texts_ the same length as widths_, which lets paint() and the text accessors index both by
 * panel number.
 */
#include "platform/widgets/TStatusBar.h"

#include <algorithm>

#include "platform/widgets/TCanvas.h"

namespace platform {

namespace {

// Room between panels and around the text inside a panel.
constexpr int panelGap = 2;
constexpr int textMargin = 3;

}  // namespace

TStatusBar::TStatusBar(TForm& form) : TControl(form) {
    createPeer();
}

void TStatusBar::setPanelWidths(const std::vector<int>& widths) {
    widths_ = widths;
    // Panels that remain keep their text, added ones start empty, and texts past the new count are
    // dropped.
    texts_.resize(widths_.size());
    tell(Change::Content);
}

void TStatusBar::setPanelText(int index, const std::string& text) {
    if (index < 0 || index >= panelCount()) {
        return;
    }
    texts_[std::size_t(index)] = text;
    tell(Change::Content);
}

std::string TStatusBar::panelText(int index) const {
    if (index < 0 || index >= panelCount()) {
        return std::string();
    }
    return texts_[std::size_t(index)];
}

TRect TStatusBar::panelRect(int index) const {
    int left = 0;
    for (int i = 0; i < index; ++i) {
        left += widths_.at(std::size_t(i));
    }
    const bool last = index == panelCount() - 1;
    // With widths 50, 80 and 30 in a bar 300 wide, the last panel starts at 130 and gets 170
    // rather than its own 30. Panels already past the right edge leave it 0, not a negative width.
    const int panel = last ? std::max(0, width() - left) : panelWidth(index);
    return {left, 0, panel, height()};
}

void TStatusBar::setColor(TColor color) {
    color_ = color;
    tell(Change::Content);
}

void TStatusBar::paint(TCanvas& canvas) {
    canvas.fillRect({0, 0, width(), height()}, color_);
    for (int i = 0; i < panelCount(); ++i) {
        const bool last = i == panelCount() - 1;
        const TRect box = panelRect(i).inset(0, panelGap, last ? 0 : panelGap, 0);
        // Too small to hold both edges of a frame.
        if (box.width < 2 || box.height < 2) {
            continue;
        }
        drawFrame(canvas, box, clBtnShadow, clBtnHighlight);
        const TRect textArea = box.inset(textMargin, 1, textMargin, 1);
        canvas.text(textArea,
                    canvas.elide(font(), texts_[std::size_t(i)], textArea.width, TextElide::Right),
                    font(), font().color, TextAlign::LeftCentre);
    }
}

}  // namespace platform
