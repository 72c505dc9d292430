#pragma once

#include <QApplication>
#include <QFont>

#include "platform/widgets/qt/QtFonts.h"

namespace app {

// The windows' 8-point face, with the closest fallbacks where it is missing.
QFont WindowFont();

// Application-wide settings both entries share: the title every box carries, and the icon.
void setUpApplication(QApplication& application);

}  // namespace app
