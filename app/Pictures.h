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

// The 133x245 motor panel: title, turn-direction arrows and the stop mark, with the column at
// x 16..61 left free for the speed slider laid over it.
QPixmap MotorPanelPicture(const QString& title);

Glyph ReadEepromGlyph();
Glyph WriteEepromGlyph();
Glyph LoadFileGlyph();
Glyph SaveFileGlyph();

QIcon ApplicationIcon();
// The same with the demo's mark.
QIcon DemoIcon();
// Either icon drawn at any size, for the desktop's icon theme.
QPixmap IconPixmap(int size, bool demo);

}  // namespace app
