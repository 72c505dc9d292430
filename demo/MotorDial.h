#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

namespace demo {

// A motor's shaft seen from its end, with a mirror on it, turning at the commanded speed; the
// speed and the way it turns are written under it.
class MotorDial : public QWidget {
    Q_OBJECT
public:
    MotorDial(const QString& name, QWidget* parent = nullptr);

    void setSpeed(int speed);
    // Turns the shaft as far as the present speed takes it in `elapsedMs`.
    void turn(std::int64_t elapsedMs);

    int speed() const { return speed_; }
    // Degrees clockwise from the start, within +-180.
    double angle() const { return angle_; }
    QString speedText() const;
    QString turnText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    int speed_;
    double angle_ = 0;
};

}  // namespace demo
