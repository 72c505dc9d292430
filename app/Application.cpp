#include "app/Application.h"

#include "app/Pictures.h"
#include "app/Unit1.h"

namespace app {

QFont WindowFont() {
    QFont font;
    font.setFamilies(
        {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"});
    font.setPixelSize(11);
    return font;
}

void setUpApplication(QApplication& application) {
    // The name, not the display name: Qt would append a display name to every window caption.
    QApplication::setApplicationName(ApplicationTitle);
    application.setWindowIcon(ApplicationIcon());
}

}  // namespace app
