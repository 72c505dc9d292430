#pragma once

#include <QComboBox>

namespace platform {

// An editable drop-down list that reports each change the operator makes: every character
// typed or deleted, and every choice from the list (the entry's text is in the box by then,
// also when it equals the old text). The program's own changes report nothing. Typed text is
// never completed from the list nor added to it.
class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr);

signals:
    void change();

private:
    bool finishing_ = false;
};

}  // namespace platform
