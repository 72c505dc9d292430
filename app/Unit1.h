#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/FormPictures.h"
#include "link/Exchanges.h"
#include "patterns/PatternImage.h"
#include "platform/os/Os.h"
#include "platform/portio/PortBackend.h"
#include "platform/portio/TSmallPort.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TBevel.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TComboBox.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TFileDialog.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TGauge.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TShape.h"
#include "platform/widgets/TSpeedButton.h"
#include "platform/widgets/TStaticText.h"
#include "platform/widgets/TStatusBar.h"
#include "platform/widgets/TStringGrid.h"
#include "platform/widgets/TTimer.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TimerScheduler.h"
#include "platform/widgets/Toolkit.h"

inline constexpr const char* ApplicationTitle = "Zentrova v2.5beta1";

// What the window is given by its entry: the OS, the way to the I/O ports, the boxes, the
// timers, the toolkit that shows it, and its pictures.
struct FormServices {
    platform::Os& os;
    std::unique_ptr<platform::PortBackend> portBackend;
    platform::Dialogs& dialogs;
    platform::TimerScheduler& timers;
    platform::Toolkit& toolkit;
    app::FormPictures pictures;
};

// The program's one window.
class TForm1 : public platform::TForm {
public:
    explicit TForm1(FormServices services);
    ~TForm1() override;

    // Controls, in creation order: later ones lie on top of earlier ones. The form owns them.
    platform::TImage* Image2;
    platform::TImage* Image3;
    platform::TBevel* Bevel3;
    platform::TSpeedButton* SpeedButton2;
    platform::TSpeedButton* SpeedButton4;
    platform::TGauge* Gauge1;
    platform::TSpeedButton* SpeedButton7;
    platform::TSpeedButton* SpeedButton8;
    platform::TSpeedButton* SpeedButton9;
    platform::TShape* Shape1;
    platform::TLabel* Label1;
    platform::TImage* Image1;
    platform::TBevel* Bevel4;
    platform::TSpeedButton* SpeedButton3;
    platform::TSpeedButton* SpeedButton5;
    platform::TSpeedButton* SpeedButton6;
    platform::TSpeedButton* SpeedButton10;
    platform::TSpeedButton* SpeedButton11;
    platform::TSpeedButton* SpeedButton12;
    platform::TLabel* Label4;
    platform::TLabel* Label5;
    platform::TBevel* Bevel2;
    platform::TShape* Shape2;
    platform::TLabel* Label2;
    platform::TLabel* Label3;
    platform::TLabel* Label6;
    platform::TTrackBar* TrackBar1;
    platform::TButton* Button3;
    platform::TEdit* Edit1;
    platform::TStatusBar* StatusBar1;
    platform::TStringGrid* StringGrid1;
    platform::TTrackBar* TrackBar2;
    platform::TStaticText* StaticText1;
    platform::TEdit* Edit2;
    platform::TButton* Button1;
    platform::TStaticText* StaticText2;
    platform::TTrackBar* TrackBar3;
    platform::TCheckBox* CheckBox1;
    platform::TComboBox* ComboBox1;
    platform::TSmallPort SmallPort1;
    platform::TFileDialog SaveDialog1;
    platform::TFileDialog OpenDialog1;
    std::unique_ptr<platform::TTimer> Timer1;

    // Program-wide state, zero until the start-up sets it.
    std::uint16_t PortBase = 0;
    std::string ComDeviceName;
    platform::Handle ComHandle = 0;
    patterns::PatternImage PatternImage{};
    std::uint8_t SelectedRow = 0;
    std::uint8_t PatternIndex = 0;

    // Start-up: once, on the window's first activation.
    void FormActivate();
    // Close sequence. A file error while saving ends it early, and the window stays open.
    void FormClose();
    // The close sequence without the save question, for a request to end from outside (a
    // signal): nobody is there to answer it.
    void CloseWithoutSaveQuestion();
    // Once the claimed device has vanished, a click claims it again before the probe.
    void Image1Click();
    void ProbeLink();
    void FillPortList();
    void ComboBox1Change();
    // The claimed device vanished: shown as a failed claim until it is claimed again.
    void ComDeviceLost(const std::string& name);

    void RefreshPatternGrid();
    void SpeedButton4Click();  // Save bin
    void SpeedButton7Click();  // Load bin
    void SpeedButton2Click();  // Read EEprom
    void SpeedButton8Click();  // Write EEprom
    // First step of the close sequence.
    void OfferPatternSave();

    void TrackBar1Change();
    void TrackBar2Change();
    void Button3Click();  // Send direct M1
    void Button1Click();  // Send direct M2
    // A character typed into Edit1; Enter sends the typed speed. The key goes on to the box.
    void Edit1KeyPress(char key);
    void SpeedButton6Click();   // Stop M1
    void SpeedButton12Click();  // Stop M2
    void SpeedButton3Click();   // reverse M1
    void SpeedButton5Click();   // reverse M1
    void SpeedButton10Click();  // reverse M2
    void SpeedButton11Click();  // reverse M2
    bool StringGrid1SelectCell(int col, int row);
    void SpeedButton9Click();  // keypad lock
    void CheckBox1Click();
    void TrackBar3Change();
    void Timer1Timer();

private:
    void activateOnce();
    // Shows what the last claim came to in panel 3, and a failure also on stderr.
    void showClaim();
    // Shows in panel 3 a call on the claimed device that the system refused since the last one
    // shown, after the claim's own text.
    void showDeviceFailure();
    // Panel 3's text, with the whole of it as the hint: a device's path is often longer than
    // the panel.
    void showInPanel3(const std::string& text);
    void showAskedAgain(const std::vector<std::size_t>& addresses);
    void reclaimComDevice();
    void createControls(const app::FormPictures& pictures);
    void connectHandlers();
    // Keys for the buttons that take no focus, so that the window can be worked from the keyboard
    // alone: F5 probes, Ctrl+O loads, Ctrl+S saves, Ctrl+R reads and Ctrl+W writes the EEPROM,
    // Ctrl+L locks, Escape stops both motors. Each acts as a click: a disabled button ignores its
    // key. A button without a hint of its own shows its key as one.
    void setUpShortcuts();
    void showFileName(const std::string& prefix, const std::string& fileName);
    // Shows in panel 3 what a loaded file held when it was not a whole table; after a whole one,
    // what the claim came to again.
    void showLoadNote(const std::string& note);
    devlink::Wire wire() { return {SmallPort1, os_, PortBase}; }
    // Runs a handler; an error that ends it early is shown by the default error box.
    template <class Handler>
    void guarded(Handler&& handler);

    void reverse(platform::TTrackBar* trackBar);
    void playRowSpeed(platform::TTrackBar* trackBar, int col, int row);

    platform::Os& os_;
    platform::Dialogs& dialogs_;
    platform::TimerScheduler& timers_;
    bool activated_ = false;
    bool destroying_ = false;
    bool askToSave_ = true;
    bool claimLost_ = false;
    unsigned deviceFailuresShown_ = 0;
    bool loadNoteShown_ = false;
};
