/*
 * Saves and loads the pattern table through the file dialogs and tells the operator about the
 * result. Loading writes into PatternImage, from which the grid is then refreshed. loadNoteShown_
 * remembers that a load left a note in panel 3, so that a later load without one can put the claim
 * back.
 */
#include "app/Unit1.h"
#include "patterns/FileNameDisplay.h"
#include "patterns/PatternFile.h"

void TForm1::showFileName(const std::string& prefix, const std::string& fileName) {
    const std::string name = patterns::DisplayedFileName(fileName);
    // A long name would grow over the connection indicator and take its clicks; the hint keeps
    // the whole of it.
    const platform::TextMetrics& metrics = toolkit().metrics();
    // With the label at 10, the bevel at 300 and a prefix 70 wide, 220 are left for the name.
    const int room = Bevel3->x() - Label4->x() - metrics.textWidth(Label4->font(), prefix);
    Label4->setCaption(prefix +
                       metrics.elide(Label4->font(), name, room, platform::TextElide::Middle));
    Label4->setHint(fileName);
}

void TForm1::SpeedButton4Click() {
    if (dialogs_.execute(SaveDialog1, platform::FileDialogKind::Save)) {
        patterns::SavePatternFile(SaveDialog1.fileName, PatternImage);
    }
    showFileName("File Saved: ", SaveDialog1.fileName);
}

void TForm1::SpeedButton7Click() {
    if (dialogs_.execute(OpenDialog1, platform::FileDialogKind::Open)) {
        const patterns::LoadedLength length =
            patterns::LoadPatternFile(OpenDialog1.fileName, PatternImage);
        RefreshPatternGrid();
        showLoadNote(patterns::LoadedLengthText(length));
    }
    showFileName("File Open: ", OpenDialog1.fileName);
}

void TForm1::showLoadNote(const std::string& note) {
    if (note.empty()) {
        // Without an earlier note, panel 3 keeps what it shows.
        if (loadNoteShown_) {
            loadNoteShown_ = false;
            showClaim();
        }
        return;
    }
    loadNoteShown_ = true;
    showInPanel3(note);
}

void TForm1::OfferPatternSave() {
    if (dialogs_.confirm("Da li hoces snimanje Laser pattern fajla?")) {
        SpeedButton4Click();
    }
}
