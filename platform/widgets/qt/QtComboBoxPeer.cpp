/*
 * Ties an editable QComboBox to a TComboBox in both directions. Text changes, typing and picks
 * from the list reach the combo box through three signal connections, while showContent carries
 * items, text and colour the other way with those signals blocked. A flag shared by the edit field
 * and the peer marks the time in which Qt finishes editing, so that a choice Qt makes by itself is
 * not passed on.
 */
#include "platform/widgets/qt/QtComboBoxPeer.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/widgets/qt/QtColors.h"

namespace platform::qt {

namespace {

// Qt picks the list entry matching the typed text when editing finishes (focus leaves, or
// Return) and reports that as a choice; the operator chose nothing then.
class EditField final : public QLineEdit {
public:
    explicit EditField(bool& finishing) : finishing_(finishing) {}

protected:
    void focusOutEvent(QFocusEvent* event) override {
        // Qt's handler sends its signals before it returns, so the flag is up just while the
        // peer's activated handler may be called from it.
        finishing_ = true;
        QLineEdit::focusOutEvent(event);
        finishing_ = false;
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Any other key leaves the flag down, so a choice made with the arrow keys still gets
        // through.
        finishing_ = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        QLineEdit::keyPressEvent(event);
        finishing_ = false;
    }

private:
    bool& finishing_;
};

}  // namespace

QtComboBoxPeer::QtComboBoxPeer(TComboBox& comboBox, QWidget* parent)
    : QtPeer(comboBox, new QComboBox(parent)), comboBox_(comboBox) {
    auto* box = static_cast<QComboBox*>(widget());
    box->setEditable(true);
    box->setLineEdit(new EditField(finishing_));
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    // textChanged follows any change of the text, also one from a picked entry; textEdited below
    // follows only the operator's own editing.
    QObject::connect(box->lineEdit(), &QLineEdit::textChanged, box, [this](const QString& text) {
        comboBox_.UserTextChanged(text.toStdString());
    });
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box,
                     [this](const QString& text) { comboBox_.UserEdit(text.toStdString()); });
    QObject::connect(box, &QComboBox::activated, box, [this](int index) {
        if (!finishing_) {
            comboBox_.UserChoose(index);
        }
    });
    showAll();
}

void QtComboBoxPeer::showContent() {
    auto* box = static_cast<QComboBox*>(widget());
    // The box and its line edit send signals separately, so both are blocked; otherwise
    // setEditText would report the combo box's own text back to it as a change.
    const QSignalBlocker blocker(box);
    const QSignalBlocker editBlocker(box->lineEdit());
    QStringList items;
    for (const std::string& item : comboBox_.items()) {
        items.append(QString::fromStdString(item));
    }
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) {
        shown.append(box->itemText(i));
    }
    // Refilled only when the entries differ, as clear() also drops the current entry.
    if (shown != items) {
        box->clear();
        box->addItems(items);
    }
    box->setEditText(QString::fromStdString(comboBox_.text()));
    if (comboBox_.color() != clWindow) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, toQColor(comboBox_.color(), palette));
        palette.setColor(QPalette::Button, toQColor(comboBox_.color(), palette));
        box->setPalette(palette);
    }
}

}  // namespace platform::qt
