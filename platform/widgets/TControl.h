#pragma once

#include <memory>
#include <string>

#include "platform/widgets/ControlPeer.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/TFont.h"

namespace platform {

class TCanvas;
class TForm;

enum class TCursor { Default, HandPoint };

enum class ControlKind {
    TrackBar,
    Edit,
    Button,
    CheckBox,
    ComboBox,
    StaticText,
    StatusBar,
    StringGrid,
    // Painted on the form, without a window of its own.
    Painted,
};

// What every control has: a place on its form, visibility, whether it takes input, a hint, a
// cursor and a font. The form owns it; it owns its peer and tells it each change.
class TControl {
public:
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;
    virtual ~TControl();

    virtual ControlKind kind() const = 0;
    TForm& form() const { return form_; }
    ControlPeer& peer() const { return *peer_; }

    const TRect& bounds() const { return bounds_; }
    void setGeometry(int left, int top, int width, int height);
    void resize(int width, int height);
    int x() const { return bounds_.left; }
    int y() const { return bounds_.top; }
    int width() const { return bounds_.width; }
    int height() const { return bounds_.height; }

    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    const std::string& hint() const { return hint_; }
    void setHint(const std::string& hint);
    bool showHint() const { return showHint_; }
    void setShowHint(bool show);
    // The tooltip the operator sees: the hint, when hints are on.
    std::string shownHint() const { return showHint_ ? hint_ : std::string(); }

    TCursor cursor() const { return cursor_; }
    void setCursor(TCursor cursor);

    const TFont& font() const { return font_; }
    void setFont(const TFont& font);
    void setBold(bool bold);
    void setFontColor(TColor color);

    // Paints at once.
    void repaint();
    bool hasFocus() const { return peer_->focused(); }
    void setFocus() { peer_->setFocus(); }

    // Painted controls draw themselves; windowed ones may draw through the toolkit's canvas.
    virtual void paint(TCanvas&) {}

protected:
    explicit TControl(TForm& form);
    // Each control makes its peer once it is complete.
    void createPeer();
    void tell(Change what);
    virtual void enabledChanged() {}

private:
    TForm& form_;
    std::unique_ptr<ControlPeer> peer_;
    TRect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
    std::string hint_;
    bool showHint_ = false;
    TCursor cursor_ = TCursor::Default;
    TFont font_;
};

// A control without a window of its own: the form shows it and hands it the mouse over it.
class TGraphicControl : public TControl {
public:
    ~TGraphicControl() override;

    ControlKind kind() const override { return ControlKind::Painted; }
    // Whether the mouse goes through to what lies below.
    virtual bool transparentForMouse() const { return false; }

    // The operator's mouse, in the control's coordinates. Each returns whether the control took
    // it; one it does not take goes on to the form.
    virtual bool UserMouseDown(TPoint) { return false; }
    virtual bool UserMouseMove(TPoint) { return false; }
    virtual bool UserMouseUp(TPoint) { return false; }
    virtual void UserMouseEnter() {}
    virtual void UserMouseLeave() {}

protected:
    using TControl::TControl;
};

}  // namespace platform
