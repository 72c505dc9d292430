// Writes the window's pictures for the Windows resources into a folder:
// zentrova-pictures DIR gives the .bmp and .ico files that ResourcePictureFiles names.
#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tools/ResourcePictures.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zentrova-pictures DIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    for (const tools::PictureFile& file : tools::ResourcePictureFiles()) {
        // Under its name only once whole: a run cut short leaves no half picture for the
        // Windows build to embed.
        const std::filesystem::path path = folder / file.name;
        const std::filesystem::path part = folder / (file.name + ".part");
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "cannot write %s: %s\n", part.c_str(), std::strerror(errno));
            std::filesystem::remove(part, error);
            return 1;
        }
        std::filesystem::rename(part, path, error);
        if (error) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), error.message().c_str());
            return 1;
        }
    }
    return 0;
}
