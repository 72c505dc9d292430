#pragma once

#include <functional>

#include "platform/widgets/TBitmap.h"
#include "platform/widgets/TControl.h"

namespace platform {

// A picture area, empty or showing a bitmap at its top left, that reports left clicks.
class TImage final : public TGraphicControl {
public:
    explicit TImage(TForm& form);
    void setPicture(const TBitmap& picture);
    const TBitmap& picture() const { return picture_; }

    std::function<void()> OnClick;

    // A release of the left button over the picture clicks, wherever the press was.
    bool UserMouseUp(TPoint at) override;

    void paint(TCanvas& canvas) override;

private:
    TBitmap picture_;
};

}  // namespace platform
