/*
 * Holds the form to its design as the Qt widgets really show it. A table gives each control's
 * widget class, place, visibility and text in creation order, and further tests cover the window
 * frame, the starting settings, hints and cursors, and the tab order. Tests on the fixture get a
 * freshly made and shown form, and look at both sides: the platform control and the Qt widget
 * behind it. The last test needs no form and checks the application's names and icon.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include "app/Application.h"
#include "app/Pictures.h"
#include "platform/widgets/qt/QtFormPeer.h"
#include "platform/widgets/qt/QtPeer.h"
#include "platform/widgets/qt/QtStringGridPeer.h"
#include "tests/support/FormBench.h"

namespace {

using platform::qt::widgetOf;

// One control's expected look. The geometry is relative to the form's window, since each widget is
// expected to be a direct child of it.
struct ControlRow {
    const char* name;
    // A function instead of a pointer to the control, because the table is built before any form
    // exists.
    platform::TControl* (*get)(TForm1&);
    const char* kind;  // of the Qt widget that shows it
    QRect geometry;
    bool visible;
    std::string text;  // caption, text or label; empty when the control has none
};

// Fills the first two fields of a row: the member's name as a string, and a lambda that captures
// nothing and so converts to the plain function pointer.
#define CONTROL(member) #member, [](TForm1 & f) -> platform::TControl* { return f.member; }

// Every visible control, in creation order.
const ControlRow controlRows[] = {
    {CONTROL(Image2), "platform::qt::PaintedHost", {153, 63, 133, 245}, true, ""},
    {CONTROL(Image3), "platform::qt::PaintedHost", {298, 63, 133, 245}, true, ""},
    {CONTROL(Bevel3), "platform::qt::PaintedHost", {312, 8, 113, 49}, true, ""},
    {CONTROL(SpeedButton2), "platform::qt::PaintedHost", {240, 336, 105, 22}, true, "Read EEprom"},
    {CONTROL(SpeedButton4), "platform::qt::PaintedHost", {152, 360, 81, 22}, true, "Save bin"},
    {CONTROL(Gauge1), "platform::qt::PaintedHost", {352, 336, 81, 17}, false, ""},
    {CONTROL(SpeedButton7), "platform::qt::PaintedHost", {152, 336, 81, 22}, true, "Load bin"},
    {CONTROL(SpeedButton8), "platform::qt::PaintedHost", {240, 360, 105, 22}, true, "Write EEprom"},
    {CONTROL(SpeedButton9), "platform::qt::PaintedHost", {160, 32, 113, 22}, true, "Lock"},
    {CONTROL(Shape1), "platform::qt::PaintedHost", {336, 16, 65, 17}, true, ""},
    {CONTROL(Label1), "platform::qt::PaintedHost", {317, 40, 102, 13}, true, "Konekcija neuspesna"},
    {CONTROL(Image1), "platform::qt::PaintedHost", {336, 16, 65, 17}, true, ""},
    {CONTROL(Bevel4), "platform::qt::PaintedHost", {8, 8, 113, 385}, true, ""},
    {CONTROL(SpeedButton3), "platform::qt::PaintedHost", {234, 107, 42, 42}, true, ""},
    {CONTROL(SpeedButton5), "platform::qt::PaintedHost", {232, 187, 42, 42}, true, ""},
    {CONTROL(SpeedButton6), "platform::qt::PaintedHost", {244, 155, 39, 22}, true, ""},
    {CONTROL(SpeedButton10), "platform::qt::PaintedHost", {376, 107, 42, 42}, true, ""},
    {CONTROL(SpeedButton11), "platform::qt::PaintedHost", {376, 187, 41, 41}, true, ""},
    {CONTROL(SpeedButton12), "platform::qt::PaintedHost", {387, 155, 39, 22}, true, ""},
    {CONTROL(Label4), "platform::qt::PaintedHost", {152, 8, 57, 13}, true, "Otvoren fajl:"},
    {CONTROL(Label5), "platform::qt::PaintedHost", {352, 360, 37, 13}, false, "Status"},
    {CONTROL(Bevel2), "platform::qt::PaintedHost", {8, 400, 313, 65}, true, ""},
    {CONTROL(Shape2), "platform::qt::PaintedHost", {296, 408, 9, 9}, true, ""},
    {CONTROL(Label2), "platform::qt::PaintedHost", {216, 408, 68, 13}, true, "Period = 1 sek"},
    {CONTROL(Label3), "platform::qt::PaintedHost", {136, 408, 34, 13}, true, "Pattern"},
    {CONTROL(Label6), "platform::qt::PaintedHost", {336, 424, 83, 13}, true, "Select Serial port:"},
    {CONTROL(TrackBar1), "platform::qt::Slider", {169, 93, 45, 145}, true, ""},
    {CONTROL(Button3), "QPushButton", {168, 272, 89, 25}, true, "Send direct M1"},
    {CONTROL(Edit1), "platform::qt::EditLine", {168, 248, 33, 21}, true, "50"},
    {CONTROL(StatusBar1), "platform::qt::PaintedHost", {0, 472, 442, 19}, true, ""},
    {CONTROL(StringGrid1), "platform::qt::GridView", {16, 40, 97, 337}, true, ""},
    {CONTROL(TrackBar2), "platform::qt::Slider", {312, 93, 45, 145}, true, ""},
    {CONTROL(StaticText1), "QLabel", {16, 12, 86, 17}, true, "EEPROM Paterni"},
    {CONTROL(Edit2), "platform::qt::EditLine", {312, 248, 33, 21}, true, "50"},
    {CONTROL(Button1), "QPushButton", {312, 272, 89, 25}, true, "Send direct M2"},
    {CONTROL(StaticText2), "QLabel", {16, 408, 87, 17}, true, "Automatic pattern"},
    {CONTROL(TrackBar3), "platform::qt::Slider", {128, 424, 185, 33}, true, ""},
    {CONTROL(CheckBox1), "QCheckBox", {32, 424, 65, 17}, true, "Enable"},
    {CONTROL(ComboBox1), "QComboBox", {337, 443, 97, 21}, true, "COM2"},
};

#undef CONTROL

// Tries the text-bearing types one after another, as they are asked here through their own
// caption() or text(). A control of another type, such as a shape or a track bar, gives an empty
// string, which is what its row holds.
std::string textOf(const platform::TControl* control) {
    if (auto* c = dynamic_cast<const platform::TLabel*>(control)) {
        return c->caption();
    }
    if (auto* c = dynamic_cast<const platform::TStaticText*>(control)) {
        return c->caption();
    }
    if (auto* c = dynamic_cast<const platform::TSpeedButton*>(control)) {
        return c->caption();
    }
    if (auto* c = dynamic_cast<const platform::TButton*>(control)) {
        return c->caption();
    }
    if (auto* c = dynamic_cast<const platform::TCheckBox*>(control)) {
        return c->caption();
    }
    if (auto* c = dynamic_cast<const platform::TEdit*>(control)) {
        return c->text();
    }
    if (auto* c = dynamic_cast<const platform::TComboBox*>(control)) {
        return c->text();
    }
    return {};
}

// The cast is unchecked, so the form must have been made with the Qt toolkit.
QWidget* windowOf(TForm1& form) {
    return static_cast<platform::qt::QtFormPeer&>(form.peer()).window();
}

class WindowLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // The pictures go into the bench before make(), so that they are there when the form is
        // built; the glyph and picture checks below depend on them.
        bench.pictures = app::DrawFormPictures();
        bench.make();
        // Qt reports a child as visible only once its window is shown, so the visibility column
        // could not be checked without this.
        bench.form->show();
    }
    FormBench bench;
};

TEST_F(WindowLayout, EveryControlHasItsKindPlaceSizeAndTextInCreationOrder) {
    TForm1& form = *bench.form;
    QWidget* previous = nullptr;
    for (const ControlRow& row : controlRows) {
        // Adds the control's name to each failure inside the loop, which would otherwise not say
        // which row it came from.
        SCOPED_TRACE(row.name);
        platform::TControl* control = row.get(form);
        ASSERT_NE(control, nullptr);
        QWidget* widget = widgetOf(*control);
        EXPECT_EQ(widget->parentWidget(), windowOf(form));
        // The class name from Qt's meta-object, namespace included, so replacing a painted control
        // with a native widget shows up here.
        EXPECT_STREQ(widget->metaObject()->className(), row.kind);
        if (dynamic_cast<platform::TLabel*>(control) != nullptr ||
            dynamic_cast<platform::TStaticText*>(control) != nullptr) {
            // Labels may run wider where the designed font is missing.
            EXPECT_EQ(widget->pos(), row.geometry.topLeft());
            EXPECT_EQ(widget->height(), row.geometry.height());
            // Only growth is allowed: Label1, designed 102 wide, may come out at 110 but not at
            // 101.
            EXPECT_GE(widget->width(), row.geometry.width());
        } else {
            EXPECT_EQ(widget->geometry(), row.geometry);
        }
        EXPECT_EQ(widget->isVisible(), row.visible);
        EXPECT_TRUE(widget->isEnabled());
        EXPECT_EQ(control->isVisible(), row.visible);
        EXPECT_EQ(textOf(control), row.text);
        // Qt keeps children in stacking order, later ones on top. Shape1 and Image1 share the
        // rectangle 336,16,65,17, so Image1 must come later to lie above the shape and receive the
        // clicks. The flat buttons over Image2 and Image3 depend on the same order.
        if (previous != nullptr) {
            const auto& children = windowOf(form)->children();
            EXPECT_LT(children.indexOf(previous), children.indexOf(widget));
        }
        previous = widget;
    }
}

TEST_F(WindowLayout, WindowIsFixedWithItsCaptionAndButtons) {
    QWidget& form = *windowOf(*bench.form);
    EXPECT_EQ(form.windowTitle(), "Zentrova v2.5beta1 - Serial Communication");
    // The status bar ends exactly at the lower edge: its top at 472 plus its height of 19 gives
    // 491. Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(form.size(), QSize(442, 491));
    EXPECT_EQ(form.minimumSize(), QSize(442, 491));
    EXPECT_EQ(form.maximumSize(), QSize(442, 491));
    EXPECT_EQ(form.pos(), QPoint(184, 55));
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
    // Set in pixels, not points, so the text keeps its size against the fixed pixel layout
    // whatever the screen's resolution. Qt would return -1 here for a font sized in points.
    EXPECT_EQ(form.font().pixelSize(), 11);
    // This is the family asked for, not the one Qt found, so it holds where the font is not
    // installed.
    EXPECT_EQ(form.font().families().front(), "MS Sans Serif");
}

TEST_F(WindowLayout, ControlSettingsStartAsDesigned) {
    TForm1& form = *bench.form;
    for (platform::TTrackBar* trackBar : {form.TrackBar1, form.TrackBar2}) {
        auto* slider = static_cast<QSlider*>(widgetOf(*trackBar));
        EXPECT_EQ(slider->orientation(), Qt::Vertical);
        EXPECT_EQ(trackBar->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 99);
        EXPECT_EQ(trackBar->position(), 50);
        EXPECT_EQ(slider->value(), 50);
        EXPECT_EQ(slider->pageStep(), 2);
        // A vertical Qt slider has its minimum at the bottom unless it is inverted.
        EXPECT_TRUE(slider->invertedAppearance());  // top is 0
        EXPECT_EQ(slider->tickPosition(), QSlider::TicksBothSides);
        EXPECT_EQ(slider->tickInterval(), 5);
    }
    auto* period = static_cast<QSlider*>(widgetOf(*form.TrackBar3));
    EXPECT_EQ(period->orientation(), Qt::Horizontal);
    EXPECT_EQ(period->minimum(), 1);
    EXPECT_EQ(period->maximum(), 60);
    // The starting period agrees in three places: position 1 here, the label "Period = 1 sek" in
    // the table, and the timer's interval of 1000 ms below.
    EXPECT_EQ(form.TrackBar3->position(), 1);
    EXPECT_EQ(period->tickPosition(), QSlider::TicksAbove);
    EXPECT_EQ(period->tickInterval(), 2);

    EXPECT_EQ(static_cast<QLineEdit*>(widgetOf(*form.Edit1))->maxLength(), 3);
    EXPECT_TRUE(widgetOf(*form.Edit1)->font().bold());
    EXPECT_TRUE(widgetOf(*form.Edit2)->font().bold());
    // 32767 is QLineEdit's own default, so Edit2 has no limit of its own, unlike Edit1 with its
    // three characters.
    EXPECT_EQ(static_cast<QLineEdit*>(widgetOf(*form.Edit2))->maxLength(), 32767);
    EXPECT_FALSE(form.CheckBox1->isChecked());
    auto* combo = static_cast<QComboBox*>(widgetOf(*form.ComboBox1));
    EXPECT_TRUE(combo->isEditable());
    // The list starts empty although the table expects the text "COM2": an editable box can show
    // text that is not among its items.
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(combo->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_FALSE(form.Timer1->enabled());
    EXPECT_EQ(form.Timer1->interval(), 1000);

    EXPECT_EQ(form.Shape1->shape(), platform::TShape::Kind::Rectangle);
    EXPECT_EQ(form.Shape1->brushColor(), platform::clWhite);
    EXPECT_EQ(form.Shape1->penColor(), platform::clBlack);
    EXPECT_EQ(form.Shape2->shape(), platform::TShape::Kind::Circle);
    EXPECT_EQ(form.Shape2->brushColor(), platform::clWhite);

    EXPECT_EQ(form.Gauge1->minValue(), 0);
    EXPECT_EQ(form.Gauge1->maxValue(), 127);
    EXPECT_EQ(form.Gauge1->progress(), 0);
    EXPECT_EQ(form.Gauge1->foreColor(), 0x00A00000u);
    EXPECT_TRUE(form.Label5->font().bold);
    EXPECT_EQ(form.Label5->font().color, 0x00804000u);

    EXPECT_EQ(form.StatusBar1->panelCount(), 3);
    // The first two panels take 270 of the bar's 442 pixels; the third panel's width is not
    // checked.
    EXPECT_EQ(form.StatusBar1->panelWidth(0), 220);
    EXPECT_EQ(form.StatusBar1->panelWidth(1), 50);
    for (int panel = 0; panel < 3; ++panel) {
        EXPECT_EQ(form.StatusBar1->panelText(panel), "");
    }

    platform::TStringGrid& grid = *form.StringGrid1;
    EXPECT_EQ(grid.colCount(), 3);
    EXPECT_EQ(grid.rowCount(), 64);
    EXPECT_EQ(grid.fixedCols(), 1);
    EXPECT_EQ(grid.defaultColWidth(), 25);
    EXPECT_EQ(grid.defaultRowHeight(), 20);
    EXPECT_EQ(grid.fixedColor(), platform::clSilver);
    EXPECT_EQ(grid.cellColor(), platform::clWhite);
    EXPECT_EQ(grid.textColor(), 0x00404080u);
    EXPECT_TRUE(grid.font().bold);
    // The 64 rows of 20 pixels come to 1280, far more than the grid's height of 337, so it has to
    // scroll vertically; only the horizontal bar is turned off.
    EXPECT_EQ(static_cast<QAbstractScrollArea*>(widgetOf(grid))->horizontalScrollBarPolicy(),
              Qt::ScrollBarAlwaysOff);
    // Column 0 is fixed, so the selection starts in column 1.
    EXPECT_EQ(grid.currentCol(), 1);
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(grid.cell(1, 0), "");

    // The braces copy both dialogs, which is enough because their fields are only read.
    for (const auto& dialog : {form.SaveDialog1, form.OpenDialog1}) {
        EXPECT_EQ(dialog.filter, "Binarni fajlovi|*.bin|All files|*.*");
        EXPECT_EQ(dialog.defaultExt, "*.bin");
        EXPECT_EQ(dialog.fileName, "");
    }
    // Making and showing the form opens no port.
    EXPECT_FALSE(form.SmallPort1.Opened());
}

TEST_F(WindowLayout, HintsCursorsAndGlyphs) {
    TForm1& form = *bench.form;
    // The space at the end belongs to the expected hint.
    EXPECT_EQ(widgetOf(*form.SpeedButton9)->toolTip(),
              "Zakljucaj tastaturu na Laseru (komanda samo sa PC-ja) ");
    EXPECT_EQ(widgetOf(*form.Image1)->toolTip(), "Osvezi komunikaciju");
    EXPECT_EQ(form.Bevel3->hint(), "Klikni me za Refresh komunikacije");
    // Bevel3 carries a hint that never reaches its widget. Label4 below is the reverse case:
    // showing is turned on, but there is no text to show.
    EXPECT_EQ(widgetOf(*form.Bevel3)->toolTip(), "");
    EXPECT_TRUE(form.Label4->showHint());
    EXPECT_EQ(form.Label4->hint(), "");
    EXPECT_TRUE(form.SpeedButton9->isFlat());
    EXPECT_TRUE(form.SpeedButton9->font().bold);
    EXPECT_EQ(form.SpeedButton9->font().color, platform::clBlue);

    for (platform::TSpeedButton* button :
         {form.SpeedButton2, form.SpeedButton4, form.SpeedButton7, form.SpeedButton8}) {
        EXPECT_TRUE(button->hasGlyph()) << button->caption();
        EXPECT_FALSE(button->isFlat());
    }
    // These lie over Image2 and Image3: SpeedButton3, for example, spans 234 to 276 across, inside
    // Image2's 153 to 286. Being flat and without a glyph they leave the picture in view, so the
    // hand cursor is what marks them as clickable.
    for (platform::TSpeedButton* area :
         {form.SpeedButton3, form.SpeedButton5, form.SpeedButton6, form.SpeedButton10,
          form.SpeedButton11, form.SpeedButton12}) {
        EXPECT_TRUE(area->isFlat());
        EXPECT_FALSE(area->hasGlyph());
        EXPECT_EQ(widgetOf(*area)->cursor().shape(), Qt::PointingHandCursor);
    }
    // The list type is spelled out because the pointers differ in type, and a plain braced list
    // could not be deduced.
    for (platform::TControl* control : std::initializer_list<platform::TControl*>{
             form.SpeedButton2, form.SpeedButton4, form.SpeedButton7, form.SpeedButton8,
             form.SpeedButton9, form.Image1}) {
        EXPECT_EQ(widgetOf(*control)->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_FALSE(form.Image2->picture().empty());
    EXPECT_FALSE(form.Image3->picture().empty());
    // Without a picture Image1 leaves the Shape1 beneath it in view, while still offering the hint
    // and the hand cursor.
    EXPECT_TRUE(form.Image1->picture().empty());
}

// Expects Tab to visit the focusable controls in the same relative order as the creation table,
// then checks that some painted and static ones refuse it.
TEST_F(WindowLayout, FocusMovesThroughTheTabOrder) {
    TForm1& form = *bench.form;
    std::vector<QWidget*> order;
    for (platform::TControl* control : std::initializer_list<platform::TControl*>{
             form.TrackBar1, form.Button3, form.Edit1, form.StringGrid1, form.TrackBar2, form.Edit2,
             form.Button1, form.TrackBar3, form.CheckBox1, form.ComboBox1}) {
        order.push_back(widgetOf(*control));
    }
    // Ten controls give nine neighbouring pairs; the step from the last back to the first is not
    // checked.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        QWidget* next = order[i]->nextInFocusChain();
        // Qt's focus chain also runs through widgets that Tab does not stop at, such as labels and
        // painted controls, so these are skipped before comparing.
        while (next->focusPolicy() == Qt::NoFocus || !(next->focusPolicy() & Qt::TabFocus)) {
            next = next->nextInFocusChain();
        }
        EXPECT_EQ(next, order[i + 1]) << i;
    }
    for (platform::TControl* control : std::initializer_list<platform::TControl*>{
             form.SpeedButton2, form.SpeedButton9, form.SpeedButton3, form.StatusBar1,
             form.StaticText1, form.StaticText2}) {
        EXPECT_FALSE(widgetOf(*control)->focusPolicy() & Qt::TabFocus);
    }
}

TEST(Application, TitleIsTheApplicationName) {
    // The entries set it through app::setUpApplication; the boxes take their caption from it.
    app::setUpApplication(*qApp);
    EXPECT_EQ(QApplication::applicationName(), "Zentrova v2.5beta1");
    // Qt falls back to the application name when no display name is set, so this also holds if
    // only the name was given.
    EXPECT_EQ(QApplication::applicationDisplayName(), "Zentrova v2.5beta1");
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

}  // namespace
