/*
 * Stands in for the operator: each box is recorded in shown, whileWaiting runs, and only then is
 * the answer taken from the front of a queue. A callback can therefore already see its box in
 * shown and still queue the answer to it. The queues are consumed as boxes appear, so a script
 * must list its answers in the order of the boxes.
 */
#include "platform/widgets/headless/ScriptedDialogs.h"

namespace platform {

namespace {

ScriptedDialogs::Shown::Kind shownKind(TBoxKind kind) {
    switch (kind) {
        case TBoxKind::Message:
            break;
        case TBoxKind::Confirm:
            return ScriptedDialogs::Shown::Kind::Confirm;
        case TBoxKind::Error:
            return ScriptedDialogs::Shown::Kind::Error;
        case TBoxKind::Exception:
            return ScriptedDialogs::Shown::Kind::Exception;
    }
    return ScriptedDialogs::Shown::Kind::Message;
}

void waitFor(const std::function<void()>& whileWaiting) {
    if (whileWaiting) {
        whileWaiting();
    }
}

}  // namespace

TBoxAnswer ScriptedDialogs::showBox(const TMessageBox& box) {
    shown.push_back({shownKind(box.kind), box.text});
    waitFor(whileWaiting);
    // A box with just an OK button uses up no scripted answer.
    if (box.buttons == TBoxButtons::Ok) {
        return TBoxAnswer::Ok;
    }
    bool yes = defaultAnswer;
    if (!answers.empty()) {
        yes = answers.front();
        answers.pop_front();
    }
    return yes ? TBoxAnswer::Yes : TBoxAnswer::No;
}

std::optional<TFileDialogAnswer> ScriptedDialogs::showFileDialog(
    const TFileDialogRequest& request) {
    shown.push_back(
        {request.kind == FileDialogKind::Save ? Shown::Kind::SaveFile : Shown::Kind::OpenFile,
         request.fileName});
    waitFor(whileWaiting);
    std::optional<std::string> answer;
    if (!fileAnswers.empty()) {
        answer = fileAnswers.front();
        fileAnswers.pop_front();
    }
    // A queued nullopt and an exhausted script both end here, and neither uses up a filter answer.
    if (!answer) {
        return std::nullopt;
    }
    // Without a scripted filter the request's own index is handed back, as if the operator had
    // left the filter alone.
    int filterIndex = request.filterIndex;
    if (!filterAnswers.empty()) {
        filterIndex = filterAnswers.front();
        filterAnswers.pop_front();
    }
    return TFileDialogAnswer{*answer, filterIndex};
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
