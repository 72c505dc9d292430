#include "platform/widgets/TForm.h"

#include <algorithm>

#include "platform/widgets/TControl.h"
#include "platform/widgets/Toolkit.h"

namespace platform {

namespace {

TPoint inside(const TControl& control, TPoint at) {
    return {at.x - control.x(), at.y - control.y()};
}

}  // namespace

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

void TForm::UserActivate(bool minimised) {
    activationMissed_ = minimised;
    if (minimised) {
        return;
    }
    peer_->restoreFocus();
    if (!activated_) {
        activated_ = true;
        if (!tabOrder_.empty()) {
            tabOrder_.front()->setFocus();
        }
    }
    if (OnActivate) {
        OnActivate();
    }
}

void TForm::UserRestore(bool active) {
    // Started minimised, the window is first activated while still an icon.
    if (activationMissed_ && active) {
        UserActivate();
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

void TForm::hover(TGraphicControl* now) {
    if (now == hovered_) {
        return;
    }
    TGraphicControl* before = hovered_;
    hovered_ = now;
    if (before != nullptr) {
        before->UserMouseLeave();
    }
    if (now != nullptr) {
        now->UserMouseEnter();
    }
}

void TForm::UserMouseMove(TPoint at) {
    // While pressed, only the pressed control is entered and left, as its press is the
    // mouse's.
    TGraphicControl* under = paintedControlAt(at);
    hover(pressed_ == nullptr || under == pressed_ ? under : nullptr);
    TGraphicControl* target = pressed_ != nullptr ? pressed_ : hovered_;
    if (target != nullptr && target->isEnabled()) {
        target->UserMouseMove(inside(*target, at));
    }
}

void TForm::UserMouseDown(TPoint at) {
    hover(paintedControlAt(at));
    if (hovered_ == nullptr || !hovered_->isEnabled()) {
        return;
    }
    // The control pressed gets the moves and the release until the button is up, whether or
    // not it took the press itself.
    peer_->captureMouse(true);
    pressed_ = hovered_;
    pressed_->UserMouseDown(inside(*pressed_, at));
}

void TForm::UserMouseUp(TPoint at) {
    TGraphicControl* target = pressed_;
    if (target == nullptr) {
        return;
    }
    // The press is over before the click runs, which may open a modal box.
    pressed_ = nullptr;
    peer_->captureMouse(false);
    hover(paintedControlAt(at));
    target->UserMouseUp(inside(*target, at));
}

void TForm::UserMouseLeave() {
    if (pressed_ == nullptr) {
        hover(nullptr);
    }
}

void TForm::UserCaptureLost() {
    TGraphicControl* target = pressed_;
    if (target != nullptr) {
        pressed_ = nullptr;
        target->UserMouseUp({-1, -1});
    }
}

void TForm::forget(const TGraphicControl& control) {
    if (pressed_ == &control) {
        pressed_ = nullptr;
        peer_->captureMouse(false);
    }
    if (hovered_ == &control) {
        hovered_ = nullptr;
    }
}

}  // namespace platform
