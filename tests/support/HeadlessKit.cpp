/*
 * Works the application's controls without a window system, by calling the User... methods through
 * which a native control would report input. TheKit() hands out the one kit, which makes the
 * toolkit and the operator and starts a form. The operator finds a control's kind by dynamic_cast
 * and sends the calls that kind expects, in the order a real device would cause them. Clicks,
 * keys, drags and wheel turns on a control that is hidden, disabled or on a hidden form are
 * dropped silently, so a test sees them only as a missing effect.
 */
#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TControl.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TSpeedButton.h"
#include "platform/widgets/headless/HeadlessToolkit.h"
#include "tests/support/Operator.h"

namespace {

using platform::TKey;
using platform::TScrollCode;

// The operator as a native control would report each action, straight to the controls. Like
// the window system, it reaches only controls that are shown and enabled.
class HeadlessOperator final : public Operator {
public:
    void click(platform::TControl& control) override {
        if (!reachable(control)) {
            return;
        }
        const platform::TPoint centre{control.width() / 2, control.height() / 2};
        if (auto* button = dynamic_cast<platform::TButton*>(&control)) {
            button->UserClick();
        } else if (auto* box = dynamic_cast<platform::TCheckBox*>(&control)) {
            box->UserToggle(!box->isChecked());
        } else if (auto* painted = dynamic_cast<platform::TGraphicControl*>(&control)) {
            // The click lands on whatever painted control lies on top at that point.
            const platform::TRect& at = control.bounds();
            // The centre is relative to the control, while the lookup takes form coordinates: a
            // control 50 wide at left 100 is probed at x = 125. If another control lies on top
            // there, the click is lost and goes to neither.
            platform::TGraphicControl* target =
                control.form().paintedControlAt({at.left + centre.x, at.top + centre.y});
            if (target == painted) {
                painted->UserMouseDown(centre);
                painted->UserMouseUp(centre);
            }
        }
    }
    // The text replaces what the edit held, since `typed` starts out empty. Each character is
    // reported as a key press, but the text changes only up to the maximum length, where 0 means
    // no limit: "1234" with a limit of 3 gives four presses and the texts "1", "12" and "123".
    void type(platform::TEdit& edit, const std::string& text) override {
        focus(edit);
        std::string typed;
        for (const char c : text) {
            edit.UserKeyPress(c, false);
            typed += c;
            if (edit.maxLength() == 0 || int(typed.size()) <= edit.maxLength()) {
                edit.UserTextChanged(typed);
            }
        }
    }
    // Reports the whole text after each character, so "48" arrives as "4" and then "48", again
    // starting from empty.
    void type(platform::TComboBox& box, const std::string& text) override {
        focus(box);
        std::string typed;
        for (const char c : text) {
            typed += c;
            box.UserEdit(typed);
        }
    }
    void choose(platform::TComboBox& box, int index) override {
        if (reachable(box)) {
            box.UserChoose(index);
        }
    }
    // Each kind of control answers only the keys listed for it, and anything else has no effect.
    // `shift` matters to the grid alone.
    void key(platform::TControl& control, TKey key, platform::TShiftState shift) override {
        if (!reachable(control)) {
            return;
        }
        if (auto* bar = dynamic_cast<platform::TTrackBar*>(&control)) {
            // The release is sent only if the bar accepted the press.
            if (bar->UserKeyDown(key)) {
                bar->UserKeyUp(key, false);
            }
        } else if (auto* grid = dynamic_cast<platform::TStringGrid*>(&control)) {
            grid->UserKeyDown(key, shift);
        } else if (auto* edit = dynamic_cast<platform::TEdit*>(&control)) {
            if (key == TKey::Enter) {
                edit->UserKeyPress('\r', false);
            }
        } else if (auto* check = dynamic_cast<platform::TCheckBox*>(&control)) {
            if (key == TKey::Space) {
                check->UserToggle(!check->isChecked());
            }
        } else if (auto* box = dynamic_cast<platform::TComboBox*>(&control)) {
            // Backspace takes off the last character, and an empty box gets no edit at all.
            if (key == TKey::Backspace && !box->text().empty()) {
                box->UserEdit(box->text().substr(0, box->text().size() - 1));
            }
        }
    }
    void holdKey(platform::TControl& control, TKey key, int repeats,
                 const std::function<void()>& meanwhile) override {
        if (!reachable(control)) {
            return;
        }
        // Auto-repeat comes as pairs of release and press, with the release flagged as a repeat;
        // only the last release is real. `meanwhile` runs before each pair and once before the
        // final release, so 2 repeats give three calls, in which a test can let time pass.
        if (auto* bar = dynamic_cast<platform::TTrackBar*>(&control)) {
            if (bar->UserKeyDown(key)) {
                for (int i = 0; i < repeats; ++i) {
                    meanwhile();
                    bar->UserKeyUp(key, true);
                    bar->UserKeyDown(key);
                }
                meanwhile();
                bar->UserKeyUp(key, false);
            }
        } else if (auto* edit = dynamic_cast<platform::TEdit*>(&control);
                   edit && key == TKey::Enter) {
            edit->UserKeyPress('\r', false);
            // The flag tells a repeated Enter from the first one. An edit is sent no release, so
            // the last `meanwhile` simply ends the hold.
            for (int i = 0; i < repeats; ++i) {
                meanwhile();
                edit->UserKeyPress('\r', true);
            }
            meanwhile();
        }
    }
    void drag(platform::TTrackBar& bar, std::initializer_list<int> positions) override {
        if (!reachable(bar)) {
            return;
        }
        // A thumb that stays put reports nothing: from 5, the positions 5, 7, 7, 9 send only 7 and
        // 9. `at` follows the requested positions, not the bar's own, and EndScroll is sent even
        // if nothing moved.
        int at = bar.position();
        for (const int position : positions) {
            if (position != at) {
                bar.UserScroll(TScrollCode::ThumbTrack, position);
                at = position;
            }
        }
        bar.UserScroll(TScrollCode::EndScroll);
    }
    void clickCell(platform::TStringGrid& grid, int col, int row, bool shift) override {
        if (!reachable(grid)) {
            return;
        }
        grid.setFocus();
        // The point is a column and a row, not pixels.
        grid.UserMouseDown({col, row}, shift);
        grid.UserMouseUp();
    }
    void dragCells(platform::TStringGrid& grid, platform::TPoint from,
                   platform::TPoint to) override {
        if (!reachable(grid)) {
            return;
        }
        grid.setFocus();
        grid.UserMouseDown(from, false);
        // A single move leads straight to the last cell; those in between are not reported.
        grid.UserMouseMove(to);
        grid.UserMouseUp();
    }
    void wheel(platform::TControl& control, int delta) override {
        if (!reachable(control)) {
            return;
        }
        if (auto* grid = dynamic_cast<platform::TStringGrid*>(&control)) {
            grid->UserWheel(delta);
        } else if (auto* bar = dynamic_cast<platform::TTrackBar*>(&control)) {
            bar->UserWheel(delta);
        }
    }
    void focus(platform::TControl& control) override { control.setFocus(); }
    void shortcut(platform::TForm& form, platform::TShortCut key) override {
        form.UserShortCut(key);
    }
    void closeWindow(platform::TForm& form) override { form.close(); }

private:
    // The form is checked as well, because a control can still count as visible after its window
    // has closed.
    static bool reachable(const platform::TControl& control) {
        return control.isVisible() && control.isEnabled() && control.form().isVisible();
    }
};

class HeadlessKit final : public TestKit {
public:
    // The scheduler is not used, as the headless toolkit is created without one.
    std::unique_ptr<platform::Toolkit> toolkit(platform::TimerScheduler&) const override {
        return std::make_unique<platform::HeadlessToolkit>();
    }
    std::unique_ptr<Operator> makeOperator() const override {
        return std::make_unique<HeadlessOperator>();
    }
    bool start(platform::TForm& form) const override {
        form.show();
        // Showing the form may already close it, and a closed form must not be activated.
        // Activation can close it too, so the result is read again afterwards.
        if (!form.isVisible()) {
            return false;
        }
        form.UserActivate();
        return form.isVisible();
    }
    // The operator calls the controls directly, so no input waits in a queue.
    void processEvents() const override {}
};

}  // namespace

const TestKit& TheKit() {
    // Created on the first call and kept to the end of the program. It holds no state, so tests
    // can share it.
    static const HeadlessKit kit;
    return kit;
}
