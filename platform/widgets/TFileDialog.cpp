#include "platform/widgets/TFileDialog.h"

namespace platform {

namespace {

// Keeps empty parts: "a||b" gives "a", "" and "b", and empty text gives one empty part. In the
// last round end is npos, and substr() cuts the oversized length at the end of the text.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

}  // namespace

std::vector<FileFilter> FileFilters(const std::string& filter) {
    const std::vector<std::string> parts = split(filter, '|');
    std::vector<FileFilter> filters;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string& patterns = parts[i + 1];
        filters.push_back(
            {parts[i], patterns == "*.*" ? std::vector<std::string>{"*"} : split(patterns, ';')});
    }
    return filters;
}

// Drops at most one star and then one dot, in that order: "*.bin" becomes ".bin", then "bin".
std::string DefaultSuffix(const std::string& defaultExt) {
    std::string suffix = defaultExt;
    if (suffix.starts_with('*')) {
        suffix.erase(0, 1);
    }
    if (suffix.starts_with('.')) {
        suffix.erase(0, 1);
    }
    return suffix;
}

std::string OpenedFileName(const std::string& chosen, const std::string& suffix, bool exists) {
    const std::size_t folderEnd = chosen.rfind('/');
    const std::size_t nameStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    if (exists || suffix.empty() || chosen.find('.', nameStart) != std::string::npos) {
        return chosen;
    }
    return chosen + '.' + suffix;
}

}  // namespace platform
