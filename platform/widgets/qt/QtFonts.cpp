/*
 * Turns a TFont into a QFont and measures or shortens text with it; the font is built anew for
 * each measurement and, with no paint device given, measured for the screen.
 */
#include "platform/widgets/qt/QtFonts.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace platform::qt {

QFont toQFont(const TFont& font) {
    QFont result;
    if (font.face == "MS Sans Serif") {
        // Qt tries the families in order, so the text keeps a similar look where the first is not
        // installed.
        result.setFamilies(QStringList{"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans",
                                       "Arial", "DejaVu Sans"});
    } else {
        result.setFamilies(QStringList{QString::fromStdString(font.face)});
    }
    // Set in pixels rather than points, so the size does not depend on the screen's dots per inch.
    result.setPixelSize(font.height);
    if (font.bold) {
        result.setBold(true);
    }
    return result;
}

int QtTextMetrics::textWidth(const TFont& font, const std::string& text) const {
    return QFontMetrics(toQFont(font)).horizontalAdvance(QString::fromStdString(text));
}

int QtTextMetrics::textHeight(const TFont& font) const {
    return QFontMetrics(toQFont(font)).height();
}

std::string QtTextMetrics::elide(const TFont& font, const std::string& text, int width,
                                 TextElide where) const {
    return QFontMetrics(toQFont(font))
        .elidedText(QString::fromStdString(text),
                    where == TextElide::Middle ? Qt::ElideMiddle : Qt::ElideRight, width)
        .toStdString();
}

}  // namespace platform::qt
