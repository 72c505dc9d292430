#pragma once

namespace platform {

struct TPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TPoint&) const = default;
};

// A rectangle of whole pixels. right() and bottom() are the last pixels inside it.
struct TRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width - 1; }
    int bottom() const { return top + height - 1; }
    bool contains(TPoint p) const {
        return p.x >= left && p.x <= right() && p.y >= top && p.y <= bottom();
    }
    // Moved in by the given amounts on each side; negative amounts move out.
    TRect inset(int dLeft, int dTop, int dRight, int dBottom) const {
        return {left + dLeft, top + dTop, width - dLeft - dRight, height - dTop - dBottom};
    }
    TPoint centre() const { return {left + (width - 1) / 2, top + (height - 1) / 2}; }
    bool operator==(const TRect&) const = default;
};

}  // namespace platform
