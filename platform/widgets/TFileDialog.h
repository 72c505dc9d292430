#pragma once

#include <QString>

namespace platform {

enum class FileDialogKind { Open, Save };

// Settings of a file open or save dialog, kept between uses. The filter lists description and
// pattern pairs separated by "|"; filterIndex counts from 1.
struct TFileDialog {
    QString filter;
    QString defaultExt;
    QString fileName;
    int filterIndex = 1;
};

}  // namespace platform
