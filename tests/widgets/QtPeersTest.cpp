/*
 * Drives the Qt side of each control through the toolkit: properties are set on the control, and
 * the widget behind it is grabbed or sent input to see that the two agree. The tests share a form
 * on a yellow window, create controls with make, and reach the widgets through widgetOf. Input
 * goes the other way, from the widget to the control's OnClick and OnKeyPress handlers. The timers
 * run on a virtual clock, so they do not depend on real time.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "core/Clock.h"
#include "platform/widgets/TBevel.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TGauge.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TShape.h"
#include "platform/widgets/TSpeedButton.h"
#include "platform/widgets/TStatusBar.h"
#include "platform/widgets/TStringGrid.h"
#include "platform/widgets/headless/VirtualTimerScheduler.h"
#include "platform/widgets/qt/QtColors.h"
#include "platform/widgets/qt/QtFormPeer.h"
#include "platform/widgets/qt/QtPeer.h"
#include "platform/widgets/qt/QtStringGridPeer.h"
#include "platform/widgets/qt/QtToolkit.h"

// The Qt widgets show each control as it is and hand it the operator's input.
namespace {

using platform::qt::widgetOf;

QColor qtColour(platform::TColor color) {
    return platform::qt::toQColor(color, QPalette());
}

// Counts exact matches only, so a pixel blended by smoothing is left out.
int pixelsOf(const QImage& image, const QColor& color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y) == color ? 1 : 0;
        }
    }
    return count;
}

// The 256 pixels match the 16x16 size. Alpha is the top byte of argb, so 0xFFFF0000 is opaque red.
platform::TBitmap filled(std::uint32_t argb) {
    return {16, 16, 1.0, std::vector<std::uint32_t>(256, argb)};
}

// A form on a yellow window, to show what a control leaves unpainted.
struct QtForm : testing::Test {
    // The order of these members matters: the scheduler takes the clock, the toolkit the scheduler
    // and the form the toolkit, so each must be built before and destroyed after the one that
    // takes it.
    core::VirtualClock clock;
    platform::VirtualTimerScheduler timers{clock};
    platform::qt::QtToolkit toolkit{timers};
    platform::TForm form{toolkit};

    void SetUp() override {
        // The static cast relies on the form having been made with a QtToolkit; with another
        // toolkit the peer would be of a different type.
        QWidget* window = static_cast<platform::qt::QtFormPeer&>(form.peer()).window();
        window->setAutoFillBackground(true);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, Qt::yellow);
        window->setPalette(palette);
        form.setClientSize(200, 100);
    }
    // Nothing here deletes the control, so one made in a loop is still there when the next is
    // made. The loops over speed buttons hide each one before they go on.
    template <class Control, class... Arguments>
    Control& make(Arguments&&... arguments) {
        return *new Control(form, std::forward<Arguments>(arguments)...);
    }
    QWidget* window() const { return static_cast<platform::qt::QtFormPeer&>(form.peer()).window(); }
    QImage shown(const platform::TControl& control) const {
        return widgetOf(control)->grab().toImage();
    }
};

TEST_F(QtForm, ShapesFillInsideTheirOutline) {
    for (const auto kind : {platform::TShape::Kind::Rectangle, platform::TShape::Kind::Circle}) {
        auto& shape = make<platform::TShape>(kind);
        const bool circle = kind == platform::TShape::Kind::Circle;
        shape.setGeometry(0, 0, circle ? 9 : 65, circle ? 9 : 17);
        shape.setBrushColor(platform::clGreen);
        shape.setPenColor(platform::clRed);
        const QImage image = shown(shape);
        EXPECT_EQ(image.pixelColor(image.rect().center()), qtColour(platform::clGreen));
        EXPECT_EQ(image.pixelColor(0, 0) == qtColour(platform::clRed), !circle);
    }
}

TEST_F(QtForm, ALabelPaintsOnlyItsTextAndShowsItsHintOnlyWhenHintsAreOn) {
    auto& label = make<platform::TLabel>("Hi");
    label.setGeometry(0, 0, 60, 40);
    const QImage image = window()->grab().toImage();
    EXPECT_EQ(image.pixelColor(59, 39), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(0, 39), QColor(Qt::yellow));
    // Guards against a label that paints nothing, for which the two checks above would pass as
    // well: at least one of the 20 * 15 pixels at the top left must differ from yellow.
    EXPECT_LT(pixelsOf(image.copy(0, 0, 20, 15), QColor(Qt::yellow)), 20 * 15);
    label.setHint("Serial port");
    EXPECT_EQ(widgetOf(label)->toolTip(), "");
    label.setShowHint(true);
    EXPECT_EQ(widgetOf(label)->toolTip(), "Serial port");
}

TEST_F(QtForm, ABevelLetsClicksThroughAndDrawsOnlyItsFrame) {
    auto& bevel = make<platform::TBevel>();
    bevel.setGeometry(10, 10, 40, 20);
    form.show();
    EXPECT_EQ(window()->childAt(30, 20), nullptr);
    const QImage image = window()->grab().toImage();
    EXPECT_EQ(image.pixelColor(30, 20), QColor(Qt::yellow));
    EXPECT_NE(image.pixelColor(10, 10), QColor(Qt::yellow));
    EXPECT_NE(image.pixelColor(49, 29), QColor(Qt::yellow));
}

TEST_F(QtForm, AGaugeBarCoversTheDoneShareInTheForeColour) {
    auto& gauge = make<platform::TGauge>();
    gauge.setGeometry(0, 0, 81, 17);
    gauge.setRange(0, 127);
    gauge.setForeColor(platform::clBlue);
    // At 127 of 127 the bar fills the gauge and at 0 it is empty, so pixel (3, 3), inside the
    // frame, shows the bar colour or the white ground.
    gauge.setProgress(127);
    const QImage full = shown(gauge);
    gauge.setProgress(0);
    const QImage empty = shown(gauge);
    EXPECT_EQ(full.pixelColor(3, 3), qtColour(platform::clBlue));
    EXPECT_EQ(empty.pixelColor(3, 3), QColor(Qt::white));
    EXPECT_NE(empty.pixelColor(0, 0), QColor(Qt::white)) << "frame";
}

TEST_F(QtForm, AStatusBarPaintsItsBackgroundInItsColour) {
    auto& bar = make<platform::TStatusBar>();
    bar.setGeometry(0, 0, 200, 19);
    bar.setPanelWidths({100, 100});
    // Silver is what the bar has before setColor. Pixel (50, 0) is on the top row, halfway along
    // the first panel.
    EXPECT_EQ(shown(bar).pixelColor(50, 0), qtColour(platform::clSilver));
    bar.setColor(platform::clYellow);
    EXPECT_EQ(shown(bar).pixelColor(50, 0), qtColour(platform::clYellow));
    bar.setHint("/dev/ttyS1");
    bar.setShowHint(true);
    EXPECT_EQ(widgetOf(bar)->toolTip(), "/dev/ttyS1");
}

TEST_F(QtForm, TheGridHighlightsItsCurrentCellOnlyWhileEnabled) {
    auto& grid = make<platform::TStringGrid>(3, 10);
    grid.setFixedCols(1);
    grid.setDefaultColWidth(40);
    grid.setDefaultRowHeight(16);
    // Five rows of 16 plus a one-pixel line each, less the last line, are 84 high.
    grid.setGeometry(0, 0, 140, 5 * 17 - 1);
    grid.setCurrentCell(2, 1);
    auto* view = static_cast<platform::qt::GridView*>(widgetOf(grid));
    const auto at = [&](int col, int row) {
        const platform::TRect box = grid.cellRect(col, row);
        return QRect(box.left, box.top, box.width, box.height).center();
    };
    // The Active highlight is expected although this test never shows or activates the window.
    const QColor highlight = view->palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(view->grab().toImage().pixelColor(at(2, 1)), highlight);
    EXPECT_EQ(view->grab().toImage().pixelColor(at(1, 1)), qtColour(grid.cellColor()));
    grid.setEnabled(false);
    EXPECT_EQ(view->grab().toImage().pixelColor(at(2, 1)), qtColour(grid.cellColor()));
}

TEST_F(QtForm, ACheckBoxReportsEachToggleByMouseAndSpaceAfterTheStateChanged) {
    auto& box = make<platform::TCheckBox>("Enable");
    box.setGeometry(0, 0, 65, 17);
    std::vector<bool> seen;
    // Records the state the handler sees, so a call made before the toggle would give the opposite
    // values.
    box.OnClick = [&] { seen.push_back(box.isChecked()); };
    QTest::mouseClick(widgetOf(box), Qt::LeftButton);
    QTest::keyClick(widgetOf(box), Qt::Key_Space);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // A change by the program moves the widget's check mark but must not call OnClick, so seen
    // stays at two entries.
    box.setChecked(true);
    EXPECT_TRUE(static_cast<QCheckBox*>(widgetOf(box))->isChecked());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(QtForm, AnEditBoxHandsOverEachCharacterAndBothEnterKeysBeforeItTakesThem) {
    auto& edit = make<platform::TEdit>("");
    edit.setGeometry(0, 0, 33, 21);
    std::string keys;
    std::string textSeen;
    edit.OnKeyPress = [&](char key) {
        keys += key;
        // Overwritten on every key, so what remains is the text as it was at the last Enter.
        textSeen = edit.text();
    };
    QWidget* line = widgetOf(edit);
    QTest::keyClicks(line, "7a");
    QTest::keyClick(line, Qt::Key_Return);
    QTest::keyClick(line, Qt::Key_Enter, Qt::KeypadModifier);
    // Return and the keypad's Enter both arrive as a carriage return, and neither changes the
    // text.
    EXPECT_EQ(keys, "7a\r\r");
    EXPECT_EQ(textSeen, "7a");
    EXPECT_EQ(edit.text(), "7a");
    // A held Enter's repeats reach the box only.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
    QApplication::sendEvent(line, &repeat);
    EXPECT_EQ(keys, "7a\r\r");
    edit.setText("12");
    EXPECT_EQ(static_cast<QLineEdit*>(line)->text(), "12");
    EXPECT_EQ(keys, "7a\r\r");
}

TEST_F(QtForm, AnImageClicksOnALeftReleaseInsideAndPaintsItsPictureAtTheTopLeft) {
    auto& image = make<platform::TImage>();
    image.setGeometry(0, 0, 40, 30);
    form.show();
    int clicks = 0;
    image.OnClick = [&] { ++clicks; };
    // One click is expected from three attempts: (39, 29) is the last pixel inside the 40x30
    // image, the second uses the right button, and the third releases at x = 40, one past the
    // edge.
    QTest::mouseClick(widgetOf(image), Qt::LeftButton, {}, QPoint(39, 29));
    QTest::mouseClick(widgetOf(image), Qt::RightButton, {}, QPoint(5, 5));
    QTest::mousePress(widgetOf(image), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(widgetOf(image), Qt::LeftButton, {}, QPoint(40, 5));
    EXPECT_EQ(clicks, 1);

    image.setPicture({10, 10, 1.0, std::vector<std::uint32_t>(100, 0xFF00FF00)});
    const QImage picture = shown(image);
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(picture.pixelColor(9, 9), QColor(Qt::green));
    EXPECT_NE(picture.pixelColor(10, 10), QColor(Qt::green));
}

TEST_F(QtForm, ASpeedButtonClicksWithoutTakingTheFocus) {
    for (const bool flat : {false, true}) {
        auto& button = make<platform::TSpeedButton>(flat ? "" : "Start");
        button.setFlat(flat);
        button.setGeometry(0, 0, 105, 22);
        form.show();
        int clicks = 0;
        button.OnClick = [&] { ++clicks; };
        QTest::mouseClick(widgetOf(button), Qt::LeftButton);
        EXPECT_EQ(clicks, 1) << flat;
        EXPECT_FALSE(widgetOf(button)->hasFocus());
        button.hide();
    }
}

TEST_F(QtForm, ASpeedButtonDrawsTheDisabledGlyphWhileDisabled) {
    auto& button = make<platform::TSpeedButton>("Start");
    button.setGeometry(0, 0, 105, 22);
    button.setGlyph(filled(0xFFFF0000), filled(0xFF404040));
    const QImage enabled = shown(button);
    // Exactly 16 * 16 matches mean the glyph is drawn whole and unscaled, and 0 below that the
    // other glyph is absent.
    EXPECT_EQ(pixelsOf(enabled, QColor(0xFF, 0, 0)), 16 * 16);
    EXPECT_EQ(pixelsOf(enabled, QColor(0x40, 0x40, 0x40)), 0);
    button.setEnabled(false);
    const QImage disabled = shown(button);
    EXPECT_EQ(pixelsOf(disabled, QColor(0xFF, 0, 0)), 0);
    EXPECT_EQ(pixelsOf(disabled, QColor(0x40, 0x40, 0x40)), 16 * 16);
}

TEST_F(QtForm, AFlatSpeedButtonDrawsOnlyAFrameAndOnlyWhileHovered) {
    struct Case {
        const char* caption;
        bool flat;
        bool hovered;
        bool frame;
        bool face;
    };
    // Of the flat cases only the hovered one with a caption gets a frame. Hovering gives no face,
    // and with an empty caption it gives no frame either.
    for (const Case& c :
         {Case{"Start", false, false, true, true}, Case{"Start", true, false, false, false},
          Case{"Start", true, true, true, false}, Case{"", true, true, false, false}}) {
        auto& button = make<platform::TSpeedButton>(c.caption);
        button.setFlat(c.flat);
        button.setGeometry(0, 0, 105, 22);
        if (c.hovered) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            // The enter event is sent by hand, so hovering does not depend on where the real
            // pointer is.
            QApplication::sendEvent(widgetOf(button), &enter);
        }
        const QImage image = window()->grab(QRect(0, 0, 105, 22)).toImage();
        const std::string name =
            std::string(c.caption) + (c.flat ? " flat" : "") + (c.hovered ? " hovered" : "");
        // The corner pixel stands for the frame and (3, 11), near the left edge at half height,
        // for the face; one that is still yellow was not painted.
        EXPECT_EQ(image.pixelColor(0, 0) != QColor(Qt::yellow), c.frame) << name;
        EXPECT_EQ(image.pixelColor(3, 11) != QColor(Qt::yellow), c.face) << name;
        // Each case grabs the same 105x22 area of the window, so a button left visible could show
        // in the next grab.
        button.hide();
    }
}

TEST_F(QtForm, HintsAndTheHandCursorReachTheWidget) {
    auto& button = make<platform::TSpeedButton>("Lock");
    button.setHint("Zakljucaj");
    button.setShowHint(true);
    button.setCursor(platform::TCursor::HandPoint);
    EXPECT_EQ(widgetOf(button)->toolTip(), "Zakljucaj");
    EXPECT_EQ(widgetOf(button)->cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
