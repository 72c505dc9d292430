/*
 * Keeps a window's state, controls, tab order and shortcuts, and tells its peer what changed.
 * Input arrives through the User methods, which update the form and run the program's handlers.
 * Controls add themselves through adopt() and stay owned here until destroyControls().
 */
#include "platform/widgets/TForm.h"

#include <algorithm>

#include "platform/widgets/TControl.h"
#include "platform/widgets/Toolkit.h"

namespace platform {

// The peer is made before the members declared after it exist, so makeFormPeer() may keep the
// reference but must not read the caption, font or controls yet.
TForm::TForm(Toolkit& toolkit) : toolkit_(toolkit), peer_(toolkit.makeFormPeer(*this)) {}

TForm::~TForm() {
    destroyControls();
}

// The tab order holds plain pointers, so it is emptied before the controls they point to go.
// Popping from the back destroys the newest control first, an order that clear() does not promise.
// A second call finds nothing left to do, so a derived destructor may call it before ~TForm()
// does.
void TForm::destroyControls() {
    tabOrder_.clear();
    while (!controls_.empty()) {
        controls_.pop_back();
    }
}

void TForm::adopt(TControl* control) {
    controls_.emplace_back(control);
}

void TForm::setCaption(const std::string& caption) {
    caption_ = caption;
    peer_->changed(FormChange::Caption);
}

void TForm::move(int left, int top) {
    left_ = left;
    top_ = top;
    peer_->changed(FormChange::Bounds);
}

void TForm::setClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    peer_->changed(FormChange::Bounds);
}

void TForm::setFont(const TFont& font) {
    font_ = font;
    peer_->changed(FormChange::Font);
}

void TForm::show() {
    peer_->show();
}

bool TForm::isVisible() const {
    return peer_->visible();
}

bool TForm::close() {
    return peer_->close();
}

void TForm::repaint() {
    peer_->repaintNow();
}

void TForm::addShortCut(TShortCut key, std::function<void()> action) {
    shortCuts_.push_back({key, std::move(action)});
    peer_->changed(FormChange::Shortcuts);
}

std::vector<TShortCut> TForm::shortCuts() const {
    std::vector<TShortCut> keys;
    for (const Binding& binding : shortCuts_) {
        keys.push_back(binding.key);
    }
    return keys;
}

void TForm::setTabOrder(std::vector<TControl*> order) {
    tabOrder_ = std::move(order);
    peer_->changed(FormChange::TabOrder);
}

// Walks from the newest control to the oldest, so the first match is the topmost. The cast relies
// on kind(): only a TGraphicControl may answer Painted. A control that lets the mouse through does
// not end the search, so one below it can still be found.
TGraphicControl* TForm::paintedControlAt(TPoint at) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl& control = **it;
        if (control.kind() != ControlKind::Painted || !control.isVisible() ||
            !control.bounds().contains(at)) {
            continue;
        }
        auto& painted = static_cast<TGraphicControl&>(control);
        if (!painted.transparentForMouse()) {
            return &painted;
        }
    }
    return nullptr;
}

void TForm::UserActivate() {
    if (!activated_) {
        // Set before setFocus(), so an activation that arrives during that call does not move the
        // focus again.
        activated_ = true;
        if (!tabOrder_.empty()) {
            tabOrder_.front()->setFocus();
        }
    }
    if (OnActivate) {
        OnActivate();
    }
}

bool TForm::UserClose() {
    // Without a handler, or with one that leaves the flag alone, the form may close.
    bool canClose = true;
    if (OnClose) {
        OnClose(canClose);
    }
    return canClose;
}

bool TForm::UserShortCut(TShortCut key) {
    // With two bindings for the same key, the one added first runs and the other is never reached.
    const auto found = std::find_if(shortCuts_.begin(), shortCuts_.end(),
                                    [&](const Binding& binding) { return binding.key == key; });
    if (found == shortCuts_.end()) {
        return false;
    }
    found->action();
    return true;
}

}  // namespace platform
