/*
 * Runs the EEPROM read and the programming from two button handlers, each behind a confirmation,
 * with a gauge and a label showing progress while the handler is held in the transfer.
 */
#include "app/Unit1.h"
#include "patterns/EepromTransfer.h"
#include "platform/widgets/Colors.h"

namespace {
constexpr platform::TColor WritingColor = 0x00A00000;
}  // namespace

// Both transfers run to their end inside the handler, processing no events: only the explicit
// repaints and the gauge's own show progress.

void TForm1::SpeedButton2Click() {
    if (!dialogs_.confirm("Sigurno hoces Citanje EEPROMA?")) {
        return;
    }
    repaint();
    Gauge1->setForeColor(platform::clGreen);
    Gauge1->show();
    Label5->setCaption("Citam EEPROM");
    Label5->show();
    Label5->repaint();

    patterns::ReadEeprom(wire(), PatternImage, [this](int a) { Gauge1->setProgress(a); });
    RefreshPatternGrid();

    Gauge1->hide();
    Label5->hide();
}

void TForm1::SpeedButton8Click() {
    if (dialogs_.confirm("Sigurno hoces programiranje?")) {
        repaint();
        Gauge1->setForeColor(WritingColor);
        Label5->setCaption("Programiram");
        Label5->show();
        Gauge1->show();
        Label5->repaint();

        // The progress callback counts 0 to 127 twice, for writing and for reading back; the
        // second callback runs once between them, after the settling pause.
        const auto result = patterns::WriteEeprom(
            wire(), PatternImage, [this](int a) { Gauge1->setProgress(a); },
            [this] {
                Gauge1->setForeColor(platform::clYellow);
                Label5->setCaption("Verifikujem   ");
                Label5->repaint();
            });
        // An address without a clean reply counts as a mismatch too, even if its byte was stored
        // correctly.
        if (!result.verified()) {
            dialogs_.showError("Verifikacija NEUSPESNA!! Ponovi programiranje. ");
        }
    }
    Gauge1->hide();
    Label5->hide();
}
