#pragma once

#include <QObject>

#include "platform/widgets/DueTimeScheduler.h"

namespace platform {

// Timers of the Qt event loop whose ticks land on their due times: one precise event-loop timer
// wakes them for the one due first.
class QtTimerScheduler final : public QObject, public DueTimeScheduler {
public:
    explicit QtTimerScheduler(QObject* parent = nullptr);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    Time now() const override;
    bool wakeAt(Time at) override;
    void wakeNever() override;
    void waitUntil(Time at) override;

    int eventLoopId_ = 0;
};

}  // namespace platform
