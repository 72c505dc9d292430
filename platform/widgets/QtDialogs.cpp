/*
 * Shows message boxes and file dialogs with Qt's widgets. The message methods choose icon, caption
 * and buttons, then share one helper that returns once the box is closed. For a file dialog, the
 * stored filter text, filter index and default extension are translated into Qt's forms; once a
 * name is accepted, it and the filter index are written back, so the next run starts from them.
 */
#include "platform/widgets/QtDialogs.h"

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
    // The whole frame, title bar included, is centred in the part of the primary screen that task
    // bars leave free.
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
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
    // Otherwise Qt would guess the format and could render a message that looks like HTML as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    // Escape or the window's close button counts as this button, so dismissing a confirmation
    // means No.
    box.setEscapeButton(escapeButton);
    return QMessageBox::StandardButton(box.exec());
}

void showOk(QMessageBox::Icon icon, const QString& caption, const QString& text) {
    showBox(icon, caption, text, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

// With the details hidden, Qt 6.4 names the chosen filter by its description alone.
int chosenFilterIndex(const QStringList& filters, const QString& chosen, int previous) {
    // Accepts the full filter or its description alone: "Text" matches "Text (*.bin)", and a match
    // at position 0 gives index 1. Of two filters with the same description the first wins;
    // without a match the previous index stays.
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (filters.at(i) == chosen || filters.at(i).startsWith(chosen + " (")) {
            return int(i) + 1;
        }
    }
    return previous;
}

}  // namespace

void QtDialogs::showMessage(const QString& text) {
    showOk(QMessageBox::NoIcon, QCoreApplication::applicationName(), text);
}

bool QtDialogs::confirm(const QString& text) {
    return showBox(QMessageBox::Question, QStringLiteral("Confirm"), text,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                   QMessageBox::No) == QMessageBox::Yes;
}

void QtDialogs::showError(const QString& text) {
    showOk(QMessageBox::Critical, QStringLiteral("Error"), text);
}

void QtDialogs::showException(const QString& message) {
    showOk(QMessageBox::Critical, QCoreApplication::applicationName(),
           QString::fromStdString(core::DefaultErrorText(message.toStdString())));
}

bool QtDialogs::execute(TFileDialog& dialog, FileDialogKind kind) {
    const bool save = kind == FileDialogKind::Save;
    QFileDialog box;
    box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A typed name of a file that does not exist is accepted; opening it reports the error.
    box.setFileMode(QFileDialog::AnyFile);
    // An existing file is accepted for saving without a question, so any warning is up to the
    // caller.
    box.setOption(QFileDialog::DontConfirmOverwrite);
    box.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = toQtNameFilters(dialog.filter);
    box.setNameFilters(filters);
    // The stored index counts from 1; one outside the list leaves Qt's initial choice in place.
    if (dialog.filterIndex >= 1 && dialog.filterIndex <= filters.size()) {
        box.selectNameFilter(filters.at(dialog.filterIndex - 1));
    }
    const QString suffix = toQtDefaultSuffix(dialog.defaultExt);
    // Qt would add it to any name without a dot, and a file named so could then not be opened.
    if (save) {
        box.setDefaultSuffix(suffix);
    }
    if (!dialog.fileName.isEmpty()) {
        box.selectFile(dialog.fileName);
    }
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) {
        return false;
    }
    QString chosen = box.selectedFiles().front();
    // Completes a typed name only if nothing exists under it and it has no dot: with suffix "bin",
    // "data" becomes "data.bin", but an existing file "data" is opened as it is.
    if (!save && !suffix.isEmpty() && !QFileInfo::exists(chosen) &&
        !QFileInfo(chosen).fileName().contains('.')) {
        chosen += '.' + suffix;
    }
    dialog.fileName = chosen;
    dialog.filterIndex = chosenFilterIndex(filters, box.selectedNameFilter(), dialog.filterIndex);
    return true;
}

QStringList toQtNameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    // Parts pair up as description and patterns, so "Text|*.a;*.b" gives "Text (*.a *.b)". A last
    // description without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(';', ' ');
        if (patterns == "*.*") {
            patterns = "*";
        }
        filters.append(parts.at(i) + " (" + patterns + ")");
    }
    return filters;
}

QString toQtDefaultSuffix(const QString& defaultExt) {
    QString suffix = defaultExt;
    // The star has to go first: only then does "*.bin" start with the dot that the next step
    // removes.
    if (suffix.startsWith("*")) {
        suffix.remove(0, 1);
    }
    if (suffix.startsWith(".")) {
        suffix.remove(0, 1);
    }
    return suffix;
}

}  // namespace platform
