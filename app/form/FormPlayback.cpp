#include "app/Unit1.h"
#include "platform/widgets/Colors.h"

namespace {
constexpr std::uint8_t LastPattern = 63;
}  // namespace

void TForm1::CheckBox1Click() {
    const bool playing = CheckBox1->isChecked();
    // A refused timer ends the handler here: the grid stays usable and the keypad as it was.
    Timer1->setEnabled(playing);
    StringGrid1->setEnabled(!playing);
    SpeedButton9Click();
}

void TForm1::TrackBar3Change() {
    const int seconds = TrackBar3->position();
    Timer1->setInterval(seconds * 1000);
    Label2->setCaption("Period = " + std::to_string(seconds) + " sec");
}

// Plays the grid's texts, not PatternImage; the box is checked, so the sliders' change events
// send the speeds without storing them back.
void TForm1::Timer1Timer() {
    Shape2->setBrushColor(Shape2->brushColor() == platform::clGreen ? platform::clWhite
                                                                    : platform::clGreen);
    PatternIndex = PatternIndex >= LastPattern ? 0 : PatternIndex + 1;
    Label3->setCaption("Pattern: " + std::to_string(PatternIndex));
    playRowSpeed(TrackBar1, 1, PatternIndex);
    playRowSpeed(TrackBar2, 2, PatternIndex);
}
