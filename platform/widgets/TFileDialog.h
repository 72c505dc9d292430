#pragma once

#include <string>
#include <vector>

namespace platform {

enum class FileDialogKind { Open, Save };

// Settings of a file open or save dialog, kept between uses. The filter lists description and
// pattern pairs separated by "|"; filterIndex counts from 1.
struct TFileDialog {
    std::string filter;
    std::string defaultExt;
    std::string fileName;
    int filterIndex = 1;
};

struct FileFilter {
    std::string description;
    // Each pattern of the entry; an entry of "*.*" alone is "*", every file, also one without
    // a dot.
    std::vector<std::string> patterns;
    bool operator==(const FileFilter&) const = default;
};

// "Text|*.bin;*.dat|All files|*.*" as its entries; a description without patterns is dropped.
std::vector<FileFilter> FileFilters(const std::string& filter);
// The suffix added to a typed name without one: "*.bin" gives "bin".
std::string DefaultSuffix(const std::string& defaultExt);
// The file an open dialog's chosen path, with '/' between folders, stands for: a name without a
// dot that names no file (`exists` false) was typed without its suffix and gets it; a file
// named without a dot opens as it is.
std::string OpenedFileName(const std::string& chosen, const std::string& suffix, bool exists);

}  // namespace platform
