/*
 * Runs callbacks from Qt's event loop, finding each by the timer id that start returned and stop
 * takes.
 */
#pragma once

#include <QObject>
#include <functional>
#include <unordered_map>

#include "platform/widgets/TimerScheduler.h"

namespace platform {

// Precise timers of the Qt event loop.
class QtTimerScheduler final : public QObject, public TimerScheduler {
public:
    explicit QtTimerScheduler(QObject* parent = nullptr) : QObject(parent) {}

    int start(int intervalMs, std::function<void()> tick) override;
    void stop(int id) override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // Holds running timers only: start adds an entry once Qt has granted an id, and stop kills
    // only ids found here.
    std::unordered_map<int, std::function<void()>> ticks_;
};

}  // namespace platform
