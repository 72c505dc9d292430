/*
 * Saves and loads the form's pattern image through file dialogs and tells the operator which file
 * was used. Both button handlers pass the dialog's name through localPath, hand PatternImage to
 * the pattern file functions and then show the name in Label4. An error thrown by the save or load
 * leaves the handler before the label changes.
 */
#include <QFile>
#include <QFontMetrics>

#include "app/Unit1.h"
#include "patterns/FileNameDisplay.h"
#include "patterns/PatternFile.h"

namespace {

std::string localPath(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

}  // namespace

void TForm1::showFileName(const QString& prefix, const QString& fileName) {
    const QString name =
        QString::fromStdString(patterns::DisplayedFileName(fileName.toStdString()));
    // A long name would grow over the connection indicator and take its clicks; the hint keeps
    // the whole of it.
    const QFontMetrics metrics = Label4->fontMetrics();
    // Width left for the name once the prefix is drawn: with the label at 10, Bevel3 at 300 and a
    // 70-pixel prefix, 220 pixels remain.
    const int room = Bevel3->x() - Label4->x() - metrics.horizontalAdvance(prefix);
    Label4->setCaption(prefix + metrics.elidedText(name, Qt::ElideMiddle, room));
    Label4->setHint(fileName);
}

void TForm1::SpeedButton4Click() {
    if (dialogs_.execute(SaveDialog1, platform::FileDialogKind::Save)) {
        patterns::SavePatternFile(localPath(SaveDialog1.fileName), PatternImage);
    }
    showFileName("File Saved: ", SaveDialog1.fileName);
}

void TForm1::SpeedButton7Click() {
    if (dialogs_.execute(OpenDialog1, platform::FileDialogKind::Open)) {
        const patterns::LoadedLength length =
            patterns::LoadPatternFile(localPath(OpenDialog1.fileName), PatternImage);
        RefreshPatternGrid();
        showLoadNote(patterns::LoadedLengthText(length));
    }
    showFileName("File Open: ", OpenDialog1.fileName);
}

void TForm1::showLoadNote(const std::string& note) {
    if (note.empty()) {
        // A load without a note calls showClaim only if an earlier note is still up.
        if (loadNoteShown_) {
            loadNoteShown_ = false;
            showClaim();
        }
        return;
    }
    loadNoteShown_ = true;
    const QString text = QString::fromStdString(note);
    StatusBar1->setPanelText(2, text);
    StatusBar1->setToolTip(text);
}

void TForm1::OfferPatternSave() {
    if (dialogs_.confirm("Da li hoces snimanje Laser pattern fajla?")) {
        SpeedButton4Click();
    }
}
