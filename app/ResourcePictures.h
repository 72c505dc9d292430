#pragma once

#include "app/FormPictures.h"
#include "platform/widgets/win32/Scale.h"

namespace app {

// The program's icon among its resources, for the window class (LoadIconW).
inline constexpr int kProgramIconId = 1;

// The window's pictures from the program's own resources, at 2x where the scale wants the double
// pictures and 1x otherwise. A picture the program was built without stays empty.
FormPictures LoadResourcePictures(const platform::win32::Scale& scale);

}  // namespace app
