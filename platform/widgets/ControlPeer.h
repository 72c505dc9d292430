#pragma once

namespace platform {

// What a control tells its peer has changed; the peer reads the new values from the control.
enum class Change { Bounds, Visible, Enabled, Hint, Cursor, Font, Content };

// Shows one control on one toolkit and reports the operator's input back to it.
class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void changed(Change what) = 0;
    // Paints the control now, not when the toolkit next gets round to it.
    virtual void repaintNow() = 0;
    virtual bool focused() const = 0;
    virtual void setFocus() = 0;
};

enum class FormChange { Caption, Bounds, Font, Shortcuts, TabOrder };

// Shows a form as a top-level window.
class FormPeer {
public:
    virtual ~FormPeer() = default;
    virtual void changed(FormChange what) = 0;
    virtual void show() = 0;
    virtual bool visible() const = 0;
    // Asks the form whether it may close (TForm::UserClose) and hides it if so; true when it
    // closed.
    virtual bool close() = 0;
    virtual void repaintNow() = 0;
    // The form counts the window activated: the focus goes back where it was when the window was
    // last active.
    virtual void restoreFocus() = 0;
    // While captured, the mouse goes to the form wherever it is.
    virtual void captureMouse(bool capture) = 0;
};

}  // namespace platform
