#include "app/Unit1.h"
#include "app/Application.h"
#include "device/ComPorts.h"
#include "device/UnitProtocol.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPalette>
#include <cstdio>
#include <cstring>
#include <exception>

#include "app/Pictures.h"
#include "app/Shortcuts.h"
#include "link/Exchanges.h"
#include "link/Uart.h"
#include "platform/widgets/Colors.h"

namespace {

using platform::TColor;

template <class W>
W* place(W* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, width, height);
    return widget;
}

void setBold(QWidget* widget) {
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

void setTextColor(QWidget* widget, TColor color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, platform::toQColor(color));
    palette.setColor(QPalette::ButtonText, platform::toQColor(color));
    widget->setPalette(palette);
}

platform::TTrackBar* makeTrackBar(Qt::Orientation orientation, int minimum, int maximum,
                                  int position, platform::TimerScheduler& timers, QWidget* parent) {
    auto* trackBar = new platform::TTrackBar(orientation, timers, parent);
    trackBar->setRange(minimum, maximum);
    trackBar->setPosition(position);
    trackBar->setSingleStep(1);
    trackBar->setPageStep(2);
    return trackBar;
}

platform::TSpeedButton* makeGlyphButton(const QString& caption, const app::Glyph& glyph,
                                        QWidget* parent) {
    auto* button = new platform::TSpeedButton(caption, parent);
    button->setGlyph(glyph.normal, glyph.disabled);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

platform::TSpeedButton* makeClickArea(QWidget* parent) {
    auto* button = new platform::TSpeedButton(QString(), parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The designed sizes fit the designed font; where a fallback font runs wider, a label grows to
// the right instead of cutting its text.
void widenToCaption(QLabel* label) {
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    if (needed > label->width()) {
        label->resize(needed, label->height());
    }
}

}  // namespace

TForm1::TForm1(FormServices services, QWidget* parent)
    : QWidget(parent),
      SmallPort1(std::move(services.portBackend)),
      os_(services.os),
      dialogs_(services.dialogs),
      timers_(services.timers) {
    setObjectName("Form1");
    setWindowTitle("Zentrova v2.5beta1 - Serial Communication");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(app::WindowFont());
    setFixedSize(442, 491);
    move(184, 55);
    createControls();
    setTabOrder();
    connectHandlers();
    os_.onClaimLost([this](const std::string& name) { ComDeviceLost(name); });
    app::SetUpShortcuts(*this);
}

TForm1::~TForm1() {
    // Children still send signals while they go (focus leaving a box, say); no handler may run
    // on a window that is half gone.
    destroying_ = true;
    os_.onClaimLost({});
}

void TForm1::createControls() {
    Image2 = place(new platform::TImage(this), 153, 63, 133, 245);
    Image2->setPicture(app::MotorPanelPicture("Brzina motora 1"));
    Image3 = place(new platform::TImage(this), 298, 63, 133, 245);
    Image3->setPicture(app::MotorPanelPicture("Brzina motora 2"));

    Bevel3 = place(new platform::TBevel(this), 312, 8, 113, 49);
    Bevel3->setHint("Klikni me za Refresh komunikacije");

    SpeedButton2 =
        place(makeGlyphButton("Read EEprom", app::ReadEepromGlyph(), this), 240, 336, 105, 22);
    SpeedButton4 = place(makeGlyphButton("Save bin", app::SaveFileGlyph(), this), 152, 360, 81, 22);

    Gauge1 = place(new platform::TGauge(this), 352, 336, 81, 17);
    Gauge1->setRange(0, 127);
    Gauge1->setProgress(0);
    Gauge1->setForeColor(0x00A00000);
    Gauge1->hide();

    SpeedButton7 = place(makeGlyphButton("Load bin", app::LoadFileGlyph(), this), 152, 336, 81, 22);
    SpeedButton8 =
        place(makeGlyphButton("Write EEprom", app::WriteEepromGlyph(), this), 240, 360, 105, 22);

    SpeedButton9 = place(new platform::TSpeedButton("Lock", this), 160, 32, 113, 22);
    SpeedButton9->setFlat(true);
    setBold(SpeedButton9);
    setTextColor(SpeedButton9, platform::clBlue);
    SpeedButton9->setCursor(Qt::PointingHandCursor);
    SpeedButton9->setHint("Zakljucaj tastaturu na Laseru (komanda samo sa PC-ja) ");

    Shape1 = place(new platform::TShape(platform::TShape::Kind::Rectangle, this), 336, 16, 65, 17);
    Label1 = place(new platform::TLabel("Konekcija neuspesna", this), 317, 40, 102, 13);

    Image1 = place(new platform::TImage(this), 336, 16, 65, 17);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip("Osvezi komunikaciju");
    Bevel4 = place(new platform::TBevel(this), 8, 8, 113, 385);

    SpeedButton3 = place(makeClickArea(this), 234, 107, 42, 42);
    SpeedButton5 = place(makeClickArea(this), 232, 187, 42, 42);
    SpeedButton6 = place(makeClickArea(this), 244, 155, 39, 22);
    SpeedButton10 = place(makeClickArea(this), 376, 107, 42, 42);
    SpeedButton11 = place(makeClickArea(this), 376, 187, 41, 41);
    SpeedButton12 = place(makeClickArea(this), 387, 155, 39, 22);

    Label4 = place(new platform::TLabel("Otvoren fajl:", this), 152, 8, 57, 13);
    Label4->setShowHint(true);

    Label5 = place(new platform::TLabel("Status", this), 352, 360, 37, 13);
    setBold(Label5);
    setTextColor(Label5, 0x00804000);
    Label5->hide();

    Bevel2 = place(new platform::TBevel(this), 8, 400, 313, 65);
    Shape2 = place(new platform::TShape(platform::TShape::Kind::Circle, this), 296, 408, 9, 9);
    Label2 = place(new platform::TLabel("Period = 1 sek", this), 216, 408, 68, 13);
    Label3 = place(new platform::TLabel("Pattern", this), 136, 408, 34, 13);
    Label6 = place(new platform::TLabel("Select Serial port:", this), 336, 424, 83, 13);

    TrackBar1 = place(makeTrackBar(Qt::Vertical, 0, 99, 50, timers_, this), 169, 93, 45, 145);
    TrackBar1->setTickPosition(QSlider::TicksBothSides);
    TrackBar1->setTickInterval(5);

    Button3 = place(new QPushButton("Send direct M1", this), 168, 272, 89, 25);
    Edit1 = place(new QLineEdit("50", this), 168, 248, 33, 21);
    setBold(Edit1);
    Edit1->setMaxLength(3);

    StatusBar1 = place(new platform::TStatusBar(this), 0, 472, 442, 19);
    StatusBar1->setPanelWidths({220, 50, 0});

    StringGrid1 = place(new platform::TStringGrid(3, 64, this), 16, 40, 97, 337);
    StringGrid1->setFixedCols(1);
    StringGrid1->setDefaultColWidth(25);
    StringGrid1->setDefaultRowHeight(20);
    StringGrid1->setFixedColor(platform::clSilver);
    StringGrid1->setCellColor(platform::clWhite);
    StringGrid1->setTextColor(0x00404080);
    setBold(StringGrid1);

    TrackBar2 = place(makeTrackBar(Qt::Vertical, 0, 99, 50, timers_, this), 312, 93, 45, 145);
    TrackBar2->setTickPosition(QSlider::TicksBothSides);
    TrackBar2->setTickInterval(5);

    StaticText1 = place(new QLabel("EEPROM Paterni", this), 16, 12, 86, 17);
    Edit2 = place(new QLineEdit("50", this), 312, 248, 33, 21);
    setBold(Edit2);
    Button1 = place(new QPushButton("Send direct M2", this), 312, 272, 89, 25);
    StaticText2 = place(new QLabel("Automatic pattern", this), 16, 408, 87, 17);

    TrackBar3 = place(makeTrackBar(Qt::Horizontal, 1, 60, 1, timers_, this), 128, 424, 185, 33);
    TrackBar3->setTickPosition(QSlider::TicksAbove);
    TrackBar3->setTickInterval(2);

    CheckBox1 = place(new platform::TCheckBox("Enable", this), 32, 424, 65, 17);

    ComboBox1 = place(new platform::TComboBox(this), 337, 443, 97, 21);
    ComboBox1->setEditText("COM2");
    QPalette comboPalette = ComboBox1->palette();
    comboPalette.setColor(QPalette::Base, platform::toQColor(platform::clSilver));
    comboPalette.setColor(QPalette::Button, platform::toQColor(platform::clSilver));
    ComboBox1->setPalette(comboPalette);

    const QString binFilter = "Binarni fajlovi|*.bin|All files|*.*";
    SaveDialog1 = {binFilter, "*.bin", QString(), 1};
    OpenDialog1 = {binFilter, "*.bin", QString(), 1};

    Timer1 = new platform::TTimer(timers_, this);

    for (QLabel* label : std::initializer_list<QLabel*>{Label1, Label4, Label5, Label2, Label3,
                                                        Label6, StaticText1, StaticText2}) {
        widenToCaption(label);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{
             SpeedButton2, SpeedButton4, SpeedButton7, SpeedButton8, SpeedButton9, SpeedButton3,
             SpeedButton5, SpeedButton6, SpeedButton10, SpeedButton11, SpeedButton12}) {
        widget->setFocusPolicy(Qt::NoFocus);
    }
}

void TForm1::setTabOrder() {
    const QWidget* const order[] = {TrackBar1, Button3, Edit1,     StringGrid1, TrackBar2,
                                    Edit2,     Button1, TrackBar3, CheckBox1,   ComboBox1};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        QWidget::setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
    }
}

void TForm1::connectHandlers() {
    const auto on = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
        connect(sender, signal, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    on(Image1, &platform::TImage::clicked, &TForm1::Image1Click);
    on(SpeedButton4, &platform::TSpeedButton::clicked, &TForm1::SpeedButton4Click);
    on(SpeedButton7, &platform::TSpeedButton::clicked, &TForm1::SpeedButton7Click);
    on(SpeedButton2, &platform::TSpeedButton::clicked, &TForm1::SpeedButton2Click);
    on(SpeedButton8, &platform::TSpeedButton::clicked, &TForm1::SpeedButton8Click);

    on(TrackBar1, &platform::TTrackBar::change, &TForm1::TrackBar1Change);
    on(TrackBar2, &platform::TTrackBar::change, &TForm1::TrackBar2Change);
    on(Button3, &QPushButton::clicked, &TForm1::Button3Click);
    on(Button1, &QPushButton::clicked, &TForm1::Button1Click);
    Edit1->installEventFilter(this);
    on(SpeedButton6, &platform::TSpeedButton::clicked, &TForm1::SpeedButton6Click);
    on(SpeedButton12, &platform::TSpeedButton::clicked, &TForm1::SpeedButton12Click);
    on(SpeedButton3, &platform::TSpeedButton::clicked, &TForm1::SpeedButton3Click);
    on(SpeedButton5, &platform::TSpeedButton::clicked, &TForm1::SpeedButton5Click);
    on(SpeedButton10, &platform::TSpeedButton::clicked, &TForm1::SpeedButton10Click);
    on(SpeedButton11, &platform::TSpeedButton::clicked, &TForm1::SpeedButton11Click);
    StringGrid1->onSelectCell = [this](int col, int row) {
        bool allowed = true;
        guarded([&] { allowed = StringGrid1SelectCell(col, row); });
        return allowed;
    };
    on(SpeedButton9, &platform::TSpeedButton::clicked, &TForm1::SpeedButton9Click);
    on(CheckBox1, &platform::TCheckBox::click, &TForm1::CheckBox1Click);
    on(TrackBar3, &platform::TTrackBar::change, &TForm1::TrackBar3Change);
    on(Timer1, &platform::TTimer::timer, &TForm1::Timer1Timer);
    on(ComboBox1, &platform::TComboBox::change, &TForm1::ComboBox1Change);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const QString text = keyEvent->text();
        // Both Enter keys type a carriage return.
        const bool enter = keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter;
        // Enter sends on its press alone: a held key's auto-repeats would send the frame over and
        // over. The box still takes every repeat.
        const bool repeatedEnter = enter && keyEvent->isAutoRepeat();
        if (!repeatedEnter && (enter || (text.size() == 1 && text.at(0).unicode() < 0x80))) {
            const char key = enter ? '\r' : static_cast<char>(text.at(0).unicode());
            guarded([&] { Edit1KeyPress(key); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

devlink::Wire TForm1::wire() {
    return {SmallPort1, os_, PortBase};
}

template <class Handler>
void TForm1::guarded(Handler&& handler) {
    if (destroying_) {
        return;
    }
    try {
        handler();
    } catch (const std::exception& error) {
        dialogs_.showException(QString::fromStdString(error.what()));
    }
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        activateOnce();
    }
    return QWidget::event(event);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without a window manager (a bare X server, a kiosk) nothing ever activates the window:
    // start up once the event loop takes over, unless activation came first. Started
    // minimised, the window is first shown when it is restored.
    if (!isMinimized()) {
        QMetaObject::invokeMethod(this, &TForm1::activateOnce, Qt::QueuedConnection);
    }
}

void TForm1::activateOnce() {
    if (activated_) {
        return;
    }
    activated_ = true;
    TrackBar1->setFocus(Qt::ActiveWindowFocusReason);
    guarded([this] { FormActivate(); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->ignore();
    guarded([&] {
        FormClose();
        event->accept();
    });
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
    const unsigned length = os_.systemDirectory(systemDir, sizeof systemDir);
    // A path that does not fit the buffer is no usable directory either.
    if (length != 0 && length < sizeof systemDir) {
        const std::string source = os_.executableDirectory() + "\\" + DriverFileName;
        const std::string target = std::string(systemDir) + "\\" + DriverFileName;
        if (!os_.copyFile(source, target)) {
            dialogs_.showMessage(QString::fromStdString("Kopiranje drajvera " + DriverFileName +
                                                        " u " + target + " neuspeno"));
            close();
            return;
        }
    }

    if (!SmallPort1.Opened() && !SmallPort1.Open()) {
        dialogs_.showMessage("Otvaranje drajvera neuspesno");
        close();
        return;
    }

    PortBase = device::Com2Base;
    FillPortList();

    ComDeviceName = "COM2:";
    ComHandle = os_.claimComDevice(ComDeviceName);
    showClaim();
    if (ComHandle == platform::InvalidHandle) {
        dialogs_.showMessage("Jos neko je zauzeo COM2 port!");
        StatusBar1->setColor(platform::clRed);
        StatusBar1->setPanelText(0, "Error: COM2 je zauzet!");
        return;
    }
    StatusBar1->setColor(platform::clSilver);
    devlink::InitUart(SmallPort1, PortBase);
    StatusBar1->setPanelText(0, "COM2 (4800,N,8,1)");

    ProbeLink();
    RefreshPatternGrid();
}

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
    ProbeLink();
}

void TForm1::reclaimComDevice() {
    ComHandle = os_.claimComDevice(ComDeviceName);
    showClaim();
    if (ComHandle == platform::InvalidHandle) {
        return;
    }
    claimLost_ = false;
    const bool com2 = ComDeviceName == "COM2:";
    StatusBar1->setColor(platform::clSilver);
    devlink::InitUart(SmallPort1, PortBase);
    StatusBar1->setPanelText(0, com2 ? "COM2 (4800,N,8,1)" : "COM1 (4800,N,8,1)");
}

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

void TForm1::showClaim() {
    const QString text = QString::fromStdString(os_.describeClaim(ComDeviceName));
    StatusBar1->setPanelText(2, text);
    // A device's path is often longer than the panel.
    StatusBar1->setToolTip(text);
    if (ComHandle == platform::InvalidHandle) {
        std::fprintf(stderr, "%s: %s\n", ComDeviceName.substr(0, ComDeviceName.find(':')).c_str(),
                     text.toLocal8Bit().constData());
    }
}

void TForm1::showDeviceFailure() {
    const platform::DeviceFailure failure = SmallPort1.deviceFailure();
    if (failure.count == deviceFailuresShown_) {
        return;
    }
    deviceFailuresShown_ = failure.count;
    // A device that has gone away refuses everything; panel 3 already says it has gone.
    if (claimLost_ || ComHandle == platform::InvalidHandle) {
        return;
    }
    const QString text =
        QString::fromStdString(os_.describeClaim(ComDeviceName) + "; " + failure.operation +
                               " refused: " + std::strerror(failure.error));
    StatusBar1->setPanelText(2, text);
    StatusBar1->setToolTip(text);
}

void TForm1::FormClose() {
    if (askToSave_) {
        OfferPatternSave();
    }
    devlink::SendKeypadUnlock(wire());
    os_.releaseComDevice(ComHandle);
}

void TForm1::CloseWithoutSaveQuestion() {
    askToSave_ = false;
    close();
}
