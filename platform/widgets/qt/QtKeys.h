#pragma once

#include <Qt>

#include "platform/widgets/Keys.h"

namespace platform::qt {

Qt::Key toQtKey(TKey key);
// TKey::None for a key the controls do not act on.
TKey fromQtKey(int key);
TShiftState fromQtModifiers(Qt::KeyboardModifiers modifiers);

}  // namespace platform::qt
