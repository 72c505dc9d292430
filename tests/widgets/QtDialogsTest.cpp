/*
 * Opens real message boxes, answers them by key and checks the caption, text, icon and position
 * they had. The dialog calls block until the box closes, so a test first queues the answer with
 * answerNextBox, then makes the call, then compares the noted look with expectSeen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "platform/widgets/qt/QtDialogs.h"

namespace {

struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QPoint centre;
};

class QtDialogsTest : public testing::Test {
protected:
    void SetUp() override { QCoreApplication::setApplicationName("Zentrova"); }

    // Presses a key in the next box once it is up, noting how it looked.
    void answerNextBox(Qt::Key key) {
        // A zero timer fires once an event loop runs, which here is the box's own loop inside the
        // blocking call.
        QTimer::singleShot(0, [this, key] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (box && box->isVisible()) {
                    // The look is copied before the key is sent, because the key closes the box.
                    seen = {box->windowTitle(), box->text(), box->icon(),
                            box->frameGeometry().center()};
                    QTest::keyClick(box, key);
                }
            }
        });
    }

    void expectSeen(const QString& caption, const QString& text, QMessageBox::Icon icon) {
        EXPECT_EQ(seen.caption, caption);
        EXPECT_EQ(seen.text, text);
        EXPECT_EQ(seen.icon, icon);
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // One pixel of slack allows for the rounding of the two centres.
        EXPECT_LE((seen.centre - screenCentre).manhattanLength(), 1);
    }

    platform::QtDialogs dialogs;
    SeenBox seen;
};

TEST_F(QtDialogsTest, ConfirmIsTrueOnlyForYesWhichIsTheDefault) {
    answerNextBox(Qt::Key_Return);
    EXPECT_TRUE(dialogs.confirm("Erase all patterns?"));
    expectSeen("Confirm", "Erase all patterns?", QMessageBox::Question);

    // Escape must count as a refusal, although Yes is the default button.
    answerNextBox(Qt::Key_Escape);
    EXPECT_FALSE(dialogs.confirm("Erase all patterns?"));
}

TEST_F(QtDialogsTest, OkBoxesShowTheirCaptionIconAndText) {
    answerNextBox(Qt::Key_Return);
    dialogs.showMessage("Pattern 3 stored");
    expectSeen("Zentrova", "Pattern 3 stored", QMessageBox::NoIcon);

    answerNextBox(Qt::Key_Escape);
    dialogs.showError("The unit does not answer");
    expectSeen("Error", "The unit does not answer", QMessageBox::Critical);

    answerNextBox(Qt::Key_Return);
    dialogs.showException("'<7>' is not a valid integer value");
    expectSeen("Zentrova", "'<7>' is not a valid integer value.", QMessageBox::Critical);
}

}  // namespace
