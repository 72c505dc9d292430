#include "platform/widgets/TControl.h"

#include "platform/widgets/TForm.h"
#include "platform/widgets/Toolkit.h"

namespace platform {

// The font is copied, so a later TForm::setFont() does not alter this control.
TControl::TControl(TForm& form) : form_(form), font_(form.font()) {
    form.adopt(this);
}

TControl::~TControl() = default;

// Called from the derived constructors because kind() is pure virtual here and answers only once
// the derived part is being built.
void TControl::createPeer() {
    peer_ = form_.toolkit().makePeer(*this);
}

void TControl::tell(Change what) {
    // Until createPeer() has run there is no peer, and the change is only stored.
    if (peer_) {
        peer_->changed(what);
    }
}

void TControl::setGeometry(int left, int top, int width, int height) {
    bounds_ = {left, top, width, height};
    tell(Change::Bounds);
}

void TControl::resize(int width, int height) {
    setGeometry(bounds_.left, bounds_.top, width, height);
}

void TControl::setVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    tell(Change::Visible);
}

void TControl::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    // The derived class reacts before the peer hears of the change, so the peer finds its state
    // already adjusted.
    enabledChanged();
    tell(Change::Enabled);
}

void TControl::setHint(const std::string& hint) {
    hint_ = hint;
    tell(Change::Hint);
}

void TControl::setShowHint(bool show) {
    showHint_ = show;
    tell(Change::Hint);
}

void TControl::setCursor(TCursor cursor) {
    cursor_ = cursor;
    tell(Change::Cursor);
}

void TControl::setFont(const TFont& font) {
    font_ = font;
    tell(Change::Font);
}

void TControl::setBold(bool bold) {
    TFont font = font_;
    font.bold = bold;
    setFont(font);
}

void TControl::setFontColor(TColor color) {
    TFont font = font_;
    font.color = color;
    setFont(font);
}

void TControl::repaint() {
    peer_->repaintNow();
}

TGraphicControl::~TGraphicControl() {
    form().forget(*this);
}

}  // namespace platform
