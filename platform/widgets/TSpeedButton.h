#pragma once

#include <functional>
#include <string>

#include "platform/widgets/TBitmap.h"
#include "platform/widgets/TControl.h"

namespace platform {

// A speed button: raised with a glyph and caption, or flat (drawn only while the mouse is over
// it or it is pressed). The glyph has two states: normal, and greyed while disabled. A left
// press and release over it clicks; it never takes the focus.
class TSpeedButton final : public TGraphicControl {
public:
    TSpeedButton(TForm& form, const std::string& caption);

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& caption);
    void setFlat(bool flat);
    bool isFlat() const { return flat_; }
    void setGlyph(const TBitmap& normal, const TBitmap& disabled);
    bool hasGlyph() const { return !normal_.empty(); }
    // The glyph that is drawn now, for the button's enabled state.
    const TBitmap& currentGlyph() const;
    bool isDown() const { return down_; }

    std::function<void()> OnClick;
    // Clicks as the operator would; a disabled button ignores it.
    void click();

    bool UserMouseDown(TPoint at) override;
    bool UserMouseMove(TPoint at) override;
    bool UserMouseUp(TPoint at) override;
    void UserMouseEnter() override;
    void UserMouseLeave() override;

    void paint(TCanvas& canvas) override;

private:
    bool inside(TPoint at) const;
    void enabledChanged() override;

    std::string caption_;
    bool flat_ = false;
    bool hovered_ = false;
    bool pressed_ = false;
    bool down_ = false;
    TBitmap normal_;
    TBitmap disabled_;
};

}  // namespace platform
