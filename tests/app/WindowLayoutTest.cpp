#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include "app/Application.h"
#include "tests/support/FormBench.h"

namespace {

struct ControlRow {
    const char* name;
    QWidget* (*get)(TForm1&);
    const char* kind;
    QRect geometry;
    bool visible;
    QString text;  // caption, text or label; empty when the control has none
};

#define CONTROL(member) #member, [](TForm1 & f) -> QWidget* { return f.member; }

// Every visible control, in creation order.
const ControlRow controlRows[] = {
    {CONTROL(Image2), "platform::TImage", {153, 63, 133, 245}, true, ""},
    {CONTROL(Image3), "platform::TImage", {298, 63, 133, 245}, true, ""},
    {CONTROL(Bevel3), "platform::TBevel", {312, 8, 113, 49}, true, ""},
    {CONTROL(SpeedButton2), "platform::TSpeedButton", {240, 336, 105, 22}, true, "Read EEprom"},
    {CONTROL(SpeedButton4), "platform::TSpeedButton", {152, 360, 81, 22}, true, "Save bin"},
    {CONTROL(Gauge1), "platform::TGauge", {352, 336, 81, 17}, false, ""},
    {CONTROL(SpeedButton7), "platform::TSpeedButton", {152, 336, 81, 22}, true, "Load bin"},
    {CONTROL(SpeedButton8), "platform::TSpeedButton", {240, 360, 105, 22}, true, "Write EEprom"},
    {CONTROL(SpeedButton9), "platform::TSpeedButton", {160, 32, 113, 22}, true, "Lock"},
    {CONTROL(Shape1), "platform::TShape", {336, 16, 65, 17}, true, ""},
    {CONTROL(Label1), "platform::TLabel", {317, 40, 102, 13}, true, "Konekcija neuspesna"},
    {CONTROL(Image1), "platform::TImage", {336, 16, 65, 17}, true, ""},
    {CONTROL(Bevel4), "platform::TBevel", {8, 8, 113, 385}, true, ""},
    {CONTROL(SpeedButton3), "platform::TSpeedButton", {234, 107, 42, 42}, true, ""},
    {CONTROL(SpeedButton5), "platform::TSpeedButton", {232, 187, 42, 42}, true, ""},
    {CONTROL(SpeedButton6), "platform::TSpeedButton", {244, 155, 39, 22}, true, ""},
    {CONTROL(SpeedButton10), "platform::TSpeedButton", {376, 107, 42, 42}, true, ""},
    {CONTROL(SpeedButton11), "platform::TSpeedButton", {376, 187, 41, 41}, true, ""},
    {CONTROL(SpeedButton12), "platform::TSpeedButton", {387, 155, 39, 22}, true, ""},
    {CONTROL(Label4), "platform::TLabel", {152, 8, 57, 13}, true, "Otvoren fajl:"},
    {CONTROL(Label5), "platform::TLabel", {352, 360, 37, 13}, false, "Status"},
    {CONTROL(Bevel2), "platform::TBevel", {8, 400, 313, 65}, true, ""},
    {CONTROL(Shape2), "platform::TShape", {296, 408, 9, 9}, true, ""},
    {CONTROL(Label2), "platform::TLabel", {216, 408, 68, 13}, true, "Period = 1 sek"},
    {CONTROL(Label3), "platform::TLabel", {136, 408, 34, 13}, true, "Pattern"},
    {CONTROL(Label6), "platform::TLabel", {336, 424, 83, 13}, true, "Select Serial port:"},
    {CONTROL(TrackBar1), "platform::TTrackBar", {169, 93, 45, 145}, true, ""},
    {CONTROL(Button3), "QPushButton", {168, 272, 89, 25}, true, "Send direct M1"},
    {CONTROL(Edit1), "QLineEdit", {168, 248, 33, 21}, true, "50"},
    {CONTROL(StatusBar1), "platform::TStatusBar", {0, 472, 442, 19}, true, ""},
    {CONTROL(StringGrid1), "platform::TStringGrid", {16, 40, 97, 337}, true, ""},
    {CONTROL(TrackBar2), "platform::TTrackBar", {312, 93, 45, 145}, true, ""},
    {CONTROL(StaticText1), "QLabel", {16, 12, 86, 17}, true, "EEPROM Paterni"},
    {CONTROL(Edit2), "QLineEdit", {312, 248, 33, 21}, true, "50"},
    {CONTROL(Button1), "QPushButton", {312, 272, 89, 25}, true, "Send direct M2"},
    {CONTROL(StaticText2), "QLabel", {16, 408, 87, 17}, true, "Automatic pattern"},
    {CONTROL(TrackBar3), "platform::TTrackBar", {128, 424, 185, 33}, true, ""},
    {CONTROL(CheckBox1), "platform::TCheckBox", {32, 424, 65, 17}, true, "Enable"},
    {CONTROL(ComboBox1), "platform::TComboBox", {337, 443, 97, 21}, true, "COM2"},
};

#undef CONTROL

QString textOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return edit->text();
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return combo->currentText();
    }
    return {};
}

class WindowLayout : public ::testing::Test {
protected:
    void SetUp() override {
        bench.make();
        bench.form->show();
    }
    FormBench bench;
};

TEST_F(WindowLayout, EveryControlHasItsKindPlaceSizeAndTextInCreationOrder) {
    TForm1& form = *bench.form;
    QWidget* previous = nullptr;
    for (const ControlRow& row : controlRows) {
        SCOPED_TRACE(row.name);
        QWidget* widget = row.get(form);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), &form);
        EXPECT_STREQ(widget->metaObject()->className(), row.kind);
        if (qobject_cast<QLabel*>(widget) != nullptr) {
            // Labels may run wider where the designed font is missing.
            EXPECT_EQ(widget->pos(), row.geometry.topLeft());
            EXPECT_EQ(widget->height(), row.geometry.height());
            EXPECT_GE(widget->width(), row.geometry.width());
        } else {
            EXPECT_EQ(widget->geometry(), row.geometry);
        }
        EXPECT_EQ(widget->isVisible(), row.visible);
        EXPECT_TRUE(widget->isEnabled());
        EXPECT_EQ(textOf(widget), row.text);
        if (previous != nullptr) {
            const auto& children = form.children();
            EXPECT_LT(children.indexOf(previous), children.indexOf(widget));
        }
        previous = widget;
    }
}

TEST_F(WindowLayout, WindowIsFixedWithItsCaptionAndButtons) {
    TForm1& form = *bench.form;
    EXPECT_EQ(form.windowTitle(), "Zentrova v2.5beta1 - Serial Communication");
    EXPECT_EQ(form.size(), QSize(442, 491));
    EXPECT_EQ(form.minimumSize(), QSize(442, 491));
    EXPECT_EQ(form.maximumSize(), QSize(442, 491));
    EXPECT_EQ(form.pos(), QPoint(184, 55));
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.font().pixelSize(), 11);
    EXPECT_EQ(form.font().families().front(), "MS Sans Serif");
}

TEST_F(WindowLayout, ControlSettingsStartAsDesigned) {
    TForm1& form = *bench.form;
    for (platform::TTrackBar* slider : {form.TrackBar1, form.TrackBar2}) {
        EXPECT_EQ(slider->orientation(), Qt::Vertical);
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 99);
        EXPECT_EQ(slider->position(), 50);
        EXPECT_EQ(slider->pageStep(), 2);
        EXPECT_TRUE(slider->invertedAppearance());  // top is 0
        EXPECT_EQ(slider->tickPosition(), QSlider::TicksBothSides);
        EXPECT_EQ(slider->tickInterval(), 5);
    }
    EXPECT_EQ(form.TrackBar3->orientation(), Qt::Horizontal);
    EXPECT_EQ(form.TrackBar3->minimum(), 1);
    EXPECT_EQ(form.TrackBar3->maximum(), 60);
    EXPECT_EQ(form.TrackBar3->position(), 1);
    EXPECT_EQ(form.TrackBar3->tickPosition(), QSlider::TicksAbove);
    EXPECT_EQ(form.TrackBar3->tickInterval(), 2);

    EXPECT_EQ(form.Edit1->maxLength(), 3);
    EXPECT_TRUE(form.Edit1->font().bold());
    EXPECT_TRUE(form.Edit2->font().bold());
    EXPECT_EQ(form.Edit2->maxLength(), 32767);
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_TRUE(form.ComboBox1->isEditable());
    EXPECT_EQ(form.ComboBox1->count(), 0);
    EXPECT_EQ(form.ComboBox1->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_FALSE(form.Timer1->enabled());
    EXPECT_EQ(form.Timer1->interval(), 1000);

    EXPECT_EQ(form.Shape1->kind(), platform::TShape::Kind::Rectangle);
    EXPECT_EQ(form.Shape1->brushColor(), platform::clWhite);
    EXPECT_EQ(form.Shape1->penColor(), platform::clBlack);
    EXPECT_EQ(form.Shape2->kind(), platform::TShape::Kind::Circle);
    EXPECT_EQ(form.Shape2->brushColor(), platform::clWhite);

    EXPECT_EQ(form.Gauge1->minValue(), 0);
    EXPECT_EQ(form.Gauge1->maxValue(), 127);
    EXPECT_EQ(form.Gauge1->progress(), 0);
    EXPECT_EQ(form.Gauge1->foreColor(), 0x00A00000u);
    EXPECT_TRUE(form.Label5->font().bold());
    EXPECT_EQ(form.Label5->palette().color(QPalette::WindowText), QColor(0x00, 0x40, 0x80));

    EXPECT_EQ(form.StatusBar1->panelCount(), 3);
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
    EXPECT_TRUE(grid.font().bold());
    EXPECT_EQ(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(grid.currentCol(), 1);
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(grid.cell(1, 0), "");

    for (const auto& dialog : {form.SaveDialog1, form.OpenDialog1}) {
        EXPECT_EQ(dialog.filter, "Binarni fajlovi|*.bin|All files|*.*");
        EXPECT_EQ(dialog.defaultExt, "*.bin");
        EXPECT_EQ(dialog.fileName, "");
    }
    EXPECT_FALSE(form.SmallPort1.Opened());
}

TEST_F(WindowLayout, HintsCursorsAndGlyphs) {
    TForm1& form = *bench.form;
    EXPECT_EQ(form.SpeedButton9->toolTip(),
              "Zakljucaj tastaturu na Laseru (komanda samo sa PC-ja) ");
    EXPECT_EQ(form.Image1->toolTip(), "Osvezi komunikaciju");
    EXPECT_EQ(form.Bevel3->hint(), "Klikni me za Refresh komunikacije");
    EXPECT_EQ(form.Bevel3->toolTip(), "");
    EXPECT_TRUE(form.Label4->showHint());
    EXPECT_EQ(form.Label4->hint(), "");
    EXPECT_TRUE(form.SpeedButton9->isFlat());
    EXPECT_TRUE(form.SpeedButton9->font().bold());
    EXPECT_EQ(form.SpeedButton9->palette().color(QPalette::ButtonText), QColor(0, 0, 0xFF));

    for (platform::TSpeedButton* button :
         {form.SpeedButton2, form.SpeedButton4, form.SpeedButton7, form.SpeedButton8}) {
        EXPECT_TRUE(button->hasGlyph()) << button->text().toStdString();
        EXPECT_FALSE(button->isFlat());
    }
    for (platform::TSpeedButton* area :
         {form.SpeedButton3, form.SpeedButton5, form.SpeedButton6, form.SpeedButton10,
          form.SpeedButton11, form.SpeedButton12}) {
        EXPECT_TRUE(area->isFlat());
        EXPECT_FALSE(area->hasGlyph());
        EXPECT_EQ(area->cursor().shape(), Qt::PointingHandCursor);
    }
    for (QWidget* widget :
         std::initializer_list<QWidget*>{form.SpeedButton2, form.SpeedButton4, form.SpeedButton7,
                                         form.SpeedButton8, form.SpeedButton9, form.Image1}) {
        EXPECT_EQ(widget->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_FALSE(form.Image2->picture().isNull());
    EXPECT_FALSE(form.Image3->picture().isNull());
    EXPECT_TRUE(form.Image1->picture().isNull());
}

TEST_F(WindowLayout, FocusMovesThroughTheTabOrder) {
    TForm1& form = *bench.form;
    const std::vector<QWidget*> order = {
        form.TrackBar1, form.Button3, form.Edit1,     form.StringGrid1, form.TrackBar2,
        form.Edit2,     form.Button1, form.TrackBar3, form.CheckBox1,   form.ComboBox1};
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        QWidget* next = order[i]->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus || !(next->focusPolicy() & Qt::TabFocus)) {
            next = next->nextInFocusChain();
        }
        EXPECT_EQ(next, order[i + 1]) << i;
    }
    for (QWidget* widget :
         std::initializer_list<QWidget*>{form.SpeedButton2, form.SpeedButton9, form.SpeedButton3,
                                         form.StatusBar1, form.StaticText1, form.StaticText2}) {
        EXPECT_FALSE(widget->focusPolicy() & Qt::TabFocus);
    }
}

TEST(Application, TitleIsTheApplicationName) {
    // The entries set it through app::setUpApplication; the boxes take their caption from it.
    app::setUpApplication(*qApp);
    EXPECT_EQ(QApplication::applicationName(), "Zentrova v2.5beta1");
    EXPECT_EQ(QApplication::applicationDisplayName(), "Zentrova v2.5beta1");
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

}  // namespace
