/*
 * Drives saving and loading of the 128-byte pattern table through the form, with scripted dialogs
 * in place of the user. Each test queues the dialog's answer, clicks save or load, then looks at
 * the image, the grid, Label4, the status bar or the dialog itself. The answer has to be queued
 * before the click, since the dialog takes it while the click runs. Bytes 0-63 appear in grid
 * column 1 and bytes 64-127 in column 2, while column 0 shows the row number.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "tests/support/FormBench.h"
#include "tests/support/TempDir.h"

namespace {

using Kind = platform::ScriptedDialogs::Shown::Kind;

class PatternFiles : public ::testing::Test {
protected:
    void SetUp() override { bench.start(); }
    TForm1& form() { return *bench.form; }
    void clickSave() { bench.op->click(*form().SpeedButton4); }
    void clickLoad() { bench.op->click(*form().SpeedButton7); }
    // A name confirms the dialog with that file, std::nullopt cancels it. Answers queue up, so
    // push one per click.
    void answerFile(std::optional<std::string> name) { bench.dialogs.fileAnswers.push_back(name); }
    std::string path(const char* name) const { return std::string(dir.file(name)); }

    FormBench bench;
    TempDir dir;
};

TEST_F(PatternFiles, SaveThenLoadGivesTheSameBytesAndTheSameGrid) {
    // Byte i becomes 3 + i, so no two of the 128 are equal and a shifted or swapped byte is
    // caught: the first is 3, the last 3 + 127 = 130.
    std::iota(form().PatternImage.begin(), form().PatternImage.end(), std::uint8_t{3});
    form().RefreshPatternGrid();
    const auto saved = form().PatternImage;
    answerFile(path("show.bin"));
    clickSave();
    EXPECT_EQ(TempDir::read(dir.file("show.bin")),
              std::vector<std::uint8_t>(saved.begin(), saved.end()));

    // Both the image and the grid are zeroed, or values left from before the save would satisfy
    // the checks without any loading.
    form().PatternImage.fill(0);
    form().RefreshPatternGrid();
    answerFile(path("show.bin"));
    clickLoad();
    EXPECT_EQ(form().PatternImage, saved);
    EXPECT_EQ(form().StringGrid1->cell(1, 0), " 3");
    EXPECT_EQ(form().StringGrid1->cell(2, 63), " 130");
    EXPECT_EQ(form().StringGrid1->cell(0, 63), " 63");
}

TEST_F(PatternFiles, AShortFileChangesOnlyWhatItHoldsAndBigValuesShowUnchanged) {
    form().PatternImage.fill(50);
    // Taken before the short load, because that load overwrites the panel and the last check needs
    // the earlier text.
    const std::string claim = form().StatusBar1->panelText(2);
    answerFile(
        std::string(dir.write("ten.bin", {200, 201, 202, 203, 204, 205, 206, 207, 208, 209})));
    clickLoad();
    // The ten bytes fill rows 0-9 of column 1: row 4 shows 204, row 10 still 50. Column 2 starts
    // at byte 64, beyond the end of the file, so it keeps 50 throughout.
    for (int row = 0; row < 64; ++row) {
        const std::string m1 = row < 10 ? " " + std::to_string(200 + row) : " 50";
        EXPECT_EQ(form().StringGrid1->cell(1, row), m1) << row;
        EXPECT_EQ(form().StringGrid1->cell(2, row), " 50") << row;
    }
    // A mixed table must not pass for the file's own.
    EXPECT_EQ(form().StatusBar1->panelText(2), "loaded 10 of 128 bytes; 10-127 kept");

    // A whole table says nothing of itself: panel 3 tells of the claim again.
    answerFile(std::string(dir.write("whole.bin", std::vector<std::uint8_t>(128, 9))));
    clickLoad();
    EXPECT_EQ(form().StatusBar1->panelText(2), claim);
}

TEST_F(PatternFiles, ALongFileGivesItsFirst128Bytes) {
    // Bytes 0-199, of which 0-127 must arrive. Each value equals its offset, so a load from the
    // wrong place would show.
    std::vector<std::uint8_t> bytes(200);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    answerFile(std::string(dir.write("long.bin", bytes)));
    clickLoad();
    EXPECT_TRUE(std::equal(form().PatternImage.begin(), form().PatternImage.end(), bytes.begin()));
    EXPECT_EQ(form().StatusBar1->panelText(2), "loaded the first 128 bytes of a longer file");
}

TEST_F(PatternFiles, FileErrorsAreShownAndChangeNothing) {
    struct Case {
        std::string name;
        bool save;
        const char* box;
    };
    // A FIFO without a writer once froze the window for good on loading.
    const std::string fifo = dir.unopenable("fifo.bin");
    ASSERT_NE(fifo, "");
    const std::string missing = path("no-such-dir/x.bin");
    const std::string unwritable = dir.unwritableFile();
    ASSERT_NE(unwritable, "");
    const Case cases[] = {
        {missing, false, "File not found."}, {fifo, false, "File access denied."},
        {missing, true, "File not found."},  {unwritable, true, "File access denied."},
        {fifo, true, "File access denied."},
    };
    form().PatternImage.fill(42);
    form().RefreshPatternGrid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case so that entry 0 is the file dialog and entry 1 the error box.
        bench.dialogs.shown.clear();
        const std::string label = form().Label4->caption();
        answerFile(c.name);
        c.save ? clickSave() : clickLoad();
        ASSERT_EQ(bench.dialogs.shown.size(), 2u);
        EXPECT_EQ(bench.dialogs.shown[1],
                  (platform::ScriptedDialogs::Shown{Kind::Exception, c.box}));
        EXPECT_EQ(form().Label4->caption(), label);
        EXPECT_EQ(form().PatternImage[0], 42);
        EXPECT_EQ(form().StringGrid1->cell(1, 0), " 42");
    }
}

TEST_F(PatternFiles, Label4ShowsWhatTheDialogLastUsedHolds) {
    // Nothing ever confirmed in the save dialog: its cancel shows no name, even after a load.
    answerFile(std::string(dir.write("a.bin", {1})));
    clickLoad();
    EXPECT_EQ(form().Label4->caption(), "File Open: a.bin");
    EXPECT_EQ(form().Label4->hint(), path("a.bin"));
    answerFile(std::nullopt);
    clickSave();
    EXPECT_EQ(form().Label4->caption(), "File Saved: ");
    EXPECT_EQ(form().Label4->hint(), "");

    answerFile(path("b.bin"));
    clickSave();
    EXPECT_EQ(form().Label4->caption(), "File Saved: b.bin");
    answerFile(std::nullopt);
    clickLoad();
    EXPECT_EQ(form().Label4->caption(), "File Open: a.bin");
    answerFile(std::nullopt);
    clickSave();
    EXPECT_EQ(form().Label4->caption(), "File Saved: b.bin");
    EXPECT_EQ(form().Label4->hint(), path("b.bin"));

    // Each dialog opened with its own last confirmed name.
    std::vector<std::string> opened;
    for (const auto& shown : bench.dialogs.shown) {
        opened.push_back(shown.text);
    }
    // Five dialogs in order: load a.bin, cancelled save, save b.bin, cancelled load, cancelled
    // save. The third still opens empty, because the cancel before it stored no name and the load
    // of a.bin does not count for the save dialog.
    EXPECT_EQ(opened, (std::vector<std::string>{"", "", "", path("a.bin"), path("b.bin")}));
}

TEST_F(PatternFiles, ALongNameIsShortenedBeforeTheIndicatorAndWholeInTheHint) {
    const std::string name =
        "a-pattern-file-with-a-name-far-longer-than-the-label-has-room-for.bin";
    answerFile(std::string(dir.write(name, {1})));
    clickLoad();
    const std::string caption = form().Label4->caption();
    EXPECT_TRUE(caption.starts_with("File Open: a-pattern")) << caption;
    EXPECT_TRUE(caption.ends_with(".bin")) << caption;
    // The three bytes are the UTF-8 form of the ellipsis character. It replaces the middle of the
    // name, so the start and the extension both stay readable.
    EXPECT_NE(caption.find("\xE2\x80\xA6"), std::string::npos) << caption;
    EXPECT_EQ(form().Label4->hint(), path(name.c_str()));
    EXPECT_LE(form().Label4->bounds().right(), form().Bevel3->x() - 1);
    // The whole indicator still takes its clicks, its top left corner too.
    const platform::TRect indicator = form().Image1->bounds();
    EXPECT_EQ(form().paintedControlAt({indicator.left, indicator.top}), form().Image1);
    EXPECT_EQ(form().paintedControlAt(indicator.centre()), form().Image1);
}

TEST_F(PatternFiles, EachDialogKeepsItsOwnFilterAndACancelKeepsIt) {
    bench.dialogs.filterAnswers.push_back(2);
    answerFile(path("all"));
    clickSave();
    EXPECT_EQ(form().SaveDialog1.filterIndex, 2);
    EXPECT_EQ(form().OpenDialog1.filterIndex, 1);
    // The cancelled dialog is scripted to switch to filter 1. The index must still read 2
    // afterwards: a new choice counts only once the dialog is confirmed.
    bench.dialogs.filterAnswers.push_back(1);
    answerFile(std::nullopt);
    clickSave();
    EXPECT_EQ(form().SaveDialog1.filterIndex, 2);
}

}  // namespace
