#include <QApplication>

#include "app/Application.h"
#include "app/PortAccessChoice.h"
#include "app/Unit1.h"
#include "platform/os/LinuxOs.h"
#include "platform/os/QtSerialDevices.h"
#include "platform/widgets/QtDialogs.h"
#include "platform/widgets/QtTimerScheduler.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    app::setUpApplication(application);

    bool reassigned = false;
    platform::LinuxOs os(platform::comDevicesFromEnvironment(&reassigned),
                         platform::QtSerialDevices);
    platform::QtDialogs dialogs;
    platform::QtTimerScheduler timers;
    TForm1 Form1({os, app::ChoosePortBackend(reassigned, os), dialogs, timers});
    Form1.show();
    return application.exec();
}
