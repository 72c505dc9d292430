/*
 * Draws a button with a caption and glyph, and turns a mouse press and release into OnClick.
 * UserMouseDown starts a press, UserMouseMove keeps down_ in step with whether the pointer is over
 * the button, and UserMouseUp ends the press and calls click() when the release is inside. The
 * setters and mouse handlers store their state first and then call tell(Change::Content); paint()
 * works out the look from that state.
 */
#include "platform/widgets/TSpeedButton.h"

#include "platform/widgets/TCanvas.h"

namespace platform {

namespace {

constexpr int glyphSpacing = 4;

}  // namespace

TSpeedButton::TSpeedButton(TForm& form, const std::string& caption)
    : TGraphicControl(form), caption_(caption) {
    createPeer();
}

void TSpeedButton::setCaption(const std::string& caption) {
    caption_ = caption;
    tell(Change::Content);
}

void TSpeedButton::setFlat(bool flat) {
    flat_ = flat;
    tell(Change::Content);
}

void TSpeedButton::setGlyph(const TBitmap& normal, const TBitmap& disabled) {
    normal_ = normal;
    disabled_ = disabled;
    tell(Change::Content);
}

// Falls back to the normal glyph when the button is disabled but has no disabled picture.
const TBitmap& TSpeedButton::currentGlyph() const {
    if (!isEnabled() && !disabled_.empty()) {
        return disabled_;
    }
    return normal_;
}

void TSpeedButton::click() {
    if (isEnabled() && OnClick) {
        OnClick();
    }
}

bool TSpeedButton::inside(TPoint at) const {
    return at.x >= 0 && at.y >= 0 && at.x < width() && at.y < height();
}

bool TSpeedButton::UserMouseDown(TPoint at) {
    if (!isEnabled() || !inside(at)) {
        return false;
    }
    pressed_ = true;
    down_ = true;
    tell(Change::Content);
    return true;
}

bool TSpeedButton::UserMouseMove(TPoint at) {
    if (!pressed_) {
        return false;
    }
    // pressed_ lasts until the release while down_ follows the pointer, so dragging off raises the
    // face and dragging back sinks it again.
    if (inside(at) != down_) {
        down_ = inside(at);
        tell(Change::Content);
    }
    return true;
}

bool TSpeedButton::UserMouseUp(TPoint at) {
    if (!pressed_) {
        return false;
    }
    // Cleared before click(), so an OnClick handler already finds isDown() false.
    pressed_ = false;
    down_ = false;
    tell(Change::Content);
    if (inside(at)) {
        click();
    }
    return true;
}

void TSpeedButton::UserMouseEnter() {
    hovered_ = true;
    tell(Change::Content);
}

void TSpeedButton::UserMouseLeave() {
    hovered_ = false;
    tell(Change::Content);
}

void TSpeedButton::enabledChanged() {
    // A disabled button sees no release: the press it had is over.
    pressed_ = false;
    down_ = false;
}

void TSpeedButton::paint(TCanvas& canvas) {
    if (flat_ && caption_.empty() && !hasGlyph()) {
        return;
    }
    const TRect box{0, 0, width(), height()};
    const bool sunken = down_;
    if (!flat_) {
        canvas.fillRect(box, clBtnFace);
        if (sunken) {
            drawFrame(canvas, box, cl3DDkShadow, clBtnHighlight);
            drawFrame(canvas, box.inset(1, 1, 1, 1), clBtnShadow, clBtnFace);
        } else {
            drawFrame(canvas, box, clBtnHighlight, cl3DDkShadow);
            drawFrame(canvas, box.inset(1, 1, 1, 1), cl3DLight, clBtnShadow);
        }
    } else if (sunken) {
        drawFrame(canvas, box, clBtnShadow, clBtnHighlight);
    } else if (hovered_ && isEnabled()) {
        drawFrame(canvas, box, clBtnHighlight, clBtnShadow);
    }

    // The glyph and caption are centred as one block and shift with the face when pressed.
    const TBitmap& glyph = currentGlyph();
    const int textWidth = caption_.empty() ? 0 : canvas.textWidth(font(), caption_);
    const int glyphWidth = glyph.empty() ? 0 : glyph.logicalWidth();
    const int glyphHeight = glyph.empty() ? 0 : glyph.logicalHeight();
    const int spacing = glyphWidth > 0 && textWidth > 0 ? glyphSpacing : 0;
    const int shift = sunken ? 1 : 0;
    // With width 100, a 16 wide glyph and 40 wide text, the block starts at (100 - 16 - 4 - 40) /
    // 2 = 20 and the text at 40; a sunken face adds 1 to both.
    int x = (width() - glyphWidth - spacing - textWidth) / 2 + shift;
    if (!glyph.empty()) {
        canvas.drawBitmap({x, (height() - glyphHeight) / 2 + shift}, glyph);
        x += glyphWidth + spacing;
    }
    if (textWidth > 0) {
        TColor ink = font().color;
        // Only the clWindowText colour is swapped for the button's own inks; a font with another
        // colour keeps it, even while disabled.
        if (ink == clWindowText) {
            ink = isEnabled() ? clBtnText : clGrayText;
        }
        canvas.text({x, shift, textWidth, height()}, caption_, font(), ink, TextAlign::LeftCentre);
    }
}

}  // namespace platform
