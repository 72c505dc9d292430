#pragma once

#include <QWidget>

namespace platform {

// A lowered frame drawn around an area; it takes no input. Its hint is kept but never shown.
class TBevel : public QWidget {
    Q_OBJECT
public:
    explicit TBevel(QWidget* parent = nullptr);
    void setHint(const QString& hint) { hint_ = hint; }
    QString hint() const { return hint_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString hint_;
};

}  // namespace platform
