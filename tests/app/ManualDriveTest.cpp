#include <gtest/gtest.h>

#include "tests/support/FormBench.h"
#include "tests/support/Input.h"

namespace {

using Kind = platform::ScriptedDialogs::Shown::Kind;

std::string frame(int command, int value, int third) {
    char text[64];
    std::snprintf(text, sizeof text, "w2F8:%02X p5 w2F8:%02X p5 w2F8:%02X p5", command, value,
                  third);
    return text;
}
std::string m1(int v) {
    return frame(0x50, v, 0);
}
std::string m2(int v) {
    return frame(0x70, v, 0);
}
std::string direct(int command, int v) {
    char text[64];
    std::snprintf(text, sizeof text, "p10 w2F8:%02X p10 w2F8:%02X p10 w2F8:20 p10", command, v);
    return text;
}

class ManualDrive : public ::testing::Test {
protected:
    void SetUp() override {
        bench.start();
        bench.trace.clear();
    }
    TForm1& form() { return *bench.form; }
    std::string trace() const { return bench.trace.str(); }

    FormBench bench;
};

TEST_F(ManualDrive, DraggingM1SendsAFramePerNotificationAndStoresTheSelectedRow) {
    input::drag(*form().TrackBar1, {51, 52, 53});
    EXPECT_EQ(trace(), m1(51) + " " + m1(52) + " " + m1(53) + " " + m1(53));
    EXPECT_EQ(form().Edit1->text(), "53");
    EXPECT_EQ(form().StringGrid1->cell(1, 0), " 53");
    EXPECT_EQ(form().PatternImage[0], 53);
    EXPECT_EQ(form().StringGrid1->cell(2, 0), " 0");
    bench.com2.advance();
    EXPECT_EQ(bench.unit.m1Speed, 53);
}

TEST_F(ManualDrive, EachNotificationUpdatesTheBoxAndTheRowBeforeTheNext) {
    // The entry box and the grid follow every frame, not just the last one.
    std::vector<std::pair<QString, QString>> after;
    QObject::connect(form().TrackBar1, &platform::TTrackBar::change, [&] {
        after.emplace_back(form().Edit1->text(), form().StringGrid1->cell(1, 0));
    });
    input::drag(*form().TrackBar1, {51, 52});
    using P = std::pair<QString, QString>;
    EXPECT_EQ(after, (std::vector<P>{P{"51", " 51"}, P{"52", " 52"}, P{"52", " 52"}}));
}

struct DirectCase {
    const char* name;
    int startAt;
    const char* text;
    std::string trace;
    int endsAt;
};

class DirectSendM1 : public ManualDrive, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(DirectSendM1, SendsTheTypedValueThenMovesTheSlider) {
    form().TrackBar1->setPosition(GetParam().startAt);
    bench.trace.clear();
    input::type(*form().Edit1, GetParam().text);
    QTest::mouseClick(form().Button3, Qt::LeftButton);
    EXPECT_EQ(trace(), GetParam().trace);
    EXPECT_EQ(form().TrackBar1->position(), GetParam().endsAt);
}

INSTANTIATE_TEST_SUITE_P(
    ManualDrive, DirectSendM1,
    ::testing::Values(DirectCase{"AboveTheRange", 50, "120", direct(0x50, 120) + " " + m1(99), 99},
                      DirectCase{"AlreadyThere", 50, "50", direct(0x50, 50), 50},
                      DirectCase{"AlreadyAt99", 99, "120", direct(0x50, 120), 99},
                      DirectCase{"Negative", 50, "-1", direct(0x50, 0xFF) + " " + m1(0), 0},
                      DirectCase{"Hex", 50, "$10", direct(0x50, 0x10) + " " + m1(16), 16}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManualDrive, DirectSendOfTextThatIsNoNumberCutsTheFrame) {
    input::type(*form().Edit1, "abc");
    QTest::mouseClick(form().Button3, Qt::LeftButton);
    EXPECT_EQ(trace(), "p10 w2F8:50 p10");
    ASSERT_EQ(bench.dialogs.shown.size(), 1u);
    EXPECT_EQ(bench.dialogs.shown[0], (platform::ScriptedDialogs::Shown{
                                          Kind::Exception, "'abc' is not a valid integer value."}));
    EXPECT_EQ(form().TrackBar1->position(), 50);
}

TEST_F(ManualDrive, DirectSendM2UsesItsOwnBoxAndSlider) {
    input::type(*form().Edit2, "300");
    QTest::mouseClick(form().Button1, Qt::LeftButton);
    EXPECT_EQ(trace(), direct(0x70, 44) + " " + m2(99));
    EXPECT_EQ(form().TrackBar2->position(), 99);
    EXPECT_EQ(form().TrackBar1->position(), 50);
}

TEST_F(ManualDrive, EnterPutsExactlyTwoBytesOnTheLine) {
    input::type(*form().Edit1, "75");
    bench.trace.clear();
    QTest::keyClick(form().Edit1, Qt::Key_Return);
    EXPECT_EQ(trace(), "w2F8:50 p10 w2F8:4B");
    EXPECT_EQ(form().TrackBar1->position(), 50);
    EXPECT_EQ(form().StringGrid1->cell(1, 0), " 0");
    EXPECT_EQ(form().Edit1->text(), "75");

    bench.trace.clear();
    input::type(*form().Edit1, "x");
    QTest::keyClick(form().Edit1, Qt::Key_Enter);
    EXPECT_EQ(trace(), "w2F8:50 p10");
    EXPECT_EQ(bench.dialogs.texts().back(), "'x' is not a valid integer value.");
}

TEST_F(ManualDrive, StopAndReverse) {
    struct Case {
        platform::TSpeedButton* button;
        platform::TTrackBar* bar;
        int from;
        int to;
    };
    const Case cases[] = {
        {form().SpeedButton3, form().TrackBar1, 30, 70},
        {form().SpeedButton5, form().TrackBar1, 0, 99},
        {form().SpeedButton10, form().TrackBar2, 99, 1},
        {form().SpeedButton11, form().TrackBar2, 50, 50},
        {form().SpeedButton6, form().TrackBar1, 70, 50},
        {form().SpeedButton12, form().TrackBar2, 13, 50},
    };
    for (const Case& c : cases) {
        c.bar->setPosition(c.from);
        bench.trace.clear();
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(c.bar->position(), c.to) << c.from;
        const std::string expected =
            c.from == c.to ? "" : (c.bar == form().TrackBar1 ? m1(c.to) : m2(c.to));
        EXPECT_EQ(trace(), expected) << c.from;
    }
}

TEST_F(ManualDrive, SelectingARowLoadsItsSpeedsAndLeavesItAsItWas) {
    form().PatternImage[5] = 20;
    form().PatternImage[64 + 5] = 80;
    form().RefreshPatternGrid();
    EXPECT_EQ(trace(), "");
    input::clickCell(*form().StringGrid1, 2, 5);
    EXPECT_EQ(form().SelectedRow, 5);
    EXPECT_EQ(trace(), m1(20) + " " + m2(80));
    EXPECT_EQ(form().StringGrid1->cell(1, 5), " 20");
    EXPECT_EQ(form().StringGrid1->cell(2, 5), " 80");
    EXPECT_EQ(form().StringGrid1->currentRow(), 5);

    // Clicking the same cell again loads it again, with nothing to send.
    bench.trace.clear();
    input::clickCell(*form().StringGrid1, 2, 5);
    EXPECT_EQ(trace(), "");

    // Now the sliders edit row 5.
    form().SpeedButton6Click();
    EXPECT_EQ(form().StringGrid1->cell(1, 5), " 50");
    EXPECT_EQ(form().PatternImage[5], 50);
    EXPECT_EQ(form().PatternImage[0], 0);
}

TEST_F(ManualDrive, ARowAbove99IsRewrittenAs99ThroughTheSlider) {
    form().PatternImage[7] = 200;
    form().PatternImage[64 + 7] = 50;
    form().RefreshPatternGrid();
    input::clickCell(*form().StringGrid1, 1, 7);
    EXPECT_EQ(trace(), m1(99));
    EXPECT_EQ(form().StringGrid1->cell(1, 7), " 99");
    EXPECT_EQ(form().PatternImage[7], 99);
}

TEST_F(ManualDrive, KeysAndWheelOnTheGridSelectRows) {
    form().PatternImage[1] = 11;
    form().PatternImage[2] = 22;
    form().RefreshPatternGrid();
    form().StringGrid1->setFocus();
    QTest::keyClick(form().StringGrid1, Qt::Key_Down);
    EXPECT_EQ(form().SelectedRow, 1);
    input::wheel(*form().StringGrid1->viewport(), -120);
    EXPECT_EQ(form().SelectedRow, 2);
    EXPECT_EQ(trace(), m1(11) + " " + m2(0) + " " + m1(22));
}

TEST_F(ManualDrive, ColumnZeroShiftClickDragAndProgramWritesSelectNothing) {
    form().PatternImage[3] = 33;
    form().PatternImage[4] = 44;
    form().RefreshPatternGrid();
    platform::TStringGrid& grid = *form().StringGrid1;
    input::clickCell(grid, 0, 3);
    input::clickCell(grid, 1, 3, Qt::ShiftModifier);
    grid.setCurrentCell(1, 3);
    EXPECT_EQ(trace(), "");
    EXPECT_EQ(form().SelectedRow, 0);
    EXPECT_EQ(form().TrackBar1->position(), 50);

    // The press selects its row; moving on with the button held only widens the block.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(1, 1).center());
    EXPECT_EQ(form().SelectedRow, 1);
    bench.trace.clear();
    QTest::mouseMove(grid.viewport(), grid.cellRect(1, 4).center());
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(1, 4).center());
    EXPECT_EQ(trace(), "");
    EXPECT_EQ(form().SelectedRow, 1);
}

TEST_F(ManualDrive, TheLockButtonTogglesTheKeypad) {
    QTest::mouseClick(form().SpeedButton9, Qt::LeftButton);
    EXPECT_EQ(form().SpeedButton9->text(), "UNLock");
    QTest::mouseClick(form().SpeedButton9, Qt::LeftButton);
    EXPECT_EQ(form().SpeedButton9->text(), "Lock");
    EXPECT_EQ(trace(), frame(0x41, 0, 0) + " " + frame(0x61, 0, 0));
}

TEST_F(ManualDrive, SettingUpTheWindowSentNoSpeedOrLockFrame) {
    FormBench fresh;
    fresh.start();
    EXPECT_EQ(fresh.trace.str().find("w2F8:50"), std::string::npos);
    EXPECT_EQ(fresh.trace.str().find("w2F8:70"), std::string::npos);
    EXPECT_EQ(fresh.trace.str().find("w2F8:41"), std::string::npos);
}

}  // namespace
