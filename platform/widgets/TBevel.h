#pragma once

#include "platform/widgets/TControl.h"

namespace platform {

// A lowered frame drawn around an area; the mouse goes through it. Its hint is kept but never
// shown.
class TBevel final : public TGraphicControl {
public:
    explicit TBevel(TForm& form);
    bool transparentForMouse() const override { return true; }
    void paint(TCanvas& canvas) override;
};

}  // namespace platform
