#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/widgets/ControlPeer.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Keys.h"
#include "platform/widgets/TFont.h"

namespace platform {

class TControl;
class TGraphicControl;
class Toolkit;

// A top-level window of fixed client size that owns its controls, in creation order: later ones
// lie on top of earlier ones.
class TForm {
public:
    explicit TForm(Toolkit& toolkit);
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;
    virtual ~TForm();

    Toolkit& toolkit() const { return toolkit_; }
    FormPeer& peer() const { return *peer_; }

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& caption);
    int left() const { return left_; }
    int top() const { return top_; }
    void move(int left, int top);
    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }
    void setClientSize(int width, int height);
    // Controls made afterwards start with it.
    const TFont& font() const { return font_; }
    void setFont(const TFont& font);

    void show();
    bool isVisible() const;
    // Asks OnClose first; the form stays open when it says no. True when it closed.
    bool close();
    void repaint();

    // Fires on each activation; the first one also puts the focus on the first control.
    std::function<void()> OnActivate;
    // Asked before the form closes; setting canClose to false keeps it open.
    std::function<void(bool& canClose)> OnClose;

    // Keys the form takes before any control sees them.
    void addShortCut(TShortCut key, std::function<void()> action);
    std::vector<TShortCut> shortCuts() const;

    // The windowed controls the Tab key runs through, in order; the first one takes the focus
    // on the first activation.
    void setTabOrder(std::vector<TControl*> order);
    const std::vector<TControl*>& tabOrder() const { return tabOrder_; }

    const std::vector<std::unique_ptr<TControl>>& controls() const { return controls_; }
    // The topmost shown painted control under a point of the client area that takes the mouse.
    TGraphicControl* paintedControlAt(TPoint at) const;

    // The operator's input, as the peer reports it.
    // The system made the window the active one. While it is an icon, the activation counts only
    // once the window is restored.
    void UserActivate(bool minimised = false);
    // The window came back from an icon; active: it is the active window now.
    void UserRestore(bool active);
    // Whether the form may close.
    bool UserClose();
    // Runs the action of a key the form takes; false for any other key.
    bool UserShortCut(TShortCut key);
    // The left button and the mouse over the client area: the painted control under it takes
    // them, and the one pressed keeps them until the release.
    void UserMouseMove(TPoint at);
    void UserMouseDown(TPoint at);
    void UserMouseUp(TPoint at);
    void UserMouseLeave();
    // The mouse went to another window (a box, say): a press ends without a click.
    void UserCaptureLost();

    // A painted control is going: the mouse forgets it.
    void forget(const TGraphicControl& control);

    // Called by each control as it is made.
    void adopt(TControl* control);

protected:
    // Destroys the controls before the derived form's members go, so that none of their last
    // events reaches a half-destroyed form.
    void destroyControls();

private:
    struct Binding {
        TShortCut key;
        std::function<void()> action;
    };

    void hover(TGraphicControl* now);

    Toolkit& toolkit_;
    std::unique_ptr<FormPeer> peer_;
    std::vector<std::unique_ptr<TControl>> controls_;
    std::vector<TControl*> tabOrder_;
    std::vector<Binding> shortCuts_;
    std::string caption_;
    int left_ = 0;
    int top_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    TFont font_;
    bool activated_ = false;
    bool activationMissed_ = false;
    TGraphicControl* hovered_ = nullptr;
    TGraphicControl* pressed_ = nullptr;
};

}  // namespace platform
