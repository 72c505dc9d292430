#pragma once

#include <QCheckBox>

namespace platform {

// A check box that reports each toggle by the operator, with the box already showing the new
// state. The program's own setChecked() reports nothing.
class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(const QString& caption, QWidget* parent = nullptr);

signals:
    void click();
};

}  // namespace platform
