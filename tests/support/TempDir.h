#pragma once

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#else
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
// A file that exists and cannot be opened for writing, also by root: a sysfs attribute.
inline const char* const ReadOnlyFile = "/sys/devices/system/cpu/online";
#endif

// A fresh folder for one test, removed with it.
class TempDir {
public:
    TempDir() {
        std::random_device random;
        do {
            path_ =
                std::filesystem::temp_directory_path() / ("zentrova-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TempDir() {
#ifdef _WIN32
        if (held_ >= 0) {
            _close(held_);
        }
#endif
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const {
        return (path_ / name).string();
    }

    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(path_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return file(name);
    }

    static std::vector<std::uint8_t> read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A file that exists and cannot be opened for writing, also by root or an administrator.
    std::string unwritableFile() {
#ifdef _WIN32
        // One held open here that denies writers: Wine run as root ignores the read-only
        // attribute, as Linux ignores a file's modes for root.
        const std::string name = write("in-use.bin", {1});
        held_ = _sopen(name.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYWR);
        return held_ >= 0 ? name : "";
#else
        return ReadOnlyFile;
#endif
    }

    // A name here that is no regular file and must not be opened as one: a FIFO without a
    // writer, or on Windows, whose folders hold no such thing, the NUL device.
    std::string unopenable(const std::string& name) const {
#ifdef _WIN32
        (void)name;
        return "NUL";
#else
        const std::string fifo = file(name);
        return mkfifo(fifo.c_str(), 0666) == 0 ? fifo : "";
#endif
    }

private:
    std::filesystem::path path_;
#ifdef _WIN32
    int held_ = -1;
#endif
};
