#pragma once

#include <string>

#include "app/FormPictures.h"
#include "platform/widgets/TBitmap.h"

namespace app {

// The ratio of device pixels to window pixels the pictures are drawn at: the finest screen's, so
// that a scaled display (QT_SCALE_FACTOR=1.5) shows them sharp.
double PictureRatio();

// The 133x245 motor panel: title, turn-direction arrows and the stop mark, with the column at
// x 16..61 left free for the speed slider laid over it. Its size in window pixels stays the same
// at any ratio.
platform::TBitmap MotorPanelPicture(const std::string& title, double ratio = PictureRatio());

// 16x16 in window pixels.
Glyph ReadEepromGlyph(double ratio = PictureRatio());
Glyph WriteEepromGlyph(double ratio = PictureRatio());
Glyph LoadFileGlyph(double ratio = PictureRatio());
Glyph SaveFileGlyph(double ratio = PictureRatio());

// Either icon drawn at any size, for the desktop's icon theme.
platform::TBitmap IconPixmap(int size, bool demo);

FormPictures DrawFormPictures();

}  // namespace app
