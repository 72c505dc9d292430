#include "app/Application.h"

#include "app/AppIcons.h"
#include "app/Unit1.h"

namespace app {

QFont WindowFont() {
    return platform::qt::toQFont(platform::TFont{});
}

void setUpApplication(QApplication& application) {
    // The name, not the display name: Qt would append a display name to every window caption.
    QApplication::setApplicationName(ApplicationTitle);
    application.setWindowIcon(ApplicationIcon());
}

}  // namespace app
