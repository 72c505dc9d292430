// Writes the programs' icons into an icon theme folder for installing:
// zentrova-icons DIR gives DIR/<n>x<n>/apps/zentrova.png and zentrova-demo.png.
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "app/Pictures.h"
#include "platform/widgets/qt/QtBitmap.h"

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the default must be in
    // the environment before that; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    // Checked after QApplication is built, because that takes Qt's own options out of argc and
    // argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: zentrova-icons DIR\n");
        return 2;
    }
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString folder = QString("%1/%2x%2/apps").arg(argv[1]).arg(size);
        // The first failure ends the run with 1, and icons already saved stay on disk.
        if (!QDir().mkpath(folder) ||
            !platform::qt::toQImage(app::IconPixmap(size, false)).save(folder + "/zentrova.png") ||
            !platform::qt::toQImage(app::IconPixmap(size, true))
                 .save(folder + "/zentrova-demo.png")) {
            std::fprintf(stderr, "cannot write icons into %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
