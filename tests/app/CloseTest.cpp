#include <gtest/gtest.h>

#include "tests/support/FormBench.h"

namespace {

TEST(Close, SendsTheUnlockFrameAndReleasesThePort) {
    FormBench bench;
    TForm1& form = bench.start();
    const platform::Handle handle = form.ComHandle;
    bench.trace.clear();
    EXPECT_TRUE(form.close());
    EXPECT_EQ(bench.trace.str(), "w2F8:61 p5 w2F8:00 p5 w2F8:00 p5");
    EXPECT_EQ(bench.os.releases, std::vector<platform::Handle>{handle});
    EXPECT_TRUE(bench.os.heldDevices().empty());
    bench.com2.advance();
    EXPECT_EQ(bench.unit.frames.back().bytes, (std::vector<std::uint8_t>{0x61, 0, 0}));
}

TEST(Close, AfterAFailedClaimStillUnlocksAndReleasesTheInvalidHandle) {
    FormBench bench;
    bench.os.busyDevices.insert("COM2:");
    TForm1& form = bench.start();
    bench.dialogs.shown.clear();
    EXPECT_TRUE(form.close());
    EXPECT_EQ(bench.trace.str(), "w2F8:61 p5 w2F8:00 p5 w2F8:00 p5");
    EXPECT_EQ(bench.os.releases, std::vector<platform::Handle>{platform::InvalidHandle});
    EXPECT_EQ(bench.dialogs.texts(),
              std::vector<QString>{"Da li hoces snimanje Laser pattern fajla?"});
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
    bool closed = false;
    FormBench bench;
    bench.start(std::make_unique<Recording>(closed));
    EXPECT_FALSE(closed);
    bench.form.reset();
    EXPECT_TRUE(closed);
}

}  // namespace
