#pragma once

#include <QApplication>

namespace app {

// Application-wide settings both entries share: the title every box carries, and the icon.
void setUpApplication(QApplication& application);

}  // namespace app
