/*
 * Declares a painted control whose outline and fill colours can change, while its kind is set once
 * at construction. It starts white with a black outline.
 */
#pragma once

#include "platform/widgets/Colors.h"
#include "platform/widgets/TControl.h"

namespace platform {

// A filled rectangle or circle with an outline.
class TShape final : public TGraphicControl {
public:
    enum class Kind { Rectangle, Circle };
    // Create it with new and do not delete it: the form takes ownership during construction.
    TShape(TForm& form, Kind kind);

    Kind shape() const { return kind_; }
    void setBrushColor(TColor color);
    TColor brushColor() const { return brush_; }
    void setPenColor(TColor color);
    TColor penColor() const { return pen_; }

    void paint(TCanvas& canvas) override;

private:
    Kind kind_;
    TColor brush_ = clWhite;
    TColor pen_ = clBlack;
};

}  // namespace platform
