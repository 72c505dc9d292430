#pragma once

// The operating system this build runs on, for the programs that need its own services.
#if defined(_WIN32)
#include "platform/os/WindowsOs.h"
namespace platform {
using SystemOs = WindowsOs;
}
#else
#include "platform/os/LinuxOs.h"
namespace platform {
using SystemOs = LinuxOs;
}
#endif
