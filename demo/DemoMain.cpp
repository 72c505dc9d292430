#include <QApplication>

#include "app/AppIcons.h"
#include "app/Application.h"
#include "app/ExchangeLogSetup.h"
#include "app/Pictures.h"
#include "app/ProgramInfo.h"
#include "app/Unit1.h"
#include "demo/DemoHardware.h"
#include "demo/DemoUnitWindow.h"
#include "platform/os/LinuxOs.h"
#include "platform/os/QtSerialDevices.h"
#include "platform/widgets/qt/QtDialogs.h"
#include "platform/widgets/qt/QtTimerScheduler.h"
#include "platform/widgets/qt/QtToolkit.h"

// The program with a simulated laser unit on COM2: no hardware, rights or set-up needed. A
// window beside the main one shows what the unit makes of each command.
int main(int argc, char** argv) {
    if (const auto status = app::ProgramInfo(argc, argv, "zentrova-demo", app::DemoHelp)) {
        return *status;
    }
    QApplication application(argc, argv);
    app::setUpApplication(application);
    application.setWindowIcon(app::DemoIcon());

    demo::DemoHardware hardware;
    platform::LinuxOs os(hardware.comDevices(), platform::QtSerialDevices);
    platform::QtDialogs dialogs;
    platform::QtTimerScheduler timers;
    platform::qt::QtToolkit toolkit(timers);
    app::WindowExchangeLog exchangeLog;
    TForm1 Form1({os, exchangeLog.attach(hardware.portBackend(), os), dialogs, timers, toolkit,
                  app::DrawFormPictures()});
    demo::DemoUnitWindow unitWindow(hardware.unit(), [&hardware] { hardware.com2().advance(); });
    unitWindow.move(Form1.left() + Form1.clientWidth() + 16, Form1.top());
    unitWindow.show();
    Form1.show();
    exchangeLog.showRefusal(Form1);
    return application.exec();
}
