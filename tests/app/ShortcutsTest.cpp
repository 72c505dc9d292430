#include <gtest/gtest.h>

#include "tests/support/FormBench.h"
#include "tests/support/Traces.h"

namespace {

using Shown = platform::ScriptedDialogs::Shown;

struct KeyCase {
    const char* name;
    QKeySequence key;
    std::string frames;          // what goes on the line
    std::vector<QString> boxes;  // the boxes it opens, declined or cancelled
};

TEST(Shortcuts, EachKeyDoesWhatItsButtonDoes) {
    const std::string m1Stop = "w2F8:50 p5 w2F8:32 p5 w2F8:00 p5";
    const std::string m2Stop = "w2F8:70 p5 w2F8:32 p5 w2F8:00 p5";
    for (const KeyCase& c : {
             KeyCase{"F5", QKeySequence(Qt::Key_F5), probeTrace(0x4F), {}},
             KeyCase{"Ctrl+L", QKeySequence(Qt::CTRL | Qt::Key_L), LockTrace, {}},
             KeyCase{"Escape", QKeySequence(Qt::Key_Escape), m1Stop + " " + m2Stop, {}},
             KeyCase{"Ctrl+R",
                     QKeySequence(Qt::CTRL | Qt::Key_R),
                     "",
                     {"Sigurno hoces Citanje EEPROMA?"}},
             KeyCase{"Ctrl+W",
                     QKeySequence(Qt::CTRL | Qt::Key_W),
                     "",
                     {"Sigurno hoces programiranje?"}},
             KeyCase{"Ctrl+O", QKeySequence(Qt::CTRL | Qt::Key_O), "", {""}},
             KeyCase{"Ctrl+S", QKeySequence(Qt::CTRL | Qt::Key_S), "", {""}},
         }) {
        FormBench bench;
        TForm1& form = bench.start();
        ASSERT_TRUE(bench.activated);
        // Off the stop mark, so that Stop has something to send.
        form.TrackBar1->setPosition(30);
        form.TrackBar2->setPosition(70);
        bench.trace.clear();
        bench.dialogs.shown.clear();

        QTest::keySequence(&form, c.key);
        EXPECT_EQ(bench.trace.str(), c.frames) << c.name;
        EXPECT_EQ(bench.dialogs.texts(), c.boxes) << c.name;
    }
}

TEST(Shortcuts, AKeyIsIgnoredWhileItsButtonIsDisabled) {
    FormBench bench;
    TForm1& form = bench.start();
    bench.unit.faults.silent = true;
    form.Image1Click();
    ASSERT_FALSE(form.SpeedButton2->isEnabled());
    bench.dialogs.shown.clear();
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_R));
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_W));
    EXPECT_TRUE(bench.dialogs.shown.empty());
}

TEST(Shortcuts, ButtonsWithoutAHintShowTheirKey) {
    FormBench bench;
    TForm1& form = bench.make();
    EXPECT_EQ(form.SpeedButton7->toolTip(), "Ctrl+O");
    EXPECT_EQ(form.SpeedButton4->toolTip(), "Ctrl+S");
    EXPECT_EQ(form.SpeedButton2->toolTip(), "Ctrl+R");
    EXPECT_EQ(form.SpeedButton8->toolTip(), "Ctrl+W");
    EXPECT_EQ(form.SpeedButton6->toolTip(), "Esc");
    EXPECT_EQ(form.SpeedButton12->toolTip(), "Esc");
    // Their own hints stay.
    EXPECT_EQ(form.SpeedButton9->toolTip(),
              "Zakljucaj tastaturu na Laseru (komanda samo sa PC-ja) ");
    EXPECT_EQ(form.Image1->toolTip(), "Osvezi komunikaciju");
}

}  // namespace
