#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <initializer_list>

#include "platform/widgets/TStringGrid.h"
#include "platform/widgets/TTrackBar.h"

// Real input events, aimed the way an operator would aim them.
namespace input {

// Where the thumb's centre is drawn at a position, looked up without notifying anyone.
inline QPoint thumbCentreAt(platform::TTrackBar& bar, int position) {
    const QSignalBlocker blocker(bar);
    const int was = bar.value();
    bar.setValue(position);
    const QPoint centre = bar.thumbRect().center();
    bar.setValue(was);
    return centre;
}

// Grabs the thumb, moves it through each position, lets go.
inline void drag(platform::TTrackBar& bar, std::initializer_list<int> positions) {
    QTest::mousePress(&bar, Qt::LeftButton, {}, bar.thumbRect().center());
    QPoint at = bar.thumbRect().center();
    for (int position : positions) {
        at = thumbCentreAt(bar, position);
        QTest::mouseMove(&bar, at);
    }
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, at);
}

inline void clickCell(platform::TStringGrid& grid, int col, int row,
                      Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, grid.cellRect(col, row).center());
}

inline void type(QLineEdit& edit, const QString& text) {
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, text);
}

inline void wheel(QWidget& widget, int delta) {
    const QPointF at = widget.rect().center();
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

}  // namespace input
