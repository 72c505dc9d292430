/*
 * Opens the map's keys one level at a time, then replaces each value name in entries with its
 * data; a throw midway leaves the remaining names there.
 */
#include "link/PortList.h"

namespace devlink {

void FillPortList(platform::Os& os, std::vector<std::string>& entries) {
    const auto map = os.openSerialPortMap();
    for (const char* key : {"HARDWARE", "DEVICEMAP", "SERIALCOMM"}) {
        if (!map->keyExists(key) || !map->openKey(key)) {
            return;
        }
    }
    std::vector<std::string> names = map->valueNames();
    entries = names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        entries[i] = map->readString(names[i]);
    }
}

}  // namespace devlink
