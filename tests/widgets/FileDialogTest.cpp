#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>

#include "platform/widgets/qt/QtDialogs.h"
#include "tests/support/TempDir.h"

namespace {

// What the operator saw in the dialog and what they did in it.
struct Step {
    const char* what;
    platform::FileDialogKind kind;
    int filterKeyDowns;  // presses of Down in the filter list
    QString typed;       // a name typed and confirmed with Return; empty: Esc
    bool confirmed;
    QString fileName;  // the dialog's name afterwards, relative to the folder
    int filterIndex;
    QString filterShown;  // the filter the dialog opened with
};

struct Seen {
    QStringList filters;
    QString filter;
    bool found = false;
    bool listed = false;
    bool active = false;
};

// Also one that is not shown, as while a native dialog stands in for it.
QFileDialog* openFileDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QFileDialog*>(widget)) {
            return box;
        }
    }
    return nullptr;
}

// The test works in the folder, as an operator who started the program there.
struct CurrentFolder {
    QString previous = QDir::currentPath();
    explicit CurrentFolder(const QString& folder) { QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(previous); }
};

// Acts on the file dialog once it is up and modal, as the operator would.
void operateNextDialog(const Step& step, Seen& seen) {
    QTimer::singleShot(0, [&step, &seen] {
        QFileDialog* box = openFileDialog();
        auto* types = box ? box->findChild<QComboBox*>("fileTypeCombo") : nullptr;
        auto* name = box ? box->findChild<QLineEdit*>("fileNameEdit") : nullptr;
        auto* list = box ? box->findChild<QListView*>("listView") : nullptr;
        if (!types || !name || !list) {
            if (box) {
                box->reject();
            }
            return;
        }
        seen.found = true;
        // A name typed before the folder is listed is matched against a half-filled list, and
        // the list fills in batches: wait for all that the filter shows.
        const QStringList patterns =
            types->currentText() == "All files" ? QStringList{"*"} : QStringList{"*.bin"};
        const qsizetype files =
            QDir(box->directory()).entryList(patterns, QDir::Files | QDir::NoDotAndDotDot).size();
        seen.listed = QTest::qWaitFor(
            [list, files] { return list->model()->rowCount(list->rootIndex()) == files; });
        // The dialog keeps or drops the selection by where focus is.
        box->activateWindow();
        seen.active = QTest::qWaitForWindowActive(box);
        name->setFocus();

        for (int i = 0; i < types->count(); ++i) {
            seen.filters.append(types->itemText(i));
        }
        seen.filter = types->currentText();
        for (int i = 0; i < step.filterKeyDowns; ++i) {
            QTest::keyClick(types, Qt::Key_Down);
        }
        if (step.typed.isEmpty()) {
            QTest::keyClick(name, Qt::Key_Escape);
            return;
        }
        name->clear();
        QTest::keyClicks(name, step.typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

using Kind = platform::FileDialogKind;

TEST(FileDialog, TheRealDialogCompletesNamesAndKeepsItsFilter) {
    TempDir dir;
    const QString folder = QString::fromStdString(dir.file("")).chopped(1);
    dir.write("noext", std::vector<std::uint8_t>(128, 1));
    dir.write("show.bin", std::vector<std::uint8_t>(128, 2));

    const Step steps[] = {
        {"a typed name without extension gets it", Kind::Open, 0, "new", true, "new.bin", 1,
         "Binarni fajlovi"},
        {"an existing file without a dot is opened as it is", Kind::Open, 1, "noext", true, "noext",
         2, "Binarni fajlovi"},
        {"a cancel keeps the name and the filter", Kind::Open, 0, "", false, "noext", 2,
         "All files"},
        {"the filter was kept", Kind::Open, 0, "show", true, "show.bin", 2, "All files"},
        {"saving adds the extension to any name without a dot", Kind::Save, 0, "noext", true,
         "noext.bin", 1, "Binarni fajlovi"},
    };
    // A dialog that was never confirmed opens in the current folder.
    const CurrentFolder current(folder);
    platform::QtDialogs dialogs;
    platform::TFileDialog open{"Binarni fajlovi|*.bin|All files|*.*", "*.bin", std::string(), 1};
    platform::TFileDialog save = open;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        platform::TFileDialog& dialog = step.kind == Kind::Open ? open : save;
        Seen seen;
        operateNextDialog(step, seen);
        EXPECT_EQ(dialogs.execute(dialog, step.kind), step.confirmed);
        ASSERT_TRUE(seen.found) << "no dialog of Qt's own widgets came up";
        EXPECT_TRUE(seen.listed);
        EXPECT_TRUE(seen.active);
        EXPECT_EQ(seen.filters.join("|").toStdString(), "Binarni fajlovi|All files");
        EXPECT_EQ(seen.filter.toStdString(), step.filterShown.toStdString());
        EXPECT_EQ(dialog.fileName, (folder + "/" + step.fileName).toStdString());
        EXPECT_EQ(dialog.filterIndex, step.filterIndex);
    }
}

}  // namespace
