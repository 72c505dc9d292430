/*
 * Turns a speed into a rate, a direction word and a wrapped angle, keeping no state.
 */
#include "demo/MotorDialMotion.h"

#include <cmath>

namespace demo {

double motorTurnsPerSecond(int speed) {
    return (MotorStopSpeed - speed) / 50.0;
}

const char* motorTurnWord(int speed) {
    if (speed == MotorStopSpeed) {
        return "stop";
    }
    return speed < MotorStopSpeed ? "clockwise" : "counter-clockwise";
}

double motorAngleAfter(double degrees, int speed, std::int64_t elapsedMs) {
    const double turned = 360.0 * motorTurnsPerSecond(speed) * double(elapsedMs) / 1000.0;
    // At speed 25, 1500 ms from 0 turn 270 degrees, which wraps to -90.
    return std::remainder(degrees + turned, 360.0);
}

}  // namespace demo
