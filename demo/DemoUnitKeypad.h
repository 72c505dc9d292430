#pragma once

#include <QWidget>

namespace demo {

// The unit's own keypad beside a padlock: shut and red while the PC has locked the keys, open
// and green while they work.
class DemoUnitKeypad : public QWidget {
    Q_OBJECT
public:
    explicit DemoUnitKeypad(QWidget* parent = nullptr);

    void setLocked(bool locked);
    bool locked() const { return locked_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool locked_ = false;
};

}  // namespace demo
