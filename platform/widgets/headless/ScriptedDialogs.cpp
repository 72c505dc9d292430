/*
 * Stands in for modal boxes: each call records what the box would show, runs the waiting hook, and
 * then takes its result from the scripts. The record is written before the hook runs, so code in
 * the hook already sees the box that is open. Confirmations and file dialogs draw on separate
 * queues, so neither uses up the other's answers.
 */
#include "platform/widgets/headless/ScriptedDialogs.h"

#include "core/Errors.h"

namespace platform {

namespace {

void waitFor(const std::function<void()>& whileWaiting) {
    if (whileWaiting) {
        whileWaiting();
    }
}

}  // namespace

void ScriptedDialogs::showMessage(const std::string& text) {
    shown.push_back({Shown::Kind::Message, text});
    waitFor(whileWaiting);
}

bool ScriptedDialogs::confirm(const std::string& text) {
    shown.push_back({Shown::Kind::Confirm, text});
    waitFor(whileWaiting);
    // Looked at only after the hook, so the hook may still queue the answer to this very box.
    if (answers.empty()) {
        return defaultAnswer;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedDialogs::showError(const std::string& text) {
    shown.push_back({Shown::Kind::Error, text});
    waitFor(whileWaiting);
}

void ScriptedDialogs::showException(const std::string& message) {
    shown.push_back({Shown::Kind::Exception, core::DefaultErrorText(message)});
    waitFor(whileWaiting);
}

bool ScriptedDialogs::execute(TFileDialog& dialog, FileDialogKind kind) {
    shown.push_back({kind == FileDialogKind::Save ? Shown::Kind::SaveFile : Shown::Kind::OpenFile,
                     dialog.fileName});
    waitFor(whileWaiting);
    std::optional<std::string> answer;
    if (!fileAnswers.empty()) {
        answer = fileAnswers.front();
        fileAnswers.pop_front();
    }
    if (!answer) {
        return false;
    }
    dialog.fileName = *answer;
    // Reached only with a name, so a cancelled dialog uses up no filter answer. With the queue
    // empty the dialog keeps the index it came with.
    if (!filterAnswers.empty()) {
        dialog.filterIndex = filterAnswers.front();
        filterAnswers.pop_front();
    }
    return true;
}

std::vector<std::string> ScriptedDialogs::texts() const {
    std::vector<std::string> result;
    result.reserve(shown.size());
    for (const Shown& box : shown) {
        result.push_back(box.text);
    }
    return result;
}

}  // namespace platform
