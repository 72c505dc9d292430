#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <thread>

#include "app/Unit1.h"
#include "platform/os/LinuxOs.h"
#include "platform/portio/SerialDriverBackend.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/QtTimerScheduler.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sim/PtyUnit.h"
#include "tests/support/Input.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// The unit serving a pseudo-terminal on a thread of its own.
class ServedUnit {
public:
    explicit ServedUnit(const std::string& link, sim::LaserUnit::Faults faults = {})
        : unit_(faults, link), thread_([this] { unit_.run(); }) {}
    ~ServedUnit() {
        unit_.stop();
        thread_.join();
    }
    sim::PtyUnit& operator*() { return unit_; }
    sim::PtyUnit* operator->() { return &unit_; }

    // Waits, boundedly, until the unit has seen `count` frames.
    bool awaitFrames(std::size_t count) {
        for (int i = 0; i < 200; ++i) {
            if (unit_.snapshot().frames.size() >= count) {
                return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

private:
    sim::PtyUnit unit_;
    std::thread thread_;
};

// The real window over the serial-driver backend, with the unit on a real pseudo-terminal and
// everything on the real clock.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>(
            FormServices{os, std::make_unique<platform::SerialDriverBackend>(os), dialogs, timers});
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 2000));
    }
    void TearDown() override { form.reset(); }

    TempDir dir;
    std::string link = dir.file("ttyLaser");
    std::optional<ServedUnit> unit{std::in_place, link};
    platform::LinuxOs os{
        platform::ComDeviceAssignment{{"COM1:", dir.file("none")}, {"COM2:", link}}};
    platform::ScriptedDialogs dialogs;
    platform::QtTimerScheduler timers;
    std::unique_ptr<TForm1> form;
};

TEST_F(EndToEnd, TheProbeConnectsAndASliderStepReachesTheUnit) {
    EXPECT_EQ(form->Shape1->brushColor(), platform::clGreen);
    EXPECT_EQ(form->StatusBar1->panelText(0), "COM2 (4800,N,8,1)");
    EXPECT_EQ((*unit)->lineSettings(), "4800 8N1");

    form->TrackBar1->setFocus();
    QTest::keyPress(form->TrackBar1, Qt::Key_Down);
    ASSERT_TRUE(unit->awaitFrames(2));
    const sim::LaserUnit seen = (*unit)->snapshot();
    EXPECT_EQ(seen.frames.back().bytes, (std::vector<std::uint8_t>{0x50, 51, 0}));
    EXPECT_EQ(seen.m1Speed, 51);
    QTest::keyRelease(form->TrackBar1, Qt::Key_Down);
}

TEST_F(EndToEnd, AllOf128BytesMoveBothWaysAndTheGapsKeepThePauses) {
    dialogs.answers = {true, true};
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(form->PatternImage, (*unit)->snapshot().eeprom);

    for (std::size_t a = 0; a < 128; ++a) {
        form->PatternImage[a] = std::uint8_t(0xAA ^ a);
    }
    QTest::mouseClick(form->SpeedButton8, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.size(), 2u);  // the two questions, no verification error
    const sim::LaserUnit seen = (*unit)->snapshot();
    EXPECT_EQ(seen.eeprom, form->PatternImage);

    // Each gap is one of the program's pauses, which the system may lengthen but never shortens.
    std::vector<double> fives, tens;
    for (const auto& frame : seen.frames) {
        const bool write = frame.bytes.front() == 0x57;
        for (const auto gap : frame.gapsNs) {
            (write ? tens : fives).push_back(double(gap) / 1e6);
        }
    }
    ASSERT_EQ(tens.size(), 2u * 128);
    ASSERT_EQ(fives.size(), 2u * (1 + 128 + 128));
    const auto quantile = [](std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        return v[std::size_t(q * double(v.size() - 1))];
    };
    EXPECT_GE(quantile(fives, 0.5), 5.0);
    EXPECT_GE(quantile(tens, 0.5), 10.0);
    // The unit timestamps bytes as its thread reads them: a read that comes late shortens the
    // next gap by what it lengthened the one before. Nearly all gaps still show the full pause.
    EXPECT_GE(quantile(fives, 0.05), 5.0 - 0.25);
    EXPECT_GE(quantile(tens, 0.05), 10.0 - 0.25);
}

TEST_F(EndToEnd, AVerificationFailureThroughTheTerminalIsReported) {
    (*unit)->update([](sim::LaserUnit& u) { u.faults.forgetfulAddress = 0; });
    form->PatternImage = (*unit)->snapshot().eeprom;
    form->PatternImage[0] ^= 0x01;
    dialogs.answers = {true};
    form->SpeedButton8Click();
    EXPECT_EQ(dialogs.texts().back(), "Verifikacija NEUSPESNA!! Ponovi programiranje. ");
}

TEST_F(EndToEnd, AVanishingDeviceNeitherCrashesNorHangsAndAPortChangeRecovers) {
    // The unit goes away ten frames into a read.
    std::thread pull([this] {
        if (unit->awaitFrames(11)) {
            (*unit)->hangUp();
        }
    });
    dialogs.answers = {true};
    form->SpeedButton2Click();
    pull.join();
    EXPECT_EQ(form->PatternImage[127], 0);
    QTest::mouseClick(form->Image1, Qt::LeftButton);
    EXPECT_EQ(form->Shape1->brushColor(), platform::clRed);

    // A new unit under the same name; choosing the port again claims it afresh.
    unit.reset();
    unit.emplace(link);
    form->ComboBox1->setFocus();
    form->ComboBox1->lineEdit()->selectAll();
    QTest::keyClicks(form->ComboBox1, "COM2");
    QTest::mouseClick(form->Image1, Qt::LeftButton);
    EXPECT_EQ(form->Shape1->brushColor(), platform::clGreen);
}

TEST_F(EndToEnd, ASecondCopyCannotClaimThePortTheFirstHolds) {
    platform::LinuxOs secondOs{platform::ComDeviceAssignment{{"COM2:", link}}};
    platform::ScriptedDialogs secondDialogs;
    TForm1 second({secondOs, std::make_unique<platform::SerialDriverBackend>(secondOs),
                   secondDialogs, timers});
    second.show();
    second.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second, 2000));
    EXPECT_EQ(secondDialogs.texts(), std::vector<QString>{"Jos neko je zauzeo COM2 port!"});
    EXPECT_EQ(second.StatusBar1->color(), platform::clRed);
    EXPECT_EQ(form->Shape1->brushColor(), platform::clGreen);
}

}  // namespace
