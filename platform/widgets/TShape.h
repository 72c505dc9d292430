#pragma once

#include <QWidget>

#include "platform/widgets/Colors.h"

namespace platform {

// A filled rectangle or circle with an outline.
class TShape : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Rectangle, Circle };
    explicit TShape(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    void setBrushColor(TColor color);
    TColor brushColor() const { return brush_; }
    void setPenColor(TColor color);
    TColor penColor() const { return pen_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    TColor brush_ = clWhite;
    TColor pen_ = clBlack;
};

}  // namespace platform
