/*
 * Walks the registry with one current key: openKey moves down from it, and the other calls look
 * names up relative to it. While `key_` is null, HKEY_LOCAL_MACHINE stands in; it is not stored in
 * `key_`, so the destructor closes only a key that openKey opened.
 */
#include "platform/os/RegistrySerialPortMap.h"

#include <windows.h>

namespace platform {

namespace {

HKEY current(void* key) {
    return key == nullptr ? HKEY_LOCAL_MACHINE : static_cast<HKEY>(key);
}

}  // namespace

RegistrySerialPortMap::~RegistrySerialPortMap() {
    if (key_ != nullptr) {
        RegCloseKey(static_cast<HKEY>(key_));
    }
}

bool RegistrySerialPortMap::keyExists(const std::string& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(current(key_), key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(opened);
    return true;
}

bool RegistrySerialPortMap::openKey(const std::string& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(current(key_), key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return false;
    }
    // The old key must stay open until the new one is, because the path is resolved relative to
    // it. A failed open returns earlier and leaves the current key as it was.
    if (key_ != nullptr) {
        RegCloseKey(static_cast<HKEY>(key_));
    }
    key_ = opened;
    return true;
}

std::vector<std::string> RegistrySerialPortMap::valueNames() {
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD length = sizeof name;
        if (RegEnumValueA(current(key_), index, name, &length, nullptr, nullptr, nullptr,
                          nullptr) != ERROR_SUCCESS) {
            return names;
        }
        names.emplace_back(name, length);
    }
}

std::string RegistrySerialPortMap::readString(const std::string& name) {
    DWORD type = 0;
    char data[256];
    DWORD size = sizeof data;
    if (RegQueryValueExA(current(key_), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data),
                         &size) != ERROR_SUCCESS ||
        size == 0) {
        return {};
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        throw ERegistryException("Invalid data type for '" + name + "'");
    }
    // The stored terminator, if any, is not part of the text.
    std::string text(data, size);
    // Stored data may end in no zero, one or several: the 5 bytes of "COM3" with its zero become 4
    // characters.
    while (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    return text;
}

}  // namespace platform
