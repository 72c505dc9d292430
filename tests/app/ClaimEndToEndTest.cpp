#include <gtest/gtest.h>

#include <optional>

#include "platform/widgets/Colors.h"
#include "tests/support/RealWindow.h"
#include "tests/support/ServedUnit.h"
#include "tests/support/TempDir.h"

namespace {

// The real window over the serial-driver backend, with the unit on a pseudo-terminal that goes
// away and comes back under the same name, as a pulled and replugged adapter does.
TEST(ClaimEndToEnd, AVanishedDeviceIsDroppedAndTheIndicatorReclaimsItWhenItIsBack) {
    TempDir dir;
    const std::string link = dir.file("ttyLaser");
    std::optional<ServedUnit> unit(std::in_place, link);
    RealWindow window(platform::ComDeviceAssignment{{"COM1:", dir.file("none")}, {"COM2:", link}});
    ASSERT_TRUE(window.show());
    TForm1& form = window.form;
    platform::LinuxOs& os = window.os;
    ASSERT_EQ(form.Shape1->brushColor(), platform::clGreen);
    EXPECT_EQ(form.StatusBar1->panelText(2), std::string(link));

    (*unit)->hangUp();
    window.op->click(*form.Image1);
    EXPECT_EQ(form.Shape1->brushColor(), platform::clRed);
    EXPECT_EQ(form.StatusBar1->color(), platform::clRed);
    EXPECT_EQ(form.StatusBar1->panelText(0), "Error: COM2 je zauzet!");
    EXPECT_EQ(form.StatusBar1->panelText(2),
              std::string(link + ": the device has gone away (Input/output error)"));
    EXPECT_EQ(os.claimedDevice("COM2:").descriptor, -1);

    unit.reset();
    unit.emplace(link);
    window.op->click(*form.Image1);
    EXPECT_EQ(form.Shape1->brushColor(), platform::clGreen);
    EXPECT_EQ(form.StatusBar1->color(), platform::clSilver);
    EXPECT_EQ(form.StatusBar1->panelText(0), "COM2 (4800,N,8,1)");
    EXPECT_EQ((*unit)->lineSettings(), "4800 8N1");
    EXPECT_TRUE(window.dialogs.shown.empty());
}

}  // namespace
