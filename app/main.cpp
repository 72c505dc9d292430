#include <QApplication>
#include <memory>

#include "app/Application.h"
#include "app/Unit1.h"
#include "platform/os/LinuxOs.h"
#include "platform/portio/DirectPortBackend.h"
#include "platform/widgets/QtDialogs.h"
#include "platform/widgets/QtTimerScheduler.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    app::setUpApplication(application);

    platform::LinuxOs os;
    platform::QtDialogs dialogs;
    platform::QtTimerScheduler timers;
    TForm1 Form1({os, std::make_unique<platform::DirectPortBackend>(), dialogs, timers});
    Form1.show();
    return application.exec();
}
