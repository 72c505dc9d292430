#pragma once

class TForm1;

namespace app {

// Keys for the buttons that take no focus, so that the window can be worked from the keyboard
// alone: F5 probes, Ctrl+O loads, Ctrl+S saves, Ctrl+R reads and Ctrl+W writes the EEPROM,
// Ctrl+L locks, Escape stops both motors. Each acts as a click: a disabled button ignores its key.
// A button without a hint of its own shows its key as one.
void SetUpShortcuts(TForm1& form);

}  // namespace app
