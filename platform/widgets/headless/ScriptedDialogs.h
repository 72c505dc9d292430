#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/widgets/Dialogs.h"

namespace platform {

// Test double: records every box and answers confirmations from a script.
class ScriptedDialogs final : public Dialogs {
public:
    struct Shown {
        enum class Kind { Message, Confirm, Error, Exception, OpenFile, SaveFile };
        Kind kind;
        std::string text;  // as the box shows it; for a file dialog the name it opens with
        bool operator==(const Shown&) const = default;
    };

    std::vector<Shown> shown;
    std::deque<bool> answers;    // next confirmation answers, front first
    bool defaultAnswer = false;  // when the script has run out
    // Next file dialog answers, front first: a name confirms it, nullopt cancels. Cancels
    // when the script has run out. filterAnswers picks the filter (1-based) along with a name.
    std::deque<std::optional<std::string>> fileAnswers;
    std::deque<int> filterAnswers;
    // Runs while each box "waits" for the operator, e.g. to let timer ticks happen.
    std::function<void()> whileWaiting;

    // The texts shown, in order, whatever their kind.
    std::vector<std::string> texts() const;

protected:
    std::string applicationTitle() const override { return "Zentrova"; }
    TBoxAnswer showBox(const TMessageBox& box) override;
    std::optional<TFileDialogAnswer> showFileDialog(const TFileDialogRequest& request) override;
};

}  // namespace platform
