/*
 * Gives controls and forms peers that need no screen, so that what a window system would decide
 * can be read back from the toolkit. Focus, mouse capture and paint counts live in the toolkit
 * rather than in the peers, so every peer it makes works on the same state through a reference,
 * and the toolkit must outlive them. A peer takes the focus or the capture by writing its own
 * control's or form's address there, and withdraws it only if the address is still its own. Text
 * is measured by arithmetic alone, which gives the same widths on every machine.
 */
#include "platform/widgets/headless/HeadlessToolkit.h"

#include <algorithm>

#include "platform/widgets/TControl.h"
#include "platform/widgets/TForm.h"

namespace platform {

namespace {

constexpr const char* ellipsis = "\xE2\x80\xA6";

}  // namespace

// Counts the bytes that start a character, then multiplies by the pitch. At height 12 the pitch is
// 6, or 7 in bold, so "abc" is 18 or 21 wide; an empty text is 0.
int FixedPitchMetrics::textWidth(const TFont& font, const std::string& text) const {
    int characters = 0;
    for (const unsigned char c : text) {
        // UTF-8 continuation bytes belong to the character before them.
        characters += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return characters * (font.height / 2 + (font.bold ? 1 : 0));
}

int FixedPitchMetrics::textHeight(const TFont& font) const {
    return font.height + 2;
}

std::string FixedPitchMetrics::elide(const TFont& font, const std::string& text, int width,
                                     TextElide where) const {
    if (textWidth(font, text) <= width) {
        return text;
    }
    // The floor of 1 keeps the division below defined for a font whose pitch works out as 0.
    const int pitch = std::max(1, textWidth(font, "x"));
    // One place is given up to the ellipsis. With a pitch of 6 and a width of 40, six places fit
    // and five remain for text; a width under two places leaves the ellipsis alone.
    const int room = std::max(0, width / pitch - 1);
    if (where == TextElide::Right) {
        return text.substr(0, std::size_t(room)) + ellipsis;
    }
    // The odd place goes to the head: a room of 5 keeps 3 in front of the ellipsis and 2 behind
    // it.
    const std::size_t head = std::size_t(room - room / 2);
    const std::size_t tail = std::size_t(room / 2);
    return text.substr(0, head) + ellipsis + text.substr(text.size() - tail);
}

class HeadlessToolkit::Peer final : public ControlPeer {
public:
    Peer(HeadlessToolkit& toolkit, TControl& control) : toolkit_(toolkit), control_(control) {}
    ~Peer() override {
        // The toolkit holds a bare pointer to the focused control, so it has to be dropped before
        // the control can go away.
        if (toolkit_.focused_ == &control_) {
            toolkit_.focused_ = nullptr;
        }
    }

    void changed(Change what) override {
        // A control that is hidden or disabled loses the focus and no other control receives it.
        // Other changes need nothing here, as there is no screen to update.
        if ((what == Change::Visible || what == Change::Enabled) &&
            toolkit_.focused_ == &control_ && (!control_.isVisible() || !control_.isEnabled())) {
            toolkit_.focused_ = nullptr;
        }
    }
    void repaintNow() override {
        auto found = std::find_if(toolkit_.repaints_.begin(), toolkit_.repaints_.end(),
                                  [this](const auto& entry) { return entry.first == &control_; });
        // The first repaint adds the control's entry with a count of 1; later ones raise it.
        if (found == toolkit_.repaints_.end()) {
            toolkit_.repaints_.emplace_back(&control_, 1);
        } else {
            ++found->second;
        }
    }
    bool focused() const override { return toolkit_.focused_ == &control_; }
    void setFocus() override {
        // Only a windowed control that takes input can hold the focus.
        if (control_.kind() != ControlKind::Painted && control_.isVisible() &&
            control_.isEnabled()) {
            toolkit_.focused_ = &control_;
        }
    }

private:
    HeadlessToolkit& toolkit_;
    TControl& control_;
};

class HeadlessToolkit::WindowPeer final : public FormPeer {
public:
    WindowPeer(HeadlessToolkit& toolkit, TForm& form) : toolkit_(toolkit), form_(form) {}
    ~WindowPeer() override {
        if (toolkit_.captured_ == &form_) {
            toolkit_.captured_ = nullptr;
        }
    }
    void changed(FormChange) override {}
    void show() override { visible_ = true; }
    bool visible() const override { return visible_; }
    bool close() override {
        // The form decides: when it refuses, the window stays visible and the caller gets false.
        const bool closing = form_.UserClose();
        if (closing) {
            visible_ = false;
        }
        return closing;
    }
    void repaintNow() override {}
    void restoreFocus() override {}
    void captureMouse(bool capture) override {
        // Capturing takes the mouse over from whichever form had it, while a release counts only
        // from the form that holds it now.
        if (capture) {
            toolkit_.captured_ = &form_;
        } else if (toolkit_.captured_ == &form_) {
            toolkit_.captured_ = nullptr;
        }
    }

private:
    HeadlessToolkit& toolkit_;
    TForm& form_;
    bool visible_ = false;
};

std::unique_ptr<FormPeer> HeadlessToolkit::makeFormPeer(TForm& form) {
    return std::make_unique<WindowPeer>(*this, form);
}

std::unique_ptr<ControlPeer> HeadlessToolkit::makePeer(TControl& control) {
    return std::make_unique<Peer>(*this, control);
}

int HeadlessToolkit::repaints(const TControl& control) const {
    auto found = std::find_if(repaints_.begin(), repaints_.end(),
                              [&](const auto& entry) { return entry.first == &control; });
    return found == repaints_.end() ? 0 : found->second;
}

}  // namespace platform
