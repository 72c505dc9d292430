/*
 * Drives the widgets on the headless toolkit and checks what they tell their handlers and what
 * they show. No two tests share a ControlBench, so counts and focus start afresh. The User...
 * calls play the operator, while setters and click() play the program; much of what is checked is
 * which of the two fires a handler. Handlers write to locals captured by reference, and the test
 * compares these after the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TComboBox.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TGauge.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TSpeedButton.h"
#include "platform/widgets/TStatusBar.h"
#include "tests/widgets/ControlBench.h"

namespace {

using platform::TPoint;

TEST(Gauge, RepaintsAtOnceOncePerShownPercentageAndForANewColourOnly) {
    ControlBench bench;
    auto& gauge = bench.make<platform::TGauge>();
    gauge.setGeometry(0, 0, 81, 17);
    gauge.setRange(0, 127);
    const auto sweep = [&] {
        for (int progress = 0; progress <= 127; ++progress) {
            gauge.setProgress(progress);
        }
    };
    sweep();
    EXPECT_EQ(gauge.percent(), 100);
    // One step is 100/127, less than 1%, so the 128 steps pass through every whole percentage. The
    // gauge already stands at 0%, which leaves the 100 changes from 1% to 100%; setting the
    // geometry and the range adds none.
    EXPECT_EQ(gauge.immediateRepaints(), 100);
    // A second run starts at 100%, so its first step back to 0% repaints too: 101 in all.
    sweep();
    EXPECT_EQ(gauge.immediateRepaints(), 100 + 101);
    // The toolkit's own count agrees with the gauge's: 100 and 101 repaints.
    EXPECT_EQ(bench.toolkit.repaints(gauge), 201);

    // The colour it already has is no change and costs no repaint.
    gauge.setForeColor(gauge.foreColor());
    EXPECT_EQ(gauge.immediateRepaints(), 201);
    gauge.setForeColor(platform::clNavy);
    EXPECT_EQ(gauge.immediateRepaints(), 202);
    // A hidden gauge takes the new colour but does not repaint at once, so the count stays at 202.
    gauge.hide();
    gauge.setForeColor(platform::clRed);
    EXPECT_EQ(gauge.foreColor(), platform::clRed);
    EXPECT_EQ(gauge.immediateRepaints(), 202);
}

TEST(Gauge, PercentIsRoundedDown) {
    struct Case {
        int min, max, progress, percent;
    };
    // 126 of 127 is 99.2% and gives 99, so 100 appears only at the maximum. Progress below the
    // minimum is not clamped: -1 of 0..3 is -33.3%, which rounds down to -34 where integer
    // division alone would give -33. The range 5..5 has no width and must give 0, not a division
    // by zero.
    for (const Case& c :
         {Case{0, 127, 0, 0}, Case{0, 127, 1, 0}, Case{0, 127, 2, 1}, Case{0, 127, 126, 99},
          Case{0, 127, 127, 100}, Case{10, 20, 15, 50}, Case{0, 3, -1, -34}, Case{5, 5, 5, 0}}) {
        ControlBench bench;
        auto& gauge = bench.make<platform::TGauge>();
        gauge.setRange(c.min, c.max);
        gauge.setProgress(c.progress);
        EXPECT_EQ(gauge.percent(), c.percent) << c.progress << " of " << c.min << ".." << c.max;
    }
}

TEST(CheckBox, EachOperatorToggleClicksOnceAfterTheStateChangedAndTheProgramNever) {
    ControlBench bench;
    auto& box = bench.make<platform::TCheckBox>("Enable");
    std::vector<bool> seen;
    // The handler reads the state itself, so the values in `seen` show that the box had changed
    // before the click was reported.
    box.OnClick = [&] { seen.push_back(box.isChecked()); };
    box.setChecked(true);
    box.setChecked(false);
    EXPECT_TRUE(seen.empty());
    box.UserToggle(true);
    box.UserToggle(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    box.setEnabled(false);
    // While disabled, the toggle neither changes the state nor reports a click.
    box.UserToggle(true);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(box.isChecked());
}

TEST(ComboBox, OperatorEditsAndChoicesChangeButTheProgramsNever) {
    ControlBench bench;
    auto& box = bench.make<platform::TComboBox>();
    std::vector<std::string> seen;
    box.OnChange = [&] { seen.push_back(box.text()); };
    box.setText("COM2");
    box.setItems({"COM1", "COM2", "COM3"});
    // UserTextChanged only brings the box's text up to date; it is UserEdit and UserChoose that
    // report a change.
    box.UserTextChanged("COM");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(box.text(), "COM");
    box.UserEdit("COM4");
    // The entry's text is in the box by then, also when it equals the old text.
    box.UserChoose(2);
    // Choosing the same entry again is reported again, hence COM3 twice. Index 7 is beyond the
    // three items and reports nothing.
    box.UserChoose(2);
    box.UserChoose(7);
    EXPECT_EQ(seen, (std::vector<std::string>{"COM4", "COM3", "COM3"}));
    EXPECT_EQ(box.itemText(1), "COM2");
    // Index 3 is one past the last item and must be harmless to ask for.
    EXPECT_EQ(box.itemText(3), "");
}

TEST(Edit, EachKeyGoesToOnKeyPressButAHeldEntersRepeatsDoNot) {
    ControlBench bench;
    auto& edit = bench.make<platform::TEdit>("50");
    std::string keys;
    edit.OnKeyPress = [&](char key) { keys += key; };
    // The second argument tells whether the key is repeating because it is held. A held 7 passes
    // both times, while of the three Enters only the first does, so five calls leave three
    // characters.
    edit.UserKeyPress('7', false);
    edit.UserKeyPress('7', true);
    edit.UserKeyPress('\r', false);
    edit.UserKeyPress('\r', true);
    edit.UserKeyPress('\r', true);
    EXPECT_EQ(keys, "77\r");
    // Text changes, whether from the operator's side or by setText, are no key presses and leave
    // `keys` as it was.
    edit.UserTextChanged("77");
    EXPECT_EQ(edit.text(), "77");
    edit.setText("12");
    EXPECT_EQ(keys, "77\r");
}

TEST(Edit, OnlyAsciiCharactersReachOnKeyPress) {
    ControlBench bench;
    auto& edit = bench.make<platform::TEdit>("");
    std::string keys;
    edit.OnKeyPress = [&](char key) { keys += key; };
    // Control characters up to 0x7F pass; from 0x80 on a character is dropped, not cut down to a
    // char. U+0161 cut to its low byte would arrive as 0x61, the letter a. The last value is a
    // lone surrogate, which C++ does not allow as a character literal, hence the cast.
    for (char32_t typed : {U'7', U'\b', U'\x1b', U'\x7f', U'\x80', U'\u00e9', U'\u0161', U'\uffff',
                           U'\U0001F600', char32_t(0xD83D)}) {
        edit.UserKeyPress(typed, false);
    }
    EXPECT_EQ(keys, "7\b\x1b\x7f");
}

TEST(Button, AClickByTheProgramIsIgnoredWhileDisabled) {
    ControlBench bench;
    auto& button = bench.make<platform::TButton>("Send");
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    button.click();
    button.setEnabled(false);
    // click() checks the enabled state itself, so program code need not do so before calling it.
    button.click();
    EXPECT_EQ(clicks, 1);
}

TEST(Label, AutoSizeFollowsTheCaptionFromTheTopLeft) {
    ControlBench bench;
    auto& label = bench.make<platform::TLabel>("Port");
    label.setGeometry(10, 20, 200, 30);
    const platform::TextMetrics& metrics = bench.toolkit.metrics();
    // The longer caption comes first, so the label must both grow and shrink. The top left corner
    // stays at 10,20 while the 200 by 30 size gives way to the measured one. The expected size
    // comes from the toolkit's metrics, so the test depends on no particular font width.
    for (const std::string caption : {"A much longer caption than before", "Hi"}) {
        label.setCaption(caption);
        EXPECT_EQ(label.bounds(), (platform::TRect{10, 20, metrics.textWidth(label.font(), caption),
                                                   metrics.textHeight(label.font())}))
            << caption;
    }
    // With auto-size off the caption still changes, but the width stays the one measured for "Hi".
    label.setAutoSize(false);
    label.setCaption("A much longer caption than before");
    EXPECT_EQ(label.width(), metrics.textWidth(label.font(), "Hi"));
    EXPECT_EQ(label.caption(), "A much longer caption than before");
}

TEST(Label, ShowsItsHintOnlyWhenHintsAreOn) {
    ControlBench bench;
    auto& label = bench.make<platform::TLabel>("Port");
    label.setHint("Serial port");
    EXPECT_EQ(label.shownHint(), "");
    label.setShowHint(true);
    EXPECT_EQ(label.shownHint(), "Serial port");
    label.setShowHint(false);
    EXPECT_EQ(label.shownHint(), "");
    // The hint text is kept whether or not it is shown; setShowHint affects shownHint() alone.
    EXPECT_EQ(label.hint(), "Serial port");
}

TEST(Image, AReleaseOverItClicksWhereverThePressWas) {
    ControlBench bench;
    auto& image = bench.make<platform::TImage>();
    image.setGeometry(0, 0, 40, 30);
    int clicks = 0;
    image.OnClick = [&] { ++clicks; };
    // The image does not take the press, so a release needs no press before it to click.
    EXPECT_FALSE(image.UserMouseDown({5, 5}));
    // For a 40 by 30 image, 39,29 is the last point inside. 40,5 is just past the right edge and
    // 5,-1 just above the top, so one release of the three clicks.
    image.UserMouseUp({39, 29});
    image.UserMouseUp({40, 5});
    image.UserMouseUp({5, -1});
    EXPECT_EQ(clicks, 1);
}

TEST(SpeedButton, APressAndAReleaseOverItClickOnceAndAMoveOffCancels) {
    ControlBench bench;
    auto& button = bench.make<platform::TSpeedButton>("Start");
    button.setGeometry(0, 0, 105, 22);
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    button.UserMouseDown({5, 5});
    EXPECT_TRUE(button.isDown());
    button.UserMouseUp({5, 5});
    EXPECT_EQ(clicks, 1);

    button.UserMouseDown({5, 5});
    // x = 200 is past the 105 wide button: it comes up at once, and the release out there does not
    // click.
    button.UserMouseMove({200, 5});
    EXPECT_FALSE(button.isDown());
    button.UserMouseUp({200, 5});
    EXPECT_EQ(clicks, 1);
    // Being pressed has not given the button the focus.
    EXPECT_FALSE(button.hasFocus());
}

TEST(SpeedButton, ADisabledButtonIgnoresClicksAndShowsItsGreyedGlyph) {
    ControlBench bench;
    auto& button = bench.make<platform::TSpeedButton>("Start");
    const platform::TBitmap normal{1, 1, 1.0, {0xFFFF0000}};
    const platform::TBitmap greyed{1, 1, 1.0, {0xFF808080}};
    button.setGlyph(normal, greyed);
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    EXPECT_EQ(button.currentGlyph(), normal);
    button.setEnabled(false);
    EXPECT_EQ(button.currentGlyph(), greyed);
    // Both ways to a click are closed while disabled: the program's click() does nothing, and the
    // press is refused.
    button.click();
    EXPECT_FALSE(button.UserMouseDown({1, 1}));
    EXPECT_EQ(clicks, 0);
}

TEST(StatusBar, PanelsRunLeftToRightTheLastTakesTheRestAndMissingOnesAreIgnored) {
    ControlBench bench;
    auto& bar = bench.make<platform::TStatusBar>();
    bar.setGeometry(0, 0, 442, 19);
    bar.setPanelWidths({100, 150, 50});
    ASSERT_EQ(bar.panelCount(), 3);
    EXPECT_EQ(bar.panelRect(0), (platform::TRect{0, 0, 100, 19}));
    EXPECT_EQ(bar.panelRect(1), (platform::TRect{100, 0, 150, 19}));
    // The last panel starts at 100 + 150 = 250 and takes the remaining 442 - 250 = 192, whatever
    // width it was given (here 50).
    EXPECT_EQ(bar.panelRect(2), (platform::TRect{250, 0, 192, 19}));
    bar.setPanelText(1, "COM2");
    // Indices 3 and -1 lie on either side of the valid 0..2; writing to them must leave the real
    // panels alone.
    bar.setPanelText(3, "nowhere");
    bar.setPanelText(-1, "nowhere");
    EXPECT_EQ(bar.panelText(0), "");
    EXPECT_EQ(bar.panelText(1), "COM2");
    EXPECT_EQ(bar.panelText(3), "");
    // With a single panel left, index 1 no longer names one, and its text is gone.
    bar.setPanelWidths({100});
    EXPECT_EQ(bar.panelText(1), "");
}

TEST(Form, TheFirstActivationFocusesTheFirstControlAndEachFiresOnActivate) {
    ControlBench bench;
    auto& first = bench.make<platform::TEdit>("");
    auto& second = bench.make<platform::TEdit>("");
    bench.form.setTabOrder({&first, &second});
    int activations = 0;
    bench.form.OnActivate = [&] { ++activations; };
    bench.form.UserActivate();
    EXPECT_TRUE(first.hasFocus());
    // Focus is moved by hand so that the second activation would show if it went back to the first
    // control; it must stay where the operator left it.
    second.setFocus();
    bench.form.UserActivate();
    EXPECT_TRUE(second.hasFocus());
    EXPECT_EQ(activations, 2);
}

TEST(Form, OnCloseDecidesWhetherTheFormCloses) {
    ControlBench bench;
    bool allow = false;
    // The handler answers through its reference argument. The bench has already shown the form, so
    // a refused close must leave it visible.
    bench.form.OnClose = [&](bool& canClose) { canClose = allow; };
    EXPECT_FALSE(bench.form.close());
    EXPECT_TRUE(bench.form.isVisible());
    allow = true;
    EXPECT_TRUE(bench.form.close());
    EXPECT_FALSE(bench.form.isVisible());
}

TEST(Form, OnlyItsOwnKeysRunAnAction) {
    ControlBench bench;
    int runs = 0;
    bench.form.addShortCut({platform::TKey::S, platform::ssCtrl}, [&] { ++runs; });
    EXPECT_TRUE(bench.form.UserShortCut({platform::TKey::S, platform::ssCtrl}));
    // The modifiers must match too: S without Ctrl is not handled and runs nothing.
    EXPECT_FALSE(bench.form.UserShortCut({platform::TKey::S, platform::ssNone}));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(platform::ShortCutToText({platform::TKey::S, platform::ssCtrl}), "Ctrl+S");
    EXPECT_EQ(platform::ShortCutToText({platform::TKey::Escape, platform::ssNone}), "Esc");
    EXPECT_EQ(platform::ShortCutToText({platform::TKey::F5, platform::ssNone}), "F5");
}

TEST(Form, APointFindsTheTopmostPaintedControlThatTakesTheMouse) {
    ControlBench bench;
    auto& below = bench.make<platform::TImage>();
    below.setGeometry(0, 0, 50, 50);
    auto& above = bench.make<platform::TLabel>("x");
    // Auto-size goes off first so that the label keeps the 10 by 10 size set next. It was made
    // after the image and lies over it, so 15,15 is inside both and must find the label.
    above.setAutoSize(false);
    above.setGeometry(10, 10, 10, 10);
    EXPECT_EQ(bench.form.paintedControlAt({15, 15}), &above);
    EXPECT_EQ(bench.form.paintedControlAt({30, 30}), &below);
    // A hidden control no longer covers the one below. 60,60 is outside both, which gives a null
    // pointer.
    above.hide();
    EXPECT_EQ(bench.form.paintedControlAt({15, 15}), &below);
    EXPECT_EQ(bench.form.paintedControlAt({60, 60}), nullptr);
}

}  // namespace
