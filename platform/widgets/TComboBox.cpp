#include "platform/widgets/TComboBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace platform {

namespace {

// Qt picks the list entry matching the typed text when editing finishes (focus leaves, or
// Return) and reports that as a choice; the operator chose nothing then.
class EditField final : public QLineEdit {
public:
    explicit EditField(bool& finishing) : finishing_(finishing) {}

protected:
    void focusOutEvent(QFocusEvent* event) override {
        finishing_ = true;
        QLineEdit::focusOutEvent(event);
        finishing_ = false;
    }
    void keyPressEvent(QKeyEvent* event) override {
        finishing_ = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        QLineEdit::keyPressEvent(event);
        finishing_ = false;
    }

private:
    bool& finishing_;
};

}  // namespace

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setLineEdit(new EditField(finishing_));
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TComboBox::change);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (finishing_) {
            return;
        }
        setEditText(itemText(index));
        emit change();
    });
}

}  // namespace platform
