#include "platform/widgets/qt/QtNativePeers.h"

#include <QKeyEvent>

namespace platform::qt {

namespace {

// QLineEdit's own limit when none is set.
constexpr int unlimitedLength = 32767;

}  // namespace

EditLine::EditLine(TEdit& edit, QWidget* parent) : QLineEdit(parent), edit_(edit) {
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { edit_.UserTextChanged(text.toStdString()); });
}

void EditLine::keyPressEvent(QKeyEvent* event) {
    // Both Enter keys type a carriage return.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QList<uint> typed = event->text().toUcs4();
    if (enter || typed.size() == 1) {
        edit_.UserKeyPress(enter ? U'\r' : char32_t(typed.front()), event->isAutoRepeat());
    }
    QLineEdit::keyPressEvent(event);
}

QtEditPeer::QtEditPeer(TEdit& edit, QWidget* parent)
    : QtPeer(edit, new EditLine(edit, parent)), edit_(edit) {
    // This has to wait for the constructor body: showAll() calls the virtual showContent(), which
    // reads edit_.
    showAll();
}

void QtEditPeer::showContent() {
    auto* line = static_cast<QLineEdit*>(widget());
    // The limit goes first because setText() cuts to the limit in force: going from a limit of 3
    // to 10, eight characters set first would end as three.
    line->setMaxLength(edit_.maxLength() > 0 ? edit_.maxLength() : unlimitedLength);
    line->setText(QString::fromStdString(edit_.text()));
}

QtButtonPeer::QtButtonPeer(TButton& button, QWidget* parent)
    : QtPeer(button, new QPushButton(parent)), button_(button) {
    QObject::connect(static_cast<QPushButton*>(widget()), &QPushButton::clicked,
                     [this] { button_.UserClick(); });
    showAll();
}

void QtButtonPeer::showContent() {
    static_cast<QPushButton*>(widget())->setText(QString::fromStdString(button_.caption()));
}

QtCheckBoxPeer::QtCheckBoxPeer(TCheckBox& checkBox, QWidget* parent)
    : QtPeer(checkBox, new QCheckBox(parent)), checkBox_(checkBox) {
    // clicked() comes from the mouse and the space bar only, after the state has changed.
    QObject::connect(static_cast<QCheckBox*>(widget()), &QCheckBox::clicked,
                     [this](bool checked) { checkBox_.UserToggle(checked); });
    showAll();
}

void QtCheckBoxPeer::showContent() {
    auto* box = static_cast<QCheckBox*>(widget());
    box->setText(QString::fromStdString(checkBox_.caption()));
    box->setChecked(checkBox_.isChecked());
}

QtStaticTextPeer::QtStaticTextPeer(TStaticText& text, QWidget* parent)
    : QtPeer(text, new QLabel(parent)), text_(text) {
    showAll();
}

void QtStaticTextPeer::showContent() {
    static_cast<QLabel*>(widget())->setText(QString::fromStdString(text_.caption()));
}

}  // namespace platform::qt
