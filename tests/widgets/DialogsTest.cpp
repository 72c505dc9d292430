#include <gtest/gtest.h>

#include "platform/widgets/headless/ScriptedDialogs.h"

using platform::ScriptedDialogs;
using Kind = platform::ScriptedDialogs::Shown::Kind;

namespace {

TEST(ScriptedDialogs, AnswersFromTheScriptThenTheDefault) {
    ScriptedDialogs dialogs;
    dialogs.answers = {true, false};
    dialogs.defaultAnswer = true;

    EXPECT_TRUE(dialogs.confirm("one"));
    EXPECT_FALSE(dialogs.confirm("two"));
    // The script ran out after two answers, so this one comes from defaultAnswer.
    EXPECT_TRUE(dialogs.confirm("three"));
    EXPECT_TRUE(dialogs.answers.empty());
}

TEST(ScriptedDialogs, RecordsEveryBoxAsShownAndWaitsInEach) {
    ScriptedDialogs dialogs;
    int waits = 0;
    dialogs.whileWaiting = [&] { ++waits; };

    dialogs.showMessage("Done");
    dialogs.confirm("Erase?");
    dialogs.showError("No unit");
    // The recorded text gains a closing full stop, which only the exception box adds here: the
    // other three texts have none and stay as given.
    dialogs.showException("'q' is not a valid integer value");

    const std::vector<ScriptedDialogs::Shown> expected = {
        {Kind::Message, "Done"},
        {Kind::Confirm, "Erase?"},
        {Kind::Error, "No unit"},
        {Kind::Exception, "'q' is not a valid integer value."},
    };
    EXPECT_EQ(dialogs.shown, expected);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Done", "Erase?", "No unit",
                                                         "'q' is not a valid integer value."}));
    EXPECT_EQ(waits, 4);
}

TEST(FileFilters, SplitsDescriptionsAndPatternsAndTakesStarDotStarForEveryFile) {
    using platform::FileFilter;
    EXPECT_EQ(platform::FileFilters("Binarni fajlovi|*.bin|All files|*.*"),
              (std::vector<FileFilter>{{"Binarni fajlovi", {"*.bin"}}, {"All files", {"*"}}}));
    // A semicolon splits one filter's patterns, and a trailing description with no pattern after
    // it, here Lone, is dropped.
    EXPECT_EQ(platform::FileFilters("Tables|*.bin;*.dat|Lone"),
              (std::vector<FileFilter>{{"Tables", {"*.bin", "*.dat"}}}));
    EXPECT_TRUE(platform::FileFilters("").empty());
}

TEST(FileFilters, TheDefaultSuffixDropsTheStarAndTheDot) {
    EXPECT_EQ(platform::DefaultSuffix("*.bin"), "bin");
    EXPECT_EQ(platform::DefaultSuffix(".bin"), "bin");
    EXPECT_EQ(platform::DefaultSuffix("bin"), "bin");
    EXPECT_EQ(platform::DefaultSuffix(""), "");
}

}  // namespace
