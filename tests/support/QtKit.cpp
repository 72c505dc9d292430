/*
 * Runs the window tests on real Qt widgets by sending them mouse, key and wheel events. Each
 * operator action finds the widget behind a control, works out where to aim in that widget's
 * coordinates and delivers the event there, so Qt's own handling decides what the control reports.
 * The kit makes the Qt toolkit and the operator, and waits until a shown window is active. The
 * casts from widgets and peers are unchecked, so the controls must come from this kit's toolkit.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>
#include <QWheelEvent>

#include "platform/widgets/qt/QtFormPeer.h"
#include "platform/widgets/qt/QtKeys.h"
#include "platform/widgets/qt/QtPeer.h"
#include "platform/widgets/qt/QtStringGridPeer.h"
#include "platform/widgets/qt/QtToolkit.h"
#include "platform/widgets/qt/QtTrackBarPeer.h"
#include "tests/support/Operator.h"

namespace {

using platform::qt::widgetOf;

Qt::KeyboardModifiers modifiersOf(platform::TShiftState shift) {
    Qt::KeyboardModifiers modifiers;
    if (shift.shift) {
        modifiers |= Qt::ShiftModifier;
    }
    if (shift.ctrl) {
        modifiers |= Qt::ControlModifier;
    }
    return modifiers;
}

platform::qt::Slider& sliderOf(platform::TTrackBar& bar) {
    return *static_cast<platform::qt::Slider*>(widgetOf(bar));
}

// A grid's cells are drawn in its viewport and its mouse and wheel events belong there, not to the
// surrounding scroll area.
QWidget* viewportOf(platform::TStringGrid& grid) {
    return static_cast<platform::qt::GridView*>(widgetOf(grid))->viewport();
}

QPoint cellCentre(platform::TStringGrid& grid, int col, int row) {
    const platform::TRect box = grid.cellRect(col, row);
    return QRect(box.left, box.top, box.width, box.height).center();
}

// Where the thumb's centre is drawn at a position, looked up without telling anyone.
QPoint thumbCentreAt(platform::qt::Slider& slider, int position) {
    // The thumb can only be measured where it stands, so the slider is really moved there and
    // back. Signals are blocked meanwhile, and the old value is restored so that the mouse move
    // that follows is what changes it.
    const QSignalBlocker blocker(slider);
    const int was = slider.value();
    slider.setValue(position);
    const QPoint centre = slider.thumbRect().center();
    slider.setValue(was);
    return centre;
}

// Real input events, aimed the way an operator would aim them.
class QtOperator final : public Operator {
public:
    void click(platform::TControl& control) override {
        QTest::mouseClick(widgetOf(control), Qt::LeftButton);
    }
    void type(platform::TEdit& edit, const std::string& text) override {
        auto* line = static_cast<QLineEdit*>(widgetOf(edit));
        line->setFocus();
        // With everything selected, the first character replaces the old text. An empty text sends
        // no keys and leaves it as it was.
        line->selectAll();
        QTest::keyClicks(line, QString::fromStdString(text));
    }
    void type(platform::TComboBox& box, const std::string& text) override {
        auto* combo = static_cast<QComboBox*>(widgetOf(box));
        combo->setFocus();
        // Only an editable combo box has a line edit; on any other this pointer is null.
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, QString::fromStdString(text));
    }
    void choose(platform::TComboBox& box, int index) override {
        auto* combo = static_cast<QComboBox*>(widgetOf(box));
        // The list has to be open before the click, as its rows are laid out and take the mouse
        // only then.
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        const QModelIndex item = list->model()->index(index, 0);
        list->setCurrentIndex(item);
        // visualRect() is given in viewport coordinates, so the click must go to the viewport as
        // well.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    }
    void key(platform::TControl& control, platform::TKey key,
             platform::TShiftState shift) override {
        QTest::keyClick(widgetOf(control), platform::qt::toQtKey(key), modifiersOf(shift));
    }
    void holdKey(platform::TControl& control, platform::TKey key, int repeats,
                 const std::function<void()>& meanwhile) override {
        QWidget* widget = widgetOf(control);
        const Qt::Key qtKey = platform::qt::toQtKey(key);
        // Enter carries its character, for handlers that look at the event's text; the other keys
        // are sent without any.
        const QString text = key == platform::TKey::Enter ? "\r" : QString();
        const auto send = [&](QEvent::Type type, bool autoRepeat) {
            // Built by hand to set the auto-repeat flag. sendEvent() returns only when the widget
            // has handled the event, so meanwhile sees its full effect.
            QKeyEvent event(type, qtKey, Qt::NoModifier, text, autoRepeat);
            QApplication::sendEvent(widget, &event);
        };
        send(QEvent::KeyPress, false);
        for (int i = 0; i < repeats; ++i) {
            meanwhile();
            // Qt reports each auto-repeat as a release and a press, both flagged. Two repeats thus
            // give three presses and three calls of meanwhile, and only the last release is
            // unflagged.
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
        }
        meanwhile();
        send(QEvent::KeyRelease, false);
    }
    void drag(platform::TTrackBar& bar, std::initializer_list<int> positions) override {
        platform::qt::Slider& slider = sliderOf(bar);
        QPoint at = slider.thumbRect().center();
        QTest::mousePress(&slider, Qt::LeftButton, {}, at);
        for (const int position : positions) {
            // Looked up anew for each position, while the button is held. The last point is also
            // where the button is let go, so the release adds no movement of its own.
            at = thumbCentreAt(slider, position);
            QTest::mouseMove(&slider, at);
        }
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, at);
    }
    void clickCell(platform::TStringGrid& grid, int col, int row, bool shift) override {
        QTest::mouseClick(viewportOf(grid), Qt::LeftButton,
                          shift ? Qt::ShiftModifier : Qt::NoModifier, cellCentre(grid, col, row));
    }
    void dragCells(platform::TStringGrid& grid, platform::TPoint from,
                   platform::TPoint to) override {
        QWidget* viewport = viewportOf(grid);
        // The points hold a column in x and a row in y, not pixels; cellCentre() turns them into
        // viewport positions.
        QTest::mousePress(viewport, Qt::LeftButton, {}, cellCentre(grid, from.x, from.y));
        QTest::mouseMove(viewport, cellCentre(grid, to.x, to.y));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, cellCentre(grid, to.x, to.y));
    }
    void wheel(platform::TControl& control, int delta) override {
        QWidget* widget = widgetOf(control);
        // Sent to the grid widget itself, the event would miss the viewport, where a scroll area
        // takes its wheel turns.
        if (auto* grid = dynamic_cast<platform::TStringGrid*>(&control)) {
            widget = viewportOf(*grid);
        }
        const QPointF at = widget->rect().center();
        // The turn goes in as the vertical angle, where 120 is one notch; the pixel distance stays
        // empty.
        QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
    }
    void focus(platform::TControl& control) override { widgetOf(control)->setFocus(); }
    void shortcut(platform::TForm& form, platform::TShortCut key) override {
        // The keys go to the window itself, not to the control that has the focus.
        QTest::keySequence(static_cast<platform::qt::QtFormPeer&>(form.peer()).window(),
                           platform::qt::toQKeySequence(key));
    }
    void closeWindow(platform::TForm& form) override {
        // Goes through Qt's close event, so the form can still react to the closing or refuse it.
        static_cast<platform::qt::QtFormPeer&>(form.peer()).window()->close();
    }
};

class QtKit final : public TestKit {
public:
    std::unique_ptr<platform::Toolkit> toolkit(platform::TimerScheduler& timers) const override {
        return std::make_unique<platform::qt::QtToolkit>(timers);
    }
    std::unique_ptr<Operator> makeOperator() const override {
        return std::make_unique<QtOperator>();
    }
    bool start(platform::TForm& form) const override {
        QWidget* window = static_cast<platform::qt::QtFormPeer&>(form.peer()).window();
        window->show();
        window->activateWindow();
        // Delivers the pending show and activation events, in which the form's start-up may run
        // and close the window again.
        QCoreApplication::processEvents();
        // A window already closed is caught first, which saves waiting the full second for it. The
        // result is also false when the window stays open but does not become active in that time.
        return window->isVisible() && QTest::qWaitForWindowActive(window, 1000);
    }
    void processEvents() const override { QCoreApplication::processEvents(); }
};

}  // namespace

const TestKit& TheKit() {
    // Built on the first call and shared by all tests; the kit holds no state of its own, so they
    // cannot affect each other through it.
    static const QtKit kit;
    return kit;
}
