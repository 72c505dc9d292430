/*
 * Checks that keyboard shortcuts do the work of their buttons, do nothing while the button is
 * disabled, and appear in the hints. The main test pairs a key with the register trace and the
 * boxes it should cause and runs each pair on a fresh bench, so no case inherits slider positions
 * or dialogs from another. Both results are compared whole, so a stray byte or an extra box fails
 * the case.
 */
#include <gtest/gtest.h>

#include "tests/support/FormBench.h"
#include "tests/support/Traces.h"

namespace {

using Shown = platform::ScriptedDialogs::Shown;

struct KeyCase {
    const char* name;
    platform::TShortCut key;
    std::string frames;              // what goes on the line
    std::vector<std::string> boxes;  // the boxes it opens, declined or cancelled
};

TEST(Shortcuts, EachKeyDoesWhatItsButtonDoes) {
    // A stop is an ordinary speed frame with the middle position: 0x32 is 50. Each byte is
    // followed by a pause of 5 ms.
    const std::string m1Stop = "w2F8:50 p5 w2F8:32 p5 w2F8:00 p5";
    const std::string m2Stop = "w2F8:70 p5 w2F8:32 p5 w2F8:00 p5";
    for (const KeyCase& c : {
             KeyCase{"F5", {platform::TKey::F5, platform::ssNone}, probeTrace(0x4F), {}},
             KeyCase{"Ctrl+L", {platform::TKey::L, platform::ssCtrl}, LockTrace, {}},
             KeyCase{
                 "Escape", {platform::TKey::Escape, platform::ssNone}, m1Stop + " " + m2Stop, {}},
             KeyCase{"Ctrl+R",
                     {platform::TKey::R, platform::ssCtrl},
                     "",
                     {"Sigurno hoces Citanje EEPROMA?"}},
             KeyCase{"Ctrl+W",
                     {platform::TKey::W, platform::ssCtrl},
                     "",
                     {"Sigurno hoces programiranje?"}},
             KeyCase{"Ctrl+O", {platform::TKey::O, platform::ssCtrl}, "", {""}},
             KeyCase{"Ctrl+S", {platform::TKey::S, platform::ssCtrl}, "", {""}},
         }) {
        FormBench bench;
        TForm1& form = bench.start();
        ASSERT_TRUE(bench.activated);
        // Off the stop mark, so that Stop has something to send.
        form.TrackBar1->setPosition(30);
        form.TrackBar2->setPosition(70);
        // Cleared only after the sliders have moved, so that frames sent by the moves do not
        // count.
        bench.trace.clear();
        bench.dialogs.shown.clear();

        bench.op->shortcut(form, c.key);
        // For Ctrl+R and Ctrl+W this also shows that a declined question sends nothing to the
        // unit.
        EXPECT_EQ(bench.trace.str(), c.frames) << c.name;
        EXPECT_EQ(bench.dialogs.texts(), c.boxes) << c.name;
    }
}

TEST(Shortcuts, AKeyIsIgnoredWhileItsButtonIsDisabled) {
    FormBench bench;
    TForm1& form = bench.start();
    bench.unit.faults.silent = true;
    // The probe gets no answer, and that disables the buttons behind both keys.
    form.Image1Click();
    ASSERT_FALSE(form.SpeedButton2->isEnabled());
    bench.dialogs.shown.clear();
    bench.op->shortcut(form, {platform::TKey::R, platform::ssCtrl});
    bench.op->shortcut(form, {platform::TKey::W, platform::ssCtrl});
    EXPECT_TRUE(bench.dialogs.shown.empty());
}

TEST(Shortcuts, ButtonsWithoutAHintShowTheirKey) {
    FormBench bench;
    // The form is built but not started, so the hints must be in place before start-up runs.
    TForm1& form = bench.make();
    EXPECT_EQ(form.SpeedButton7->shownHint(), "Ctrl+O");
    EXPECT_EQ(form.SpeedButton4->shownHint(), "Ctrl+S");
    EXPECT_EQ(form.SpeedButton2->shownHint(), "Ctrl+R");
    EXPECT_EQ(form.SpeedButton8->shownHint(), "Ctrl+W");
    // Two buttons show the same key because Escape stops both motors.
    EXPECT_EQ(form.SpeedButton6->shownHint(), "Esc");
    EXPECT_EQ(form.SpeedButton12->shownHint(), "Esc");
    // Their own hints stay.
    EXPECT_EQ(form.SpeedButton9->shownHint(),
              "Zakljucaj tastaturu na Laseru (komanda samo sa PC-ja) ");
    EXPECT_EQ(form.Image1->shownHint(), "Osvezi komunikaciju");
}

}  // namespace
