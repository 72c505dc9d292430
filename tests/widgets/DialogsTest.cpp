/*
 * Checks what the dialog layer does before and after a toolkit shows anything. HandedDialogs
 * stands in for a toolkit: the public calls build a request, its overrides note it and return a
 * preset answer, and the tests compare both ends. ScriptedDialogs, which other tests can use in
 * place of real boxes, is checked for its answers and its record. The rest covers the plain
 * functions that take apart filter strings and complete file names.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/widgets/Dialogs.h"
#include "platform/widgets/headless/ScriptedDialogs.h"

using platform::FileDialogKind;
using platform::ScriptedDialogs;
using platform::TBoxAnswer;
using platform::TBoxButtons;
using platform::TBoxIcon;
using platform::TBoxKind;
using platform::TFileDialogAnswer;
using platform::TFileDialogRequest;
using platform::TMessageBox;
using Kind = platform::ScriptedDialogs::Shown::Kind;

namespace {

// A toolkit that notes what it is handed and answers as told.
struct HandedDialogs final : platform::Dialogs {
    std::vector<TMessageBox> boxes;
    TBoxAnswer answer = TBoxAnswer::Ok;
    std::vector<TFileDialogRequest> requests;
    // Unset stands for a dialog that the operator cancelled.
    std::optional<TFileDialogAnswer> fileAnswer;

protected:
    std::string applicationTitle() const override { return "Zentrova v2.5beta1"; }
    TBoxAnswer showBox(const TMessageBox& box) override {
        boxes.push_back(box);
        return answer;
    }
    std::optional<TFileDialogAnswer> showFileDialog(const TFileDialogRequest& request) override {
        requests.push_back(request);
        return fileAnswer;
    }
};

TEST(Dialogs, EachBoxHasItsCaptionIconButtonsAndDefault) {
    HandedDialogs dialogs;
    dialogs.showMessage("Pattern 3 stored");
    dialogs.confirm("Erase all patterns?");
    dialogs.showError("The unit does not answer");
    // An exception's text gets a full stop added, as the expected box shows; the other three texts
    // are passed on as they are.
    dialogs.showException("'<7>' is not a valid integer value");
    // Plain messages and exceptions carry the application's title, while Confirm and Error have
    // captions of their own. The default button of a confirmation is Yes.
    const std::vector<TMessageBox> expected = {
        {TBoxKind::Message, "Zentrova v2.5beta1", "Pattern 3 stored", TBoxIcon::None,
         TBoxButtons::Ok, TBoxAnswer::Ok},
        {TBoxKind::Confirm, "Confirm", "Erase all patterns?", TBoxIcon::Question,
         TBoxButtons::YesNo, TBoxAnswer::Yes},
        {TBoxKind::Error, "Error", "The unit does not answer", TBoxIcon::Error, TBoxButtons::Ok,
         TBoxAnswer::Ok},
        {TBoxKind::Exception, "Zentrova v2.5beta1", "'<7>' is not a valid integer value.",
         TBoxIcon::Error, TBoxButtons::Ok, TBoxAnswer::Ok},
    };
    EXPECT_EQ(dialogs.boxes, expected);
}

TEST(Dialogs, ConfirmIsTrueOnlyForYes) {
    HandedDialogs dialogs;
    // Ok is tried as well, since confirm() must test for Yes and not merely for anything other
    // than No.
    for (const auto& [answer, confirmed] :
         {std::pair{TBoxAnswer::Yes, true}, std::pair{TBoxAnswer::No, false},
          std::pair{TBoxAnswer::Ok, false}}) {
        dialogs.answer = answer;
        EXPECT_EQ(dialogs.confirm("?"), confirmed) << int(answer);
    }
}

TEST(Dialogs, AFileDialogAsksNoOverwriteNorExistenceAndOnlyAConfirmationStoresItsChoice) {
    HandedDialogs dialogs;
    platform::TFileDialog settings{"Tables|*.bin|All files|*.*", "*.bin", "/tmp/a.bin", 2};
    // No answer is set yet, so this dialog is cancelled and the settings must keep their file name
    // and filter index.
    EXPECT_FALSE(dialogs.execute(settings, FileDialogKind::Open));
    EXPECT_EQ(settings.fileName, "/tmp/a.bin");
    EXPECT_EQ(settings.filterIndex, 2);

    dialogs.fileAnswer = TFileDialogAnswer{"/tmp/b.bin", 1};
    EXPECT_TRUE(dialogs.execute(settings, FileDialogKind::Save));
    EXPECT_EQ(settings.fileName, "/tmp/b.bin");
    EXPECT_EQ(settings.filterIndex, 1);

    // Both requests carry /tmp/a.bin and index 2: the first dialog changed nothing, and the second
    // was asked before its answer was stored. The suffix bin is derived from the setting *.bin.
    // The last two fields are false for Save as for Open.
    const std::vector<TFileDialogRequest> expected = {
        {FileDialogKind::Open, "Tables|*.bin|All files|*.*", 2, "/tmp/a.bin", "bin", false, false},
        {FileDialogKind::Save, "Tables|*.bin|All files|*.*", 2, "/tmp/a.bin", "bin", false, false},
    };
    EXPECT_EQ(dialogs.requests, expected);
}

TEST(ScriptedDialogs, AnswersFromTheScriptThenTheDefault) {
    ScriptedDialogs dialogs;
    // Answers are used up from the front, one per confirm(). The third question finds the script
    // empty and falls back to defaultAnswer.
    dialogs.answers = {true, false};
    dialogs.defaultAnswer = true;

    EXPECT_TRUE(dialogs.confirm("one"));
    EXPECT_FALSE(dialogs.confirm("two"));
    EXPECT_TRUE(dialogs.confirm("three"));
    EXPECT_TRUE(dialogs.answers.empty());
}

TEST(ScriptedDialogs, RecordsEveryBoxAsShownAndWaitsInEach) {
    ScriptedDialogs dialogs;
    int waits = 0;
    // Runs once while each box is up, so four boxes make four waits, whether or not the box asks a
    // question.
    dialogs.whileWaiting = [&] { ++waits; };

    dialogs.showMessage("Done");
    dialogs.confirm("Erase?");
    dialogs.showError("No unit");
    dialogs.showException("'q' is not a valid integer value");

    const std::vector<ScriptedDialogs::Shown> expected = {
        {Kind::Message, "Done"},
        {Kind::Confirm, "Erase?"},
        {Kind::Error, "No unit"},
        {Kind::Exception, "'q' is not a valid integer value."},
    };
    // The exception's text is recorded with its added full stop, that is, as the operator would
    // read it.
    EXPECT_EQ(dialogs.shown, expected);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Done", "Erase?", "No unit",
                                                         "'q' is not a valid integer value."}));
    EXPECT_EQ(waits, 4);
}

TEST(FileFilters, SplitsDescriptionsAndPatternsAndTakesStarDotStarForEveryFile) {
    using platform::FileFilter;
    // Descriptions and patterns alternate between the bars. *.* turns into a bare *, because as a
    // plain wildcard it would leave out names without a dot.
    EXPECT_EQ(platform::FileFilters("Binarni fajlovi|*.bin|All files|*.*"),
              (std::vector<FileFilter>{{"Binarni fajlovi", {"*.bin"}}, {"All files", {"*"}}}));
    // A semicolon separates the patterns of one entry. "Lone" has no pattern behind it and is
    // dropped.
    EXPECT_EQ(platform::FileFilters("Tables|*.bin;*.dat|Lone"),
              (std::vector<FileFilter>{{"Tables", {"*.bin", "*.dat"}}}));
    EXPECT_TRUE(platform::FileFilters("").empty());
}

TEST(FileFilters, AnOpenedNameWithoutADotThatNamesNoFileGetsTheSuffix) {
    const struct {
        const char* chosen;
        const char* suffix;
        bool exists;
        const char* opened;
    } cases[] = {
        {"/tmp/new", "bin", false, "/tmp/new.bin"},
        {"/tmp/noext", "bin", true, "/tmp/noext"},
        {"/tmp/show.dat", "bin", false, "/tmp/show.dat"},
        {"/tmp/a.b/new", "bin", false, "/tmp/a.b/new.bin"},
        {"/tmp/new", "", false, "/tmp/new"},
        {"new", "bin", false, "new.bin"},
    };
    // The suffix is added only when the name has no dot and no such file exists, so /tmp/noext
    // stays as it is. Only the last part of the path is searched for a dot: the one in the folder
    // a.b does not stop /tmp/a.b/new from becoming /tmp/a.b/new.bin.
    for (const auto& c : cases) {
        EXPECT_EQ(platform::OpenedFileName(c.chosen, c.suffix, c.exists), c.opened) << c.chosen;
    }
}

TEST(FileFilters, TheDefaultSuffixDropsTheStarAndTheDot) {
    // A setting may be written with star and dot, with the dot alone or bare; all three give the
    // same suffix.
    EXPECT_EQ(platform::DefaultSuffix("*.bin"), "bin");
    EXPECT_EQ(platform::DefaultSuffix(".bin"), "bin");
    EXPECT_EQ(platform::DefaultSuffix("bin"), "bin");
    EXPECT_EQ(platform::DefaultSuffix(""), "");
}

}  // namespace
