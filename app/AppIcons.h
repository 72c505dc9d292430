#pragma once

#include <QIcon>

namespace app {

// The program's icon at the sizes a desktop shows it.
QIcon ApplicationIcon();
// The same with the demo's mark.
QIcon DemoIcon();

}  // namespace app
