/*
 * Feeds mouse, capture and activation reports straight into a TForm and checks where they end up.
 * Painted probes append what they receive to one shared log, so a single list shows both the order
 * of the calls and the coordinates after translation. The mouse table is replayed by one loop,
 * with a new form for every case, while the capture is read back from the toolkit. The activation
 * table spells its reports as letters and counts the OnActivate calls they lead to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/widgets/TEdit.h"
#include "platform/widgets/TForm.h"
#include "tests/widgets/ControlBench.h"

namespace {

using platform::TPoint;

// A painted control that writes down the mouse it is handed, in its own coordinates.
class Probe final : public platform::TGraphicControl {
public:
    Probe(platform::TForm& form, std::string name, std::vector<std::string>& log)
        : TGraphicControl(form), name_(std::move(name)), log_(log) {
        createPeer();
    }

    bool UserMouseDown(TPoint at) override { return note("down", at); }
    bool UserMouseMove(TPoint at) override { return note("move", at); }
    bool UserMouseUp(TPoint at) override { return note("up", at); }
    void UserMouseEnter() override { log_.push_back(name_ + " enter"); }
    void UserMouseLeave() override { log_.push_back(name_ + " leave"); }

private:
    // Writes name, event and position as one entry, so a press at 5,5 on A reads "A down 5,5", and
    // answers true whatever the event was.
    bool note(const char* what, TPoint at) {
        log_.push_back(name_ + " " + what + " " + std::to_string(at.x) + "," +
                       std::to_string(at.y));
        return true;
    }

    std::string name_;
    // Held by reference so that the probes of one form write into the same list, which keeps their
    // calls in order relative to each other.
    std::vector<std::string>& log_;
};

enum class Mouse { Move, Down, Up, Leave, CaptureLost };

struct Step {
    Mouse what;
    // In the form's coordinates. Leave and CaptureLost have no position: run ignores the field for
    // them and the tables leave it as {}.
    TPoint at;
};

// Calls the form's handlers directly and in order, so no window system or event queue comes
// between a step and its log entry.
void run(platform::TForm& form, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        switch (step.what) {
            case Mouse::Move:
                form.UserMouseMove(step.at);
                break;
            case Mouse::Down:
                form.UserMouseDown(step.at);
                break;
            case Mouse::Up:
                form.UserMouseUp(step.at);
                break;
            case Mouse::Leave:
                form.UserMouseLeave();
                break;
            case Mouse::CaptureLost:
                form.UserCaptureLost();
                break;
        }
    }
}

// A at 10,10 and B at 40,10, each 20 by 20; B is disabled where the case says so.
struct TwoProbes {
    // Declared first because the initialisers of a and b below use both bench and log, and members
    // are initialised in declaration order.
    ControlBench bench;
    std::vector<std::string> log;
    Probe& a = bench.make<Probe>("A", log);
    Probe& b = bench.make<Probe>("B", log);

    TwoProbes() {
        a.setGeometry(10, 10, 20, 20);
        b.setGeometry(40, 10, 20, 20);
    }
    // The capture is compared with the form, not with a probe: the form takes it on behalf of the
    // painted control that is pressed.
    bool held() const { return bench.toolkit.mouseCapture() == &bench.form; }
};

TEST(FormMouse, ThePaintedControlUnderTheMouseTakesItAndThePressedOneKeepsItUntilTheRelease) {
    struct Case {
        const char* name;
        bool bDisabled;
        std::vector<Step> steps;
        std::vector<std::string> log;
    };
    // In the drag case the form point 45,15 reaches A as 35,5 (45 - 10, 15 - 10). That is outside
    // its 20 by 20 box, so "A leave" comes first. B lies under the mouse there but is entered only
    // at the release, just before A gets its up. A lost capture is told as an up at -1,-1, a point
    // outside the control.
    const Case cases[] = {
        {"hover runs from control to control",
         false,
         {{Mouse::Move, {15, 15}}, {Mouse::Move, {45, 15}}, {Mouse::Leave, {}}},
         {"A enter", "A move 5,5", "A leave", "B enter", "B move 5,5", "B leave"}},
        {"a press and its drag stay with the pressed control, entered and left alone",
         false,
         {{Mouse::Move, {15, 15}},
          {Mouse::Down, {15, 15}},
          {Mouse::Move, {45, 15}},
          {Mouse::Move, {20, 20}},
          {Mouse::Move, {45, 15}},
          {Mouse::Up, {45, 15}}},
         {"A enter", "A move 5,5", "A down 5,5", "A leave", "A move 35,5", "A enter",
          "A move 10,10", "A leave", "A move 35,5", "B enter", "A up 35,5"}},
        {"the mouse leaving the window during a press leaves nothing",
         false,
         {{Mouse::Down, {15, 15}}, {Mouse::Leave, {}}, {Mouse::Up, {15, 15}}},
         {"A enter", "A down 5,5", "A up 5,5"}},
        {"a lost capture ends the press off the control, and the release reaches nobody",
         false,
         {{Mouse::Down, {15, 15}}, {Mouse::CaptureLost, {}}, {Mouse::Up, {15, 15}}},
         {"A enter", "A down 5,5", "A up -1,-1"}},
        {"a disabled control is entered and left but takes no press or move",
         true,
         {{Mouse::Move, {45, 15}},
          {Mouse::Down, {45, 15}},
          {Mouse::Up, {45, 15}},
          {Mouse::Move, {15, 15}}},
         {"B enter", "B leave", "A enter", "A move 5,5"}},
        {"away from the controls nothing is handed on",
         false,
         {{Mouse::Move, {100, 100}}, {Mouse::Down, {100, 100}}, {Mouse::Up, {100, 100}}},
         {}},
    };
    for (const Case& c : cases) {
        // Built anew for each case, since a hover or press left over from one would show up in the
        // next log.
        TwoProbes probes;
        probes.b.setEnabled(!c.bDisabled);
        run(probes.bench.form, c.steps);
        EXPECT_EQ(probes.log, c.log) << c.name;
    }
}

TEST(FormMouse, TheWindowHoldsTheMouseOnlyWhileAnEnabledControlIsPressed) {
    TwoProbes probes;
    probes.b.setEnabled(false);
    platform::TForm& form = probes.bench.form;
    form.UserMouseDown({15, 15});
    EXPECT_TRUE(probes.held());
    // The release lies outside A, yet it still has to end the press and give the capture back.
    form.UserMouseUp({100, 100});
    EXPECT_FALSE(probes.held());

    form.UserMouseDown({45, 15});
    EXPECT_FALSE(probes.held());
    form.UserMouseDown({100, 100});
    EXPECT_FALSE(probes.held());
}

// The window outlives its controls: what it reports after they are gone reaches none of them.
TEST(FormMouse, AControlGoingDuringItsPressGivesTheMouseBack) {
    // Makes destroyControls callable from the test, so that the controls can go while the form
    // lives on.
    struct Closing : platform::TForm {
        using TForm::destroyControls;
        using TForm::TForm;
    };
    platform::HeadlessToolkit toolkit;
    Closing form(toolkit);
    std::vector<std::string> log;
    // The pointer must not be used after destroyControls below; from there on the test reads only
    // the form, the toolkit and the log.
    auto* probe = new Probe(form, "A", log);
    probe->setGeometry(10, 10, 20, 20);
    form.UserMouseDown({15, 15});
    ASSERT_EQ(toolkit.mouseCapture(), &form);

    form.destroyControls();
    EXPECT_EQ(toolkit.mouseCapture(), nullptr);
    form.UserCaptureLost();
    form.UserMouseLeave();
    form.UserMouseUp({15, 15});
    EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A down 5,5"}));
}

// Started minimised, the window is activated while still an icon: that activation counts once
// the window is restored, as the active one.
TEST(FormActivation, AnActivationWhileMinimisedCountsWhenTheWindowIsRestoredActive) {
    // a: activated; m: activated while minimised; r: restored, active; i: restored, inactive.
    struct Case {
        const char* reports;
        int activations;
    };
    // In "mir" the inactive restore counts nothing, but the waiting activation survives it and
    // counts at r. In "mamr" the plain activation counts as the first, the second minimised one
    // waits, and the restore makes it two. A restore with nothing waiting adds nothing, as in "ar"
    // and "mrr".
    const Case cases[] = {
        {"a", 1},   {"m", 0},  {"mr", 1},   {"mi", 0},  {"mir", 1},
        {"mrr", 1}, {"ar", 1}, {"miar", 1}, {"mam", 1}, {"mamr", 2},
    };
    for (const Case& c : cases) {
        ControlBench bench;
        auto& first = bench.make<platform::TEdit>("");
        bench.form.setTabOrder({&first});
        int activations = 0;
        bench.form.OnActivate = [&] { ++activations; };
        for (const char report : std::string(c.reports)) {
            if (report == 'a' || report == 'm') {
                bench.form.UserActivate(report == 'm');
            } else {
                bench.form.UserRestore(report == 'r');
            }
        }
        EXPECT_EQ(activations, c.activations) << c.reports;
        // The edit is the only control in the tab order, so it has the focus exactly when at least
        // one activation counted; one that is still waiting must not move the focus.
        EXPECT_EQ(first.hasFocus(), c.activations > 0) << c.reports;
    }
}

}  // namespace
