#include <QApplication>

#include "app/Application.h"
#include "app/ExchangeLogSetup.h"
#include "app/PortAccessChoice.h"
#include "app/ProgramInfo.h"
#include "app/Unit1.h"
#include "platform/os/LinuxOs.h"
#include "platform/os/QtSerialDevices.h"
#include "platform/widgets/QtDialogs.h"
#include "platform/widgets/QtTimerScheduler.h"

int main(int argc, char** argv) {
    if (const auto status = app::ProgramInfo(argc, argv, "zentrova", app::WindowHelp)) {
        return *status;
    }
    QApplication application(argc, argv);
    app::setUpApplication(application);

    bool reassigned = false;
    platform::LinuxOs os(platform::comDevicesFromEnvironment(&reassigned),
                         platform::QtSerialDevices);
    platform::QtDialogs dialogs;
    platform::QtTimerScheduler timers;
    std::unique_ptr<platform::ExchangeLog> exchangeLog;
    TForm1 Form1(
        {os,
         app::LogExchangesFromEnvironment(app::ChoosePortBackend(reassigned, os), os, exchangeLog),
         dialogs, timers});
    Form1.show();
    return application.exec();
}
