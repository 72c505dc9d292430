#pragma once

// Windows files have no POSIX owner and group: file permissions carry them, unused there.
using uid_t = unsigned;
using gid_t = unsigned;
