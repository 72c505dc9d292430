/*
 * Collects the system location of each port Qt reports, in Qt's order; no ports give an empty
 * list.
 */
#include "platform/os/QtSerialDevices.h"

#include <QSerialPortInfo>

namespace platform {

std::vector<std::string> QtSerialDevices() {
    std::vector<std::string> devices;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        devices.push_back(port.systemLocation().toStdString());
    }
    return devices;
}

}  // namespace platform
