/*
 * Builds the program's window and runs its life from start-up to close. The constructor creates
 * the controls, then connects their events, which reach the form's methods through a guard that
 * shows a std::exception in a box and goes quiet once destruction begins. The first activation
 * copies the port driver where there is a system directory to put it in, opens the ports, claims
 * COM2, starts the line and probes the unit. Exchanges with the unit go through wire(), which is
 * put together on each call from SmallPort1, the OS and PortBase, so PortBase has to be set first.
 * ComHandle and claimLost_ carry the state of the claim between start-up, a vanished device, a
 * click that claims it again, and closing.
 */
#include "app/Unit1.h"
#include "device/ComPorts.h"
#include "device/UnitProtocol.h"

#include <exception>

#include "link/Exchanges.h"
#include "platform/widgets/Colors.h"

namespace {

using platform::TColor;

// Hands the same pointer back with its own type, so that a control can be created, positioned and
// stored in its member in one expression.
template <class C>
C* place(C* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
    return control;
}

// The values set here run no form handler, because OnChange is connected only after all controls
// exist.
platform::TTrackBar* makeTrackBar(platform::TForm& form, platform::TTrackBarOrientation orientation,
                                  int minimum, int maximum, int position) {
    auto* trackBar = new platform::TTrackBar(form, orientation);
    trackBar->setRange(minimum, maximum);
    trackBar->setPosition(position);
    trackBar->setLineSize(1);
    trackBar->setPageSize(2);
    return trackBar;
}

platform::TSpeedButton* makeGlyphButton(platform::TForm& form, const std::string& caption,
                                        const app::Glyph& glyph) {
    auto* button = new platform::TSpeedButton(form, caption);
    button->setGlyph(glyph.normal, glyph.disabled);
    button->setCursor(platform::TCursor::HandPoint);
    return button;
}

// A flat button without caption or glyph: what the user sees is the motor panel picture
// underneath, and the button only takes the click.
platform::TSpeedButton* makeClickArea(platform::TForm& form) {
    auto* button = new platform::TSpeedButton(form, std::string());
    button->setFlat(true);
    button->setCursor(platform::TCursor::HandPoint);
    return button;
}

}  // namespace

// The order in the body matters: the control pointers have no value until createControls has run,
// and the tab order, the handlers and the shortcuts all use them. The focusless speed buttons are
// absent from the tab order and get keys from setUpShortcuts instead.
TForm1::TForm1(FormServices services)
    : platform::TForm(services.toolkit),
      SmallPort1(std::move(services.portBackend)),
      os_(services.os),
      dialogs_(services.dialogs),
      timers_(services.timers) {
    setCaption("Zentrova v2.5beta1 - Serial Communication");
    setFont(platform::TFont{});
    setClientSize(442, 491);
    move(184, 55);
    createControls(services.pictures);
    setTabOrder({TrackBar1, Button3, Edit1, StringGrid1, TrackBar2, Edit2, Button1, TrackBar3,
                 CheckBox1, ComboBox1});
    connectHandlers();
    os_.onClaimLost([this](const std::string& name) { ComDeviceLost(name); });
    setUpShortcuts();
}

TForm1::~TForm1() {
    // Controls still report while they go (focus leaving a box, say); no handler may run on a
    // window that is half gone.
    destroying_ = true;
    // The OS object is only referenced here and can outlive the form, so the callback holding
    // `this` has to be taken back.
    os_.onClaimLost({});
    destroyControls();
}

void TForm1::createControls(const app::FormPictures& pictures) {
    using platform::TShape;
    using platform::TTrackBarOrientation;
    // The two panel pictures come first so that the sliders, boxes and click areas created later
    // lie on top of them.
    Image2 = place(new platform::TImage(*this), 153, 63, 133, 245);
    Image2->setPicture(pictures.motorPanel1);
    Image3 = place(new platform::TImage(*this), 298, 63, 133, 245);
    Image3->setPicture(pictures.motorPanel2);

    Bevel3 = place(new platform::TBevel(*this), 312, 8, 113, 49);
    Bevel3->setHint("Klikni me za Refresh komunikacije");

    SpeedButton2 =
        place(makeGlyphButton(*this, "Read EEprom", pictures.readEeprom), 240, 336, 105, 22);
    SpeedButton4 = place(makeGlyphButton(*this, "Save bin", pictures.saveFile), 152, 360, 81, 22);

    Gauge1 = place(new platform::TGauge(*this), 352, 336, 81, 17);
    Gauge1->setRange(0, 127);
    Gauge1->hide();
    Gauge1->setProgress(0);
    Gauge1->setForeColor(0x00A00000);

    SpeedButton7 = place(makeGlyphButton(*this, "Load bin", pictures.loadFile), 152, 336, 81, 22);
    SpeedButton8 =
        place(makeGlyphButton(*this, "Write EEprom", pictures.writeEeprom), 240, 360, 105, 22);

    SpeedButton9 = place(new platform::TSpeedButton(*this, "Lock"), 160, 32, 113, 22);
    SpeedButton9->setFlat(true);
    SpeedButton9->setBold(true);
    SpeedButton9->setFontColor(platform::clBlue);
    SpeedButton9->setCursor(platform::TCursor::HandPoint);
    SpeedButton9->setHint("Zakljucaj tastaturu na Laseru (komanda samo sa PC-ja) ");
    SpeedButton9->setShowHint(true);

    Shape1 = place(new TShape(*this, TShape::Kind::Rectangle), 336, 16, 65, 17);
    Label1 = place(new platform::TLabel(*this, "Konekcija neuspesna"), 317, 40, 102, 13);

    // Covers exactly the rectangle of Shape1 and gets no picture, so the coloured lamp shows
    // through while this control supplies the hand cursor, the hint and the click that probes
    // again.
    Image1 = place(new platform::TImage(*this), 336, 16, 65, 17);
    Image1->setCursor(platform::TCursor::HandPoint);
    Image1->setHint("Osvezi komunikaciju");
    Image1->setShowHint(true);
    Bevel4 = place(new platform::TBevel(*this), 8, 8, 113, 385);

    // The first three areas lie within Image2 (x 153 to 286) and the other three within Image3 (x
    // 298 to 431). Moving a panel means moving its areas too: SpeedButton3, for example, spans x
    // 234 to 276.
    SpeedButton3 = place(makeClickArea(*this), 234, 107, 42, 42);
    SpeedButton5 = place(makeClickArea(*this), 232, 187, 42, 42);
    SpeedButton6 = place(makeClickArea(*this), 244, 155, 39, 22);
    SpeedButton10 = place(makeClickArea(*this), 376, 107, 42, 42);
    SpeedButton11 = place(makeClickArea(*this), 376, 187, 41, 41);
    SpeedButton12 = place(makeClickArea(*this), 387, 155, 39, 22);

    Label4 = place(new platform::TLabel(*this, "Otvoren fajl:"), 152, 8, 57, 13);
    Label4->setShowHint(true);

    Label5 = place(new platform::TLabel(*this, "Status"), 352, 360, 37, 13);
    Label5->setBold(true);
    Label5->setFontColor(0x00804000);
    Label5->hide();

    Bevel2 = place(new platform::TBevel(*this), 8, 400, 313, 65);
    Shape2 = place(new TShape(*this, TShape::Kind::Circle), 296, 408, 9, 9);
    Label2 = place(new platform::TLabel(*this, "Period = 1 sek"), 216, 408, 68, 13);
    Label3 = place(new platform::TLabel(*this, "Pattern"), 136, 408, 34, 13);
    Label6 = place(new platform::TLabel(*this, "Select Serial port:"), 336, 424, 83, 13);

    // Sits in the column the panel picture leaves free: 169 - 153 = 16, and 16 + 45 = 61, the x
    // 16..61 that the picture keeps clear.
    TrackBar1 =
        place(makeTrackBar(*this, TTrackBarOrientation::Vertical, 0, 99, 50), 169, 93, 45, 145);
    TrackBar1->setTickMarks(platform::TTickMarks::Both);
    TrackBar1->setFrequency(5);

    Button3 = place(new platform::TButton(*this, "Send direct M1"), 168, 272, 89, 25);
    Edit1 = place(new platform::TEdit(*this, "50"), 168, 248, 33, 21);
    Edit1->setBold(true);
    Edit1->setMaxLength(3);

    StatusBar1 = place(new platform::TStatusBar(*this), 0, 472, 442, 19);
    // Panel indexes count from 0: 0 holds the port and line state, 1 the system's name, and 2 the
    // claim, which other comments call panel 3.
    StatusBar1->setPanelWidths({220, 50, 0});

    // One of the three columns is fixed, which leaves two cells in each of the 64 rows. At 20
    // pixels a row the content is 1280 pixels high, far more than the 337 shown.
    StringGrid1 = place(new platform::TStringGrid(*this, 3, 64), 16, 40, 97, 337);
    StringGrid1->setFixedCols(1);
    StringGrid1->setDefaultColWidth(25);
    StringGrid1->setDefaultRowHeight(20);
    StringGrid1->setFixedColor(platform::clSilver);
    StringGrid1->setCellColor(platform::clWhite);
    StringGrid1->setTextColor(0x00404080);
    StringGrid1->setBold(true);

    TrackBar2 =
        place(makeTrackBar(*this, TTrackBarOrientation::Vertical, 0, 99, 50), 312, 93, 45, 145);
    TrackBar2->setTickMarks(platform::TTickMarks::Both);
    TrackBar2->setFrequency(5);

    StaticText1 = place(new platform::TStaticText(*this, "EEPROM Paterni"), 16, 12, 86, 17);
    Edit2 = place(new platform::TEdit(*this, "50"), 312, 248, 33, 21);
    Edit2->setBold(true);
    Button1 = place(new platform::TButton(*this, "Send direct M2"), 312, 272, 89, 25);
    StaticText2 = place(new platform::TStaticText(*this, "Automatic pattern"), 16, 408, 87, 17);

    TrackBar3 =
        place(makeTrackBar(*this, TTrackBarOrientation::Horizontal, 1, 60, 1), 128, 424, 185, 33);
    TrackBar3->setTickMarks(platform::TTickMarks::TopLeft);
    TrackBar3->setFrequency(2);

    CheckBox1 = place(new platform::TCheckBox(*this, "Enable"), 32, 424, 65, 17);

    ComboBox1 = place(new platform::TComboBox(*this), 337, 443, 97, 21);
    // Matches the port that FormActivate claims first.
    ComboBox1->setText("COM2");
    ComboBox1->setColor(platform::clSilver);

    const std::string binFilter = "Binarni fajlovi|*.bin|All files|*.*";
    SaveDialog1 = {binFilter, "*.bin", std::string(), 1};
    OpenDialog1 = {binFilter, "*.bin", std::string(), 1};

    Timer1 = std::make_unique<platform::TTimer>(timers_);

    // The designed sizes fit the designed font; where a fallback font runs wider, a label grows
    // to the right instead of cutting its text.
    for (platform::TLabel* label : {Label1, Label4, Label5, Label2, Label3, Label6}) {
        label->widenToCaption();
    }
    StaticText1->widenToCaption();
    StaticText2->widenToCaption();
}

void TForm1::connectHandlers() {
    // Turns a parameterless method into an event callback that runs under guarded(). Events that
    // carry an argument or need an answer get their own lambdas below.
    const auto handler = [this](void (TForm1::*method)()) {
        return [this, method] { guarded([this, method] { (this->*method)(); }); };
    };
    Image1->OnClick = handler(&TForm1::Image1Click);
    SpeedButton4->OnClick = handler(&TForm1::SpeedButton4Click);
    SpeedButton7->OnClick = handler(&TForm1::SpeedButton7Click);
    SpeedButton2->OnClick = handler(&TForm1::SpeedButton2Click);
    SpeedButton8->OnClick = handler(&TForm1::SpeedButton8Click);

    TrackBar1->OnChange = handler(&TForm1::TrackBar1Change);
    TrackBar2->OnChange = handler(&TForm1::TrackBar2Change);
    Button3->OnClick = handler(&TForm1::Button3Click);
    Button1->OnClick = handler(&TForm1::Button1Click);
    Edit1->OnKeyPress = [this](char key) { guarded([&] { Edit1KeyPress(key); }); };
    SpeedButton6->OnClick = handler(&TForm1::SpeedButton6Click);
    SpeedButton12->OnClick = handler(&TForm1::SpeedButton12Click);
    SpeedButton3->OnClick = handler(&TForm1::SpeedButton3Click);
    SpeedButton5->OnClick = handler(&TForm1::SpeedButton5Click);
    SpeedButton10->OnClick = handler(&TForm1::SpeedButton10Click);
    SpeedButton11->OnClick = handler(&TForm1::SpeedButton11Click);
    // The answer starts as true, so a handler that ends in an error, or is skipped during
    // destruction, still lets the cell be selected.
    StringGrid1->OnSelectCell = [this](int col, int row) {
        bool allowed = true;
        guarded([&] { allowed = StringGrid1SelectCell(col, row); });
        return allowed;
    };
    SpeedButton9->OnClick = handler(&TForm1::SpeedButton9Click);
    CheckBox1->OnClick = handler(&TForm1::CheckBox1Click);
    TrackBar3->OnChange = handler(&TForm1::TrackBar3Change);
    Timer1->OnTimer = handler(&TForm1::Timer1Timer);
    ComboBox1->OnChange = handler(&TForm1::ComboBox1Change);

    OnActivate = [this] { activateOnce(); };
    // Closing is refused until FormClose has run to its end. If it throws, the guard shows the
    // error, canClose stays false and the window remains open.
    OnClose = [this](bool& canClose) {
        canClose = false;
        guarded([&] {
            FormClose();
            canClose = true;
        });
    };
}

// Only errors derived from std::exception are caught; anything else passes on to the caller.
// Results a handler should return have to be written to captured variables, as the close and cell
// handlers do.
template <class Handler>
void TForm1::guarded(Handler&& handler) {
    if (destroying_) {
        return;
    }
    try {
        handler();
    } catch (const std::exception& error) {
        dialogs_.showException(error.what());
    }
}

void TForm1::activateOnce() {
    if (activated_) {
        return;
    }
    // Set before the start-up runs, so that another activation while one of its message boxes is
    // open cannot start it a second time.
    activated_ = true;
    guarded([this] { FormActivate(); });
}

void TForm1::FormActivate() {
    PatternIndex = 0;

    std::string DriverFileName;
    switch (os_.platformId()) {
        case 1:
            DriverFileName = "smport.vxd";
            StatusBar1->setPanelText(1, "Win95/98 Os");
            break;
        case 2:
            DriverFileName = "smport.sys";
            StatusBar1->setPanelText(1, "Win NT Os");
            break;
        default:
            break;
    }

    char systemDir[50];
    // A length of 0 or one of 50 and more skips the copy, and start-up goes on with the ports. A
    // 19-character path such as C:\Windows\System32 passes the test.
    const unsigned length = os_.systemDirectory(systemDir, sizeof systemDir);
    // A path that does not fit the buffer is no usable directory either.
    if (length != 0 && length < sizeof systemDir) {
        const std::string source = os_.executableDirectory() + "\\" + DriverFileName;
        const std::string target = std::string(systemDir) + "\\" + DriverFileName;
        if (!os_.copyFile(source, target)) {
            dialogs_.showMessage("Kopiranje drajvera " + DriverFileName + " u " + target +
                                 " neuspeno");
            close();
            return;
        }
    }

    // A port that is already open is used as it is; Open() is called only when it is not.
    if (!SmallPort1.Opened() && !SmallPort1.Open()) {
        dialogs_.showMessage("Otvaranje drajvera neuspesno");
        close();
        return;
    }

    // Has to come before StartLine and the probe, since wire() reads it.
    PortBase = device::Com2Base;
    FillPortList();

    ComDeviceName = "COM2:";
    ComHandle = os_.claimComDevice(ComDeviceName);
    // Comes before the test, so that the outcome is already in the panel while the box below waits
    // for an answer.
    showClaim();
    if (ComHandle == platform::InvalidHandle) {
        dialogs_.showMessage("Jos neko je zauzeo COM2 port!");
        StatusBar1->setColor(platform::clRed);
        StatusBar1->setPanelText(0, "Error: COM2 je zauzet!");
        // Without a claim the line is neither started nor probed, and the pattern grid is not
        // filled here.
        return;
    }
    StatusBar1->setColor(platform::clSilver);
    devlink::StartLine(wire());
    StatusBar1->setPanelText(0, "COM2 (4800,N,8,1)");

    ProbeLink();
    RefreshPatternGrid();
}

// Takes the link as good only when the answer equals ProbeAnswer. The lamp, the label and the two
// EEPROM buttons follow from that one result, so each later probe can enable or disable them
// again; loading and saving files is not affected.
void TForm1::ProbeLink() {
    const bool connected = devlink::ProbeExchange(wire()).answer() == device::ProbeAnswer;
    Shape1->setBrushColor(connected ? platform::clGreen : platform::clRed);
    SpeedButton2->setEnabled(connected);
    SpeedButton8->setEnabled(connected);
    Label1->setCaption(connected ? "  Konekcija uspesna" : "Konekcija neuspesna");
    showDeviceFailure();
}

void TForm1::Image1Click() {
    if (claimLost_) {
        reclaimComDevice();
    }
    // Runs even when the claim was refused again, so the lamp and the buttons are brought up to
    // date on every click.
    ProbeLink();
}

// Claims the device still named in ComDeviceName and leaves PortBase as it was. After a refusal
// claimLost_ stays set, so the next click tries again; after a success the line is started anew
// before the caller probes.
void TForm1::reclaimComDevice() {
    ComHandle = os_.claimComDevice(ComDeviceName);
    showClaim();
    if (ComHandle == platform::InvalidHandle) {
        return;
    }
    claimLost_ = false;
    const bool com2 = ComDeviceName == "COM2:";
    StatusBar1->setColor(platform::clSilver);
    devlink::StartLine(wire());
    StatusBar1->setPanelText(0, com2 ? "COM2 (4800,N,8,1)" : "COM1 (4800,N,8,1)");
}

// A notice about a device other than the current one is ignored. Otherwise the handle is
// invalidated and claimLost_ makes the next click on the lamp claim the device first.
void TForm1::ComDeviceLost(const std::string& name) {
    if (name != ComDeviceName) {
        return;
    }
    ComHandle = platform::InvalidHandle;
    claimLost_ = true;
    StatusBar1->setColor(platform::clRed);
    StatusBar1->setPanelText(0,
                             name == "COM2:" ? "Error: COM2 je zauzet!" : "Error: COM1 je zauzet!");
    showClaim();
}

// The order matters: an error while saving leaves before the unlock and the release, so the window
// that stays open keeps its device. The unlock is sent while the claim is still held.
void TForm1::FormClose() {
    if (askToSave_) {
        OfferPatternSave();
    }
    devlink::SendKeypadUnlock(wire());
    os_.releaseComDevice(ComHandle);
}

// The flag is not set back, so any later close of this window also skips the question.
void TForm1::CloseWithoutSaveQuestion() {
    askToSave_ = false;
    close();
}
