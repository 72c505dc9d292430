/*
 * Shows message boxes and file dialogs through Qt's own dialogs, blocking in exec() until the
 * operator answers. Each request is translated into Qt's terms, and the result is translated back
 * into the toolkit-neutral answer. Filters cross that border twice: they go in as a list of Qt
 * name filters and come back as a 1-based index into the same list, so the list's order must match
 * the request's.
 */
#include "platform/widgets/qt/QtDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace platform {

namespace {

// Centred once its final size is known, which is only as it is shown.
class CentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        // The base class has to run first, because it settles the box's size as it is shown.
        QMessageBox::showEvent(event);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // The frame includes the title bar, and the available area leaves out task bars and
            // docks, so the whole window is centred in the usable space. Without a primary screen
            // the box stays where it was placed.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
};

QMessageBox::Icon qtIcon(TBoxIcon icon) {
    switch (icon) {
        case TBoxIcon::None:
            break;
        case TBoxIcon::Question:
            return QMessageBox::Question;
        case TBoxIcon::Error:
            return QMessageBox::Critical;
    }
    // Reached by None and by a value outside the enumeration.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton qtButton(TBoxAnswer answer) {
    switch (answer) {
        case TBoxAnswer::Ok:
            break;
        case TBoxAnswer::Yes:
            return QMessageBox::Yes;
        case TBoxAnswer::No:
            return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// With the details hidden, Qt 6.4 names the chosen filter by its description alone.
int chosenFilterIndex(const QStringList& filters, const QString& chosen, int previous) {
    for (qsizetype i = 0; i < filters.size(); ++i) {
        // Accepts the full filter or its description alone: "Text" matches "Text (*.bin)". The "
        // (" keeps it from also matching "Text files (*.txt)". When two entries share a
        // description, the first one wins.
        if (filters.at(i) == chosen || filters.at(i).startsWith(chosen + " (")) {
            return int(i) + 1;
        }
    }
    // With no match, the index from the request is kept.
    return previous;
}

}  // namespace

std::string QtDialogs::applicationTitle() const {
    return QCoreApplication::applicationName().toStdString();
}

TBoxAnswer QtDialogs::showBox(const TMessageBox& shown) {
    const bool yesNo = shown.buttons == TBoxButtons::YesNo;
    CentredBox box(qtIcon(shown.icon), QString::fromStdString(shown.caption),
                   QString::fromStdString(shown.text),
                   yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    // By default Qt guesses the format, and a message containing something like markup would be
    // rendered instead of shown literally.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(qtButton(shown.defaultButton));
    // Esc answers No, or the only button.
    box.setEscapeButton(yesNo ? QMessageBox::No : QMessageBox::Ok);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return TBoxAnswer::Yes;
        case QMessageBox::No:
            return TBoxAnswer::No;
        // The OK button ends here, as does any result that is neither Yes nor No.
        default:
            return TBoxAnswer::Ok;
    }
}

std::optional<TFileDialogAnswer> QtDialogs::showFileDialog(const TFileDialogRequest& request) {
    const bool save = request.kind == FileDialogKind::Save;
    QFileDialog box;
    box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // ExistingFile makes the dialog refuse a name that isn't there; AnyFile lets it through.
    box.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    box.setOption(QFileDialog::DontConfirmOverwrite, !request.promptOverwrite);
    box.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = toQtNameFilters(request.filter);
    box.setNameFilters(filters);
    // The request counts filters from 1. An index of 0 or beyond the list selects nothing, and
    // Qt's initial choice stands.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size()) {
        box.selectNameFilter(filters.at(request.filterIndex - 1));
    }
    // Qt would add the suffix to any name without a dot, also to one it opens.
    if (save) {
        box.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    }
    if (!request.fileName.empty()) {
        box.selectFile(QString::fromStdString(request.fileName));
    }
    // Cancelling gives no answer, and so does an accepted dialog without a file, which also
    // protects the front() below.
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString chosen = box.selectedFiles().front();
    // A name to save already has its suffix from the dialog. A name to open had none added, so
    // OpenedFileName settles it from the default suffix and whether the file exists as typed.
    const std::string name = save ? chosen.toStdString()
                                  : OpenedFileName(chosen.toStdString(), request.defaultSuffix,
                                                   QFileInfo::exists(chosen));
    return TFileDialogAnswer{
        name, chosenFilterIndex(filters, box.selectedNameFilter(), request.filterIndex)};
}

QStringList toQtNameFilters(const std::string& filter) {
    QStringList filters;
    for (const FileFilter& entry : FileFilters(filter)) {
        QStringList patterns;
        for (const std::string& pattern : entry.patterns) {
            patterns.append(QString::fromStdString(pattern));
        }
        // Qt wants the patterns in brackets, separated by spaces: "Text" with *.a and *.b becomes
        // "Text (*.a *.b)".
        filters.append(QString::fromStdString(entry.description) + " (" + patterns.join(' ') + ")");
    }
    return filters;
}

}  // namespace platform
