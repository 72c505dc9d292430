/*
 * Runs the picture-writing program into a temporary folder and hands its files to tests as raw
 * bytes. Tests read those bytes back or compare images through the two helpers, which work on
 * straight-alpha ARGB32 pixels. A failed run shows only in `run`, so a test checks its exit code
 * before it relies on the files.
 */
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/widgets/TBitmap.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

// The folder that `zentrova-pictures` writes, as the build runs it.
struct WrittenPictures {
    // Declared before `run`: members initialise in this order, and the run's arguments need the
    // folder's path.
    TempDir dir;
    Outcome run =
        RunProgram(ZENTROVA_PICTURES, {dir.file("pictures")}, {{"QT_QPA_PLATFORM", "offscreen"}});

    std::vector<std::uint8_t> bytes(const std::string& name) const {
        return TempDir::read(dir.file("pictures/" + name));
    }
};

inline QImage ImageOf(const platform::TBitmap& bitmap) {
    QImage image(bitmap.width, bitmap.height, QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            image.setPixel(x, y, bitmap.pixel(x, y));
        }
    }
    return image;
}

// Every pixel alike, straight alpha; the first that differs otherwise.
inline testing::AssertionResult SamePixels(const QImage& expected, const QImage& actual) {
    // Equal sizes keep the loops below, which take their bounds from `want` alone, inside `got` as
    // well.
    if (expected.size() != actual.size()) {
        return testing::AssertionFailure()
               << actual.width() << "x" << actual.height() << " instead of " << expected.width()
               << "x" << expected.height();
    }
    const QImage want = expected.convertToFormat(QImage::Format_ARGB32);
    const QImage got = actual.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            if (want.pixel(x, y) != got.pixel(x, y)) {
                return testing::AssertionFailure()
                       << std::hex << "0x" << got.pixel(x, y) << " instead of 0x"
                       << want.pixel(x, y) << std::dec << " at " << x << "," << y;
            }
        }
    }
    return testing::AssertionSuccess();
}
