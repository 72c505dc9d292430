#include "app/Unit1.h"
#include "core/StrToInt.h"
#include "link/Exchanges.h"
#include "patterns/CellText.h"

namespace {
constexpr int StopSpeed = 50;
constexpr char Enter = 13;
}  // namespace

void TForm1::TrackBar1Change() {
    const int v = TrackBar1->position();
    devlink::SendM1Speed(wire(), v);
    Edit1->setText(std::to_string(v));
    if (!CheckBox1->isChecked()) {
        StringGrid1->setCell(1, SelectedRow, patterns::CellText(v));
        PatternImage[patterns::m1Index(SelectedRow)] = static_cast<std::uint8_t>(v);
    }
}

void TForm1::TrackBar2Change() {
    const int v = TrackBar2->position();
    devlink::SendM2Speed(wire(), v);
    Edit2->setText(std::to_string(v));
    if (!CheckBox1->isChecked()) {
        StringGrid1->setCell(2, SelectedRow, patterns::CellText(v));
        PatternImage[patterns::m2Index(SelectedRow)] = static_cast<std::uint8_t>(v);
    }
}

void TForm1::Button3Click() {
    devlink::SendM1SpeedDirect(wire(), Edit1->text());
    TrackBar1->setPosition(core::StrToInt(Edit1->text()));
}

void TForm1::Button1Click() {
    devlink::SendM2SpeedDirect(wire(), Edit2->text());
    TrackBar2->setPosition(core::StrToInt(Edit2->text()));
}

void TForm1::Edit1KeyPress(char key) {
    if (key == Enter) {
        devlink::SendM1Entry(wire(), Edit1->text());
    }
}

// The unit may run although its slider reads 50 (its own keypad is free), so Stop always sends.
// A slider that moves sends the frame itself.
void TForm1::SpeedButton6Click() {
    if (TrackBar1->position() == StopSpeed) {
        devlink::SendM1Speed(wire(), StopSpeed);
    } else {
        TrackBar1->setPosition(StopSpeed);
    }
}

void TForm1::SpeedButton12Click() {
    if (TrackBar2->position() == StopSpeed) {
        devlink::SendM2Speed(wire(), StopSpeed);
    } else {
        TrackBar2->setPosition(StopSpeed);
    }
}

// 100 lies outside the range: a slider at 0 goes to 99 after clamping, and 50 stays.
void TForm1::reverse(platform::TTrackBar* trackBar) {
    trackBar->setPosition(100 - trackBar->position());
}

void TForm1::SpeedButton3Click() {
    reverse(TrackBar1);
}

void TForm1::SpeedButton5Click() {
    reverse(TrackBar1);
}

void TForm1::SpeedButton10Click() {
    reverse(TrackBar2);
}

void TForm1::SpeedButton11Click() {
    reverse(TrackBar2);
}

bool TForm1::StringGrid1SelectCell(int, int row) {
    SelectedRow = static_cast<std::uint8_t>(row);
    // The change events store the sliders back into this row: a value above 99 becomes 99.
    playRowSpeed(TrackBar1, 1, row);
    playRowSpeed(TrackBar2, 2, row);
    return true;
}

// The grid only ever holds texts this program wrote, so the conversion succeeds.
void TForm1::playRowSpeed(platform::TTrackBar* trackBar, int col, int row) {
    const std::string text = StringGrid1->cell(col, row);
    if (!text.empty()) {
        trackBar->setPosition(core::StrToInt(text));
    }
}

void TForm1::SpeedButton9Click() {
    if (SpeedButton9->caption() == "Lock") {
        SpeedButton9->setCaption("UNLock");
        devlink::SendKeypadLock(wire());
    } else {
        SpeedButton9->setCaption("Lock");
        devlink::SendKeypadUnlock(wire());
    }
}
