#include "app/Unit1.h"
#include "device/ComPorts.h"
#include "link/Exchanges.h"
#include "link/PortList.h"
#include "platform/widgets/Colors.h"

void TForm1::FillPortList() {
    std::vector<std::string> entries = ComboBox1->items();
    devlink::FillPortList(os_, entries);
    // Refilling the list is no operator change: the text stays, and nothing fires.
    ComboBox1->setItems(entries);
}

void TForm1::ComboBox1Change() {
    os_.releaseComDevice(ComHandle);
    const std::string text = ComboBox1->text();
    const bool com2 = text == "COM2";
    PortBase = com2 ? device::Com2Base : device::Com1Base;
    ComDeviceName = com2 ? "COM2:" : "COM1:";
    claimLost_ = false;
    // Another listed device is claimed in COM1's place, so that choosing it reaches it.
    if (!com2) {
        os_.assignComDevice(ComDeviceName, text);
    }
    ComHandle = os_.claimComDevice(ComDeviceName);
    showClaim();
    if (ComHandle == platform::InvalidHandle) {
        dialogs_.showMessage(com2 ? "Jos neko je zauzeo COM2 port!"
                                  : "Jos neko je zauzeo COM 1 port!");
        StatusBar1->setColor(platform::clRed);
        StatusBar1->setPanelText(0, com2 ? "Error: COM2 je zauzet!" : "Error: COM1 je zauzet!");
        return;
    }
    // The UART given up stays as it was programmed; the unit is not probed again.
    StatusBar1->setColor(platform::clSilver);
    devlink::StartLine(wire());
    showDeviceFailure();
    StatusBar1->setPanelText(0, com2 ? "COM2 (4800,N,8,1)" : "COM1 (4800,N,8,1)");
}
