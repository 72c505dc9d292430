#pragma once

#include <QString>

namespace platform {

// Settings of a file open or save dialog, kept between uses.
struct TFileDialog {
    QString filter;
    QString defaultExt;
    QString fileName;
    int filterIndex = 1;
};

}  // namespace platform
