/*
 * Shows message, confirmation and file boxes as modal Qt dialogs and turns their outcome into
 * plain results. The message calls all end in showBox, which fixes the buttons that Enter and
 * Escape stand for and returns once the box is closed. The file dialog translates the filter
 * string for Qt, runs, and writes the chosen name and the 1-based filter index back only when it
 * was accepted.
 */
#include "platform/widgets/qt/QtDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "core/Errors.h"

namespace platform {

namespace {

// Centred once its final size is known, which is only as it is shown.
class CentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        // The frame, title bar included, is centred in the part of the primary screen that panels
        // leave free. Without a screen the box stays where Qt put it.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
};

QMessageBox::StandardButton showBox(QMessageBox::Icon icon, const QString& caption,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton,
                                    QMessageBox::StandardButton escapeButton) {
    CentredBox box(icon, caption, text, buttons);
    // Left to itself Qt would guess the format and render a message that looks like HTML as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(escapeButton);
    return QMessageBox::StandardButton(box.exec());
}

void showOk(QMessageBox::Icon icon, const QString& caption, const QString& text) {
    showBox(icon, caption, text, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

// With the details hidden, Qt 6.4 names the chosen filter by its description alone.
int chosenFilterIndex(const QStringList& filters, const QString& chosen, int previous) {
    for (qsizetype i = 0; i < filters.size(); ++i) {
        // Accepts the whole filter or its description alone: "Text" fits "Text (*.bin)", while the
        // space and bracket keep it from fitting "Text files (*.txt)". The first match wins.
        if (filters.at(i) == chosen || filters.at(i).startsWith(chosen + " (")) {
            return int(i) + 1;
        }
    }
    return previous;
}

}  // namespace

void QtDialogs::showMessage(const std::string& text) {
    showOk(QMessageBox::NoIcon, QCoreApplication::applicationName(), QString::fromStdString(text));
}

bool QtDialogs::confirm(const std::string& text) {
    // Enter answers Yes; Escape, or closing the box, counts as No.
    return showBox(QMessageBox::Question, QStringLiteral("Confirm"), QString::fromStdString(text),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                   QMessageBox::No) == QMessageBox::Yes;
}

void QtDialogs::showError(const std::string& text) {
    showOk(QMessageBox::Critical, QStringLiteral("Error"), QString::fromStdString(text));
}

void QtDialogs::showException(const std::string& message) {
    showOk(QMessageBox::Critical, QCoreApplication::applicationName(),
           QString::fromStdString(core::DefaultErrorText(message)));
}

bool QtDialogs::execute(TFileDialog& dialog, FileDialogKind kind) {
    const bool save = kind == FileDialogKind::Save;
    QFileDialog box;
    box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A typed name of a file that does not exist is accepted; opening it reports the error.
    box.setFileMode(QFileDialog::AnyFile);
    // The box asks nothing about an existing file, so a name accepted for saving does not tell
    // whether the file is already there.
    box.setOption(QFileDialog::DontConfirmOverwrite);
    box.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = toQtNameFilters(dialog.filter);
    box.setNameFilters(filters);
    // The index is 1-based, so 1 selects filters.at(0). One outside the list, such as 0, leaves
    // the dialog's own initial filter.
    if (dialog.filterIndex >= 1 && dialog.filterIndex <= filters.size()) {
        box.selectNameFilter(filters.at(dialog.filterIndex - 1));
    }
    const QString suffix = QString::fromStdString(DefaultSuffix(dialog.defaultExt));
    // Qt would add it to any name without a dot, and a file named so could then not be opened.
    if (save) {
        box.setDefaultSuffix(suffix);
    }
    if (!dialog.fileName.empty()) {
        box.selectFile(QString::fromStdString(dialog.fileName));
    }
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) {
        return false;
    }
    QString chosen = box.selectedFiles().front();
    // Adds the suffix for opening only where the name cannot be meant as it is: with suffix "bin",
    // "data" becomes "data.bin" if there is no file "data", but "data.old" or an existing "data"
    // is kept.
    if (!save && !suffix.isEmpty() && !QFileInfo::exists(chosen) &&
        !QFileInfo(chosen).fileName().contains('.')) {
        chosen += '.' + suffix;
    }
    dialog.fileName = chosen.toStdString();
    dialog.filterIndex = chosenFilterIndex(filters, box.selectedNameFilter(), dialog.filterIndex);
    return true;
}

QStringList toQtNameFilters(const std::string& filter) {
    QStringList filters;
    for (const FileFilter& entry : FileFilters(filter)) {
        QStringList patterns;
        for (const std::string& pattern : entry.patterns) {
            patterns.append(QString::fromStdString(pattern));
        }
        // Patterns *.a and *.b under "Text" become "Text (*.a *.b)", the form Qt reads and
        // chosenFilterIndex compares with.
        filters.append(QString::fromStdString(entry.description) + " (" + patterns.join(' ') + ")");
    }
    return filters;
}

}  // namespace platform
