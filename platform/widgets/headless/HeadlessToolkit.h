#pragma once

#include <memory>

#include "platform/widgets/Toolkit.h"

namespace platform {

// Text as a fixed-pitch face would run: each character as wide as half the font's height, one
// pixel more when bold.
class FixedPitchMetrics final : public TextMetrics {
public:
    int textWidth(const TFont& font, const std::string& text) const override;
    int textHeight(const TFont& font) const override;
    std::string elide(const TFont& font, const std::string& text, int width,
                      TextElide where) const override;
};

// Peers without a screen, for tests: the controls keep every property, the toolkit keeps the
// focus, and the tests hand the controls their user events.
class HeadlessToolkit final : public Toolkit {
public:
    std::unique_ptr<FormPeer> makeFormPeer(TForm& form) override;
    std::unique_ptr<ControlPeer> makePeer(TControl& control) override;
    const TextMetrics& metrics() const override { return metrics_; }

    const TControl* focused() const { return focused_; }
    // The form that holds the mouse while a press lasts.
    const TForm* mouseCapture() const { return captured_; }
    // How often each control was painted at once.
    int repaints(const TControl& control) const;

private:
    class Peer;
    class WindowPeer;

    FixedPitchMetrics metrics_;
    const TControl* focused_ = nullptr;
    const TForm* captured_ = nullptr;
    std::vector<std::pair<const TControl*, int>> repaints_;
};

}  // namespace platform
