#pragma once

#include "platform/widgets/TBitmap.h"

namespace app {

// The two looks of a speed button's glyph: as drawn, and greyed for a disabled button.
struct Glyph {
    platform::TBitmap normal;
    platform::TBitmap disabled;
};

// Every picture the window shows.
struct FormPictures {
    platform::TBitmap motorPanel1;
    platform::TBitmap motorPanel2;
    Glyph readEeprom;
    Glyph writeEeprom;
    Glyph loadFile;
    Glyph saveFile;
};

}  // namespace app
