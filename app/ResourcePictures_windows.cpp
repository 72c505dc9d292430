/*
 * Loads the window's pictures from the resources of the running executable. The scale picks one
 * ratio for the whole set; names are built from picture and ratio, and the bytes found are decoded
 * into bitmaps. A missing or unreadable picture becomes an empty bitmap, so loading goes on with
 * the rest.
 */
#include "app/ResourcePictures.h"

#include <windows.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "pictures/BitmapFile.h"

namespace app {

namespace {

// The resource name of a file that zentrova-pictures writes: "read-eeprom-2x" is READ_EEPROM_2X.
std::wstring resourceName(const std::string& picture, int ratio) {
    std::wstring name;
    for (char c : picture + "-" + std::to_string(ratio) + "x") {
        name.push_back(
            c == '-' ? L'_' : static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(c))));
    }
    return name;
}

platform::TBitmap loadPicture(const std::string& picture, int ratio) {
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, resourceName(picture, ratio).c_str(), RT_RCDATA);
    // Each step runs only if the one before succeeded, so one null test covers them. The data
    // belongs to the module and needs no freeing.
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) {
        return {};
    }
    const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(data),
                                              SizeofResource(module, found));
    return pictures::ReadBitmapFile(bytes).value_or(platform::TBitmap{});
}

Glyph loadGlyph(const std::string& glyph, int ratio) {
    // At ratio 2, "read-eeprom" loads READ_EEPROM_2X and READ_EEPROM_DISABLED_2X.
    return {loadPicture(glyph, ratio), loadPicture(glyph + "-disabled", ratio)};
}

}  // namespace

FormPictures LoadResourcePictures(const platform::win32::Scale& scale) {
    const int ratio = scale.useDoublePictures() ? 2 : 1;
    // The order must follow FormPictures' fields.
    return {loadPicture("motor-panel-1", ratio), loadPicture("motor-panel-2", ratio),
            loadGlyph("read-eeprom", ratio),     loadGlyph("write-eeprom", ratio),
            loadGlyph("load-file", ratio),       loadGlyph("save-file", ratio)};
}

}  // namespace app
