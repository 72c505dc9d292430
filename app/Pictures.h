#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace app {

// The two looks of a speed button's glyph: as drawn, and greyed for a disabled button.
struct Glyph {
    QPixmap normal;
    QPixmap disabled;
};

// The ratio of device pixels to window pixels the pictures are drawn at: the finest screen's, so
// that a scaled display (QT_SCALE_FACTOR=1.5) shows them sharp.
qreal PictureRatio();

// The 133x245 motor panel: title, turn-direction arrows and the stop mark, with the column at
// x 16..61 left free for the speed slider laid over it. Its size in window pixels stays the same
// at any ratio.
QPixmap MotorPanelPicture(const QString& title, qreal ratio = PictureRatio());

// 16x16 in window pixels.
Glyph ReadEepromGlyph(qreal ratio = PictureRatio());
Glyph WriteEepromGlyph(qreal ratio = PictureRatio());
Glyph LoadFileGlyph(qreal ratio = PictureRatio());
Glyph SaveFileGlyph(qreal ratio = PictureRatio());

QIcon ApplicationIcon();
// The same with the demo's mark.
QIcon DemoIcon();
// Either icon drawn at any size, for the desktop's icon theme.
QPixmap IconPixmap(int size, bool demo);

}  // namespace app
