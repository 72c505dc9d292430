#include "app/Unit1.h"
#include "patterns/EepromTransfer.h"
#include "patterns/TransferMessages.h"
#include "platform/widgets/Colors.h"

namespace {
constexpr platform::TColor WritingColor = 0x00A00000;
}  // namespace

// A line that needed second asks works, but not as it should: the operator may want to look at
// the cable or the adapter before the next unit.
void TForm1::showAskedAgain(const std::vector<std::size_t>& addresses) {
    if (!addresses.empty()) {
        showInPanel3(patterns::AskedAgainText(addresses));
    }
}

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

    const patterns::ReadResult result =
        patterns::ReadEeprom(wire(), [this](int a) { Gauge1->setProgress(a); });
    showAskedAgain(patterns::AskedAgain(result.replies));
    if (const auto image = result.image()) {
        PatternImage = *image;
        RefreshPatternGrid();
    } else {
        // Half a table read from a unit that stopped answering, or bytes the line carried besides
        // its replies, would pass for the real one.
        dialogs_.showError(patterns::FailedReadText(result));
    }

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

        const auto result = patterns::WriteEeprom(
            wire(), PatternImage, [this](int a) { Gauge1->setProgress(a); },
            [this] {
                Gauge1->setForeColor(platform::clYellow);
                Label5->setCaption("Verifikujem   ");
                Label5->repaint();
            });
        showAskedAgain(patterns::AskedAgain(result.readBack));
        if (!result.verified()) {
            dialogs_.showError("Verifikacija NEUSPESNA!! Ponovi programiranje. ");
        }
    }
    Gauge1->hide();
    Label5->hide();
}
