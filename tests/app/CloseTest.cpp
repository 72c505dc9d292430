/*
 * Pins down what closing the main window sends on the serial line and what it gives back. A close
 * first asks about saving; a yes leads on to the file dialog, and a save that fails stops the
 * close before anything is sent or released. Otherwise the unlock frame goes out and the COM
 * handle is released. Dialog answers are queued on the bench before the close, because the form
 * asks while close() is running.
 */
#include <gtest/gtest.h>

#include "tests/support/FormBench.h"
#include "tests/support/TempDir.h"
#include "tests/support/Traces.h"

namespace {

TEST(Close, SendsTheUnlockFrameAndReleasesThePort) {
    FormBench bench;
    TForm1& form = bench.start();
    // Taken before the close, so that the release is compared with the handle that was claimed,
    // whatever the form holds afterwards.
    const platform::Handle handle = form.ComHandle;
    bench.trace.clear();
    EXPECT_TRUE(form.close());
    EXPECT_EQ(bench.trace.str(), UnlockTrace);
    EXPECT_EQ(bench.os.releases, std::vector<platform::Handle>{handle});
    EXPECT_TRUE(bench.os.heldDevices().empty());
    // Brings the simulated line up to date, so that the unit has the written bytes before its
    // frame log is read.
    bench.com2.advance();
    EXPECT_EQ(bench.unit.frames.back().bytes, (std::vector<std::uint8_t>{0x61, 0, 0}));
}

TEST(Close, AfterAFailedClaimStillUnlocksAndReleasesTheInvalidHandle) {
    FormBench bench;
    // Has to be set before start(), which is where the claim is made.
    bench.os.busyDevices.insert("COM2:");
    TForm1& form = bench.start();
    bench.dialogs.shown.clear();
    EXPECT_TRUE(form.close());
    // The trace was not cleared in this test, so the match also shows that start-up sent nothing
    // after the failed claim.
    EXPECT_EQ(bench.trace.str(), UnlockTrace);
    EXPECT_EQ(bench.os.releases, std::vector<platform::Handle>{platform::InvalidHandle});
    EXPECT_EQ(bench.dialogs.texts(),
              std::vector<std::string>{"Da li hoces snimanje Laser pattern fajla?"});
}

TEST(Close, ARequestFromOutsideSkipsOnlyTheSaveQuestion) {
    FormBench bench;
    TForm1& form = bench.start();
    const platform::Handle handle = form.ComHandle;
    form.PatternImage.fill(77);
    bench.trace.clear();
    // No answer is queued: the empty dialog list below proves that the question was skipped, even
    // with a filled image.
    form.CloseWithoutSaveQuestion();
    EXPECT_TRUE(bench.dialogs.shown.empty());
    EXPECT_EQ(bench.trace.str(), UnlockTrace);
    EXPECT_EQ(bench.os.releases, std::vector<platform::Handle>{handle});
    EXPECT_FALSE(form.isVisible());
}

TEST(Close, DestroyingTheWindowReleasesThePortAccess) {
    // The direct backend must give its port range back; a recording backend shows the call.
    struct Recording final : platform::PortBackend {
        explicit Recording(bool& closed) : closed(closed) {}
        bool open() override { return true; }
        void close() override { closed = true; }
        std::uint8_t readByte(std::uint16_t) override { return 0; }
        void writeByte(std::uint16_t, std::uint8_t) override {}
        bool& closed;
    };
    // Declared before the bench so that it outlives the backend, which writes to it through a
    // reference when closed.
    bool closed = false;
    FormBench bench;
    bench.start(std::make_unique<Recording>(closed));
    EXPECT_FALSE(closed);
    // The form is destroyed without a close() call, so the destructor alone has to reach the
    // backend.
    bench.form.reset();
    EXPECT_TRUE(closed);
}

}  // namespace

namespace {

const char* const SaveQuestion = "Da li hoces snimanje Laser pattern fajla?";
const std::string& Unlock = UnlockTrace;

struct SaveAnswer {
    const char* name;
    bool yes;
    // Matters only together with yes, since a no never reaches the file dialog. False leaves the
    // file dialog without a queued name, which acts as a cancel.
    bool confirmName;
};

class CloseSaveQuestion : public ::testing::TestWithParam<SaveAnswer> {};

TEST_P(CloseSaveQuestion, OnlyYesSavesAndTheCloseGoesOnEitherWay) {
    FormBench bench;
    TempDir dir;
    TForm1& form = bench.start();
    form.PatternImage.fill(77);
    bench.trace.clear();
    bench.dialogs.answers.push_back(GetParam().yes);
    if (GetParam().confirmName) {
        bench.dialogs.fileAnswers.push_back(std::string(dir.file("at-close.bin")));
    }
    EXPECT_TRUE(form.close());
    EXPECT_EQ(bench.dialogs.shown.front().text, SaveQuestion);
    // With a yes the file dialog is recorded as a second entry after the question.
    EXPECT_EQ(bench.dialogs.shown.size(), GetParam().yes ? 2u : 1u);
    // A saved file is the bare image, 128 bytes of 77. In the other two cases no file is written
    // and the read gives an empty vector.
    EXPECT_EQ(TempDir::read(dir.file("at-close.bin")), GetParam().yes && GetParam().confirmName
                                                           ? std::vector<std::uint8_t>(128, 77)
                                                           : std::vector<std::uint8_t>{});
    EXPECT_EQ(bench.trace.str(), Unlock);
    EXPECT_TRUE(bench.os.heldDevices().empty());
}

INSTANTIATE_TEST_SUITE_P(Close, CloseSaveQuestion,
                         ::testing::Values(SaveAnswer{"YesAndSave", true, true},
                                           SaveAnswer{"YesThenCancel", true, false},
                                           SaveAnswer{"No", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Close, AFailingSaveKeepsTheWindowOpenAndAsksAgainNextTime) {
    FormBench bench;
    TForm1& form = bench.start();
    bench.trace.clear();
    bench.dialogs.answers = {true};
    bench.dialogs.fileAnswers.push_back("/tmp/zentrova-no-such-dir/x.bin");
    EXPECT_FALSE(form.close());
    // The empty text in the middle belongs to the file dialog, which stands between the question
    // and the error.
    EXPECT_EQ(bench.dialogs.texts(),
              (std::vector<std::string>{SaveQuestion, "", "File not found."}));
    EXPECT_EQ(bench.trace.str(), "");
    EXPECT_TRUE(bench.os.releases.empty());
    EXPECT_TRUE(form.isVisible());

    // The port is still held and no unlock was sent, so a second close can run the full sequence
    // from the question on.
    bench.dialogs.shown.clear();
    bench.dialogs.answers = {false};
    EXPECT_TRUE(form.close());
    EXPECT_EQ(bench.dialogs.texts(), std::vector<std::string>{SaveQuestion});
    EXPECT_EQ(bench.trace.str(), Unlock);
}

}  // namespace
