#include <gtest/gtest.h>

#include <QRegion>
#include <QWidget>

#include "app/Pictures.h"
#include "pictures/BitmapFile.h"
#include "platform/widgets/qt/QtFormPeer.h"
#include "platform/widgets/qt/QtPeer.h"
#include "tests/pictures/WrittenPictures.h"
#include "tests/support/FormBench.h"

namespace {

// Compares what the window shows of each motor panel, at scale 1, with the file written for
// it: every pixel of the panel that no other control covers (the slider, the entry box, the
// send button and the flat buttons over the arrows and "Stop" lie on top of it).
TEST(WindowPicture, TheWrittenMotorPanelsAreThePanelsTheWindowShows) {
    const WrittenPictures written;
    ASSERT_EQ(written.run.exitCode, 0) << written.run.err;
    FormBench bench;
    bench.pictures = app::DrawFormPictures();
    TForm1& form = bench.start();
    QWidget* window = static_cast<platform::qt::QtFormPeer&>(form.peer()).window();
    ASSERT_EQ(window->devicePixelRatio(), 1.0);

    const std::pair<platform::TImage * TForm1::*, const char*> panels[] = {
        {&TForm1::Image2, "motor-panel-1-1x.bmp"},
        {&TForm1::Image3, "motor-panel-2-1x.bmp"},
    };
    for (const auto& [member, file] : panels) {
        const QWidget* image = platform::qt::widgetOf(*(form.*member));
        const QRect area = image->geometry();
        QRegion covered;
        for (const QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control != image && control->isVisibleTo(window)) {
                covered += control->geometry().intersected(area).translated(-area.topLeft());
            }
        }
        const QImage shown = window->grab(area).toImage().convertToFormat(QImage::Format_ARGB32);
        const std::optional<platform::TBitmap> read = pictures::ReadBitmapFile(written.bytes(file));
        ASSERT_TRUE(read.has_value()) << file;
        ASSERT_EQ(QSize(read->width, read->height), shown.size()) << file;

        int compared = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (covered.contains(QPoint(x, y))) {
                    continue;
                }
                ASSERT_EQ(shown.pixel(x, y), read->pixel(x, y)) << file << " at " << x << "," << y;
                ++compared;
            }
        }
        // More than half the panel: its frame, its title, and the arrows and the stop mark
        // around the flat buttons.
        EXPECT_GT(compared, shown.width() * shown.height() / 2) << file;
    }
}

}  // namespace
