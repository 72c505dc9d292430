/*
 * Runs the real form on the Qt toolkit and a pseudo terminal, with the exchange log pointed at a
 * FIFO. The log is attached while the form's services are built, and its refusal is shown later,
 * once the form is up. The test then expects the refusal behind the port's path in the last panel
 * while the exchanges carry on.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTest>
#include <cstdlib>

#include "app/ExchangeLogSetup.h"
#include "app/Unit1.h"
#include "platform/portio/SerialDriverBackend.h"
#include "platform/widgets/headless/ScriptedDialogs.h"
#include "platform/widgets/qt/QtTimerScheduler.h"
#include "platform/widgets/qt/QtToolkit.h"
#include "tests/support/Operator.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TempDir.h"

namespace {

TEST(WindowExchangeLog, ThatIsNoRegularFileIsNamedAfterTheClaimInPanel3) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    PseudoTerminal com2;
    setenv("ZENTROVA_TRACE", fifo.c_str(), 1);
    platform::LinuxOs os(platform::ComDeviceAssignment{{"COM2:", com2.path()}});
    platform::ScriptedDialogs dialogs;
    platform::QtTimerScheduler timers;
    platform::qt::QtToolkit toolkit(timers);
    app::WindowExchangeLog log;
    TForm1 form{FormServices{os,
                             log.attach(std::make_unique<platform::SerialDriverBackend>(os), os),
                             dialogs,
                             timers,
                             toolkit,
                             {}}};
    // The path has been read by now, and clearing it keeps it from later tests in this process.
    unsetenv("ZENTROVA_TRACE");
    form.show();
    log.showRefusal(form);
    ASSERT_TRUE(TheKit().start(form));
    const std::string expected = std::string(com2.path() + "; exchange log " + fifo +
                                             ": a FIFO, not a regular file; going on without it");
    // Polls while Qt's event loop runs, for up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.StatusBar1->panelText(2) == expected; }, 2000))
        << form.StatusBar1->panelText(2);
    // The window's own exchanges went on all the same.
    EXPECT_NE(com2.received(), std::vector<std::uint8_t>{});
}

}  // namespace
