#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>

#include "app/Application.h"
#include "app/ExchangeLogSetup.h"
#include "app/Pictures.h"
#include "app/PortAccessChoice.h"
#include "app/ProgramInfo.h"
#include "app/Unit1.h"
#include "platform/os/Capabilities.h"
#include "platform/os/ExchangeGuardedOs.h"
#include "platform/os/LinuxOs.h"
#include "platform/os/QtSerialDevices.h"
#include "platform/os/TerminationSignals.h"
#include "platform/widgets/qt/QtDialogs.h"
#include "platform/widgets/qt/QtTimerScheduler.h"
#include "platform/widgets/qt/QtToolkit.h"

int main(int argc, char** argv) {
    if (const auto status = app::ProgramInfo(argc, argv, "zentrova", app::WindowHelp)) {
        return *status;
    }
    // The port range is granted while no code of the window's libraries has run, and no
    // capability is kept past it: Qt loads plugins from wherever the user's environment says.
    std::unique_ptr<platform::PortBackend> direct = app::TakeDirectPortAccess();
    if (const std::string failure = platform::DropCapabilities(); !failure.empty()) {
        std::fprintf(stderr, "%s: cannot give up its capabilities: %s\n", argv[0], failure.c_str());
        return 1;
    }

    int endedBy = 0;
    int status = 0;
    {
        QApplication application(argc, argv);
        app::setUpApplication(application);

        platform::TerminationSignals termination;
        platform::LinuxOs os(platform::comDevicesFromEnvironment(), platform::QtSerialDevices);
        platform::ExchangeGuardedOs guardedOs(os);
        platform::QtDialogs dialogs;
        platform::QtTimerScheduler timers;
        platform::qt::QtToolkit toolkit(timers);
        app::WindowExchangeLog exchangeLog;
        TForm1 Form1({guardedOs,
                      exchangeLog.attach(app::ChoosePortBackend(std::move(direct), os), os),
                      dialogs, timers, toolkit, app::DrawFormPictures()});

        // Nobody is there to answer the save question; the unit gets its keypad back and the
        // device is released, then every event loop ends, a dialog's too.
        QSocketNotifier notifier(termination.descriptor(), QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
            if (const int signal = termination.take(); signal != 0 && endedBy == 0) {
                endedBy = signal;
                Form1.CloseWithoutSaveQuestion();
                QCoreApplication::exit(0);
            }
        });

        Form1.show();
        exchangeLog.showRefusal(Form1);
        status = application.exec();
    }
    if (endedBy != 0) {
        platform::TerminationSignals::endBy(endedBy);
    }
    return status;
}
