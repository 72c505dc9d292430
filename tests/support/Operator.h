#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/widgets/Keys.h"
#include "platform/widgets/TComboBox.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TStringGrid.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TimerScheduler.h"
#include "platform/widgets/Toolkit.h"

// What an operator does to a window, the way each toolkit gets it: real input events on Qt, the
// controls' own user events on the headless toolkit.
class Operator {
public:
    virtual ~Operator() = default;

    // A left click in the middle of a button, check box, image or painted control.
    virtual void click(platform::TControl& control) = 0;
    // Focuses the box, selects all it holds and types over it, one character at a time.
    virtual void type(platform::TEdit& edit, const std::string& text) = 0;
    virtual void type(platform::TComboBox& box, const std::string& text) = 0;
    // Chooses an entry from the drop-down list.
    virtual void choose(platform::TComboBox& box, int index) = 0;
    // Presses and releases a key on a control.
    virtual void key(platform::TControl& control, platform::TKey key,
                     platform::TShiftState shift = {}) = 0;
    // Holds a key down on a control through `repeats` auto-repeats, then lets it go; `meanwhile`
    // runs before each repeat and before the release.
    virtual void holdKey(platform::TControl& control, platform::TKey key, int repeats,
                         const std::function<void()>& meanwhile) = 0;
    // Grabs the thumb, moves it through each position, lets go.
    virtual void drag(platform::TTrackBar& bar, std::initializer_list<int> positions) = 0;
    virtual void clickCell(platform::TStringGrid& grid, int col, int row, bool shift = false) = 0;
    // Presses on one cell, moves to another with the button held, lets go there.
    virtual void dragCells(platform::TStringGrid& grid, platform::TPoint from,
                           platform::TPoint to) = 0;
    virtual void wheel(platform::TControl& control, int delta) = 0;
    virtual void focus(platform::TControl& control) = 0;
    // The form's key, as the window gets it.
    virtual void shortcut(platform::TForm& form, platform::TShortCut key) = 0;
    // The window's close button.
    virtual void closeWindow(platform::TForm& form) = 0;
};

// One toolkit the window tests run on.
class TestKit {
public:
    virtual ~TestKit() = default;
    virtual std::unique_ptr<platform::Toolkit> toolkit(platform::TimerScheduler& timers) const = 0;
    virtual std::unique_ptr<Operator> makeOperator() const = 0;
    // Shows the form and lets its first activation run; false when it never became active.
    virtual bool start(platform::TForm& form) const = 0;
    // Lets the toolkit deliver what it has queued.
    virtual void processEvents() const = 0;
};

// The toolkit of this test program.
const TestKit& TheKit();
