#pragma once

#include <cstdint>

namespace demo {

inline constexpr int MotorStopSpeed = 50;

// Turns a second at a commanded speed, clockwise positive: one turn a second 50 steps from the
// stop, in either direction. Below 50 (the slider towards its top, the motor panel's upper
// arrow) turns clockwise, above 50 counter-clockwise.
double motorTurnsPerSecond(int speed);

// "stop", "clockwise" or "counter-clockwise".
const char* motorTurnWord(int speed);

// The angle in degrees, clockwise, after `elapsedMs` at `speed`; kept within +-180.
double motorAngleAfter(double degrees, int speed, std::int64_t elapsedMs);

}  // namespace demo
