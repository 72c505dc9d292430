/*
 * Runs the commands that set motor speeds and lock or unlock the keypad. Each opens the line, has
 * requireUnit() prove that the unit answers, then sends its frames. These frames bring no reply,
 * so afterwards only the device can be checked, and the message says that the unit may not have
 * got the last one.
 */
#include <charconv>

#include "cli/Command.h"
#include "cli/ExitCodes.h"
#include "cli/Failure.h"

namespace cli {

namespace {

constexpr int StopSpeed = 50;
constexpr int MaxSpeed = 99;
constexpr const char* LastFrame = "at the last frame, which the unit may not have got";

// A slider's value: 0 to 99, digits only.
int speedValue(const std::string& text) {
    int value = -1;
    // from_chars takes a minus sign and stops at the first non-digit: "-5" fails on value < 0,
    // "12a" on end, "100" on MaxSpeed.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0 ||
        value > MaxSpeed) {
        throw Failure(ExitUsage, "a speed is 0 to 99, not '" + text + "'");
    }
    return value;
}

}  // namespace

int SpeedCommand(const CommandContext& context) {
    const std::string& motor = context.arguments[0];
    if (motor != "M1" && motor != "M2") {
        throw Failure(ExitUsage, "the motor is M1 or M2, not '" + motor + "'");
    }
    const int value = speedValue(context.arguments[1]);
    // Opened only now, so that a mistyped motor or speed claims no device.
    Connection& connection = context.line();
    connection.requireUnit();
    (motor == "M1" ? devlink::SendM1Speed : devlink::SendM2Speed)(connection.wire(), value);
    connection.requireDevice(LastFrame);
    return 0;
}

// As the two Stop buttons do: each motor's speed frame with 50.
int StopCommand(const CommandContext& context) {
    Connection& connection = context.line();
    connection.requireUnit();
    devlink::SendM1Speed(connection.wire(), StopSpeed);
    connection.betweenExchanges("after M1's stop frame: M2 keeps its speed");
    devlink::SendM2Speed(connection.wire(), StopSpeed);
    // requireDevice(), not betweenExchanges(): with both frames sent, a signal no longer counts as
    // an interruption.
    connection.requireDevice(LastFrame);
    return 0;
}

int LockCommand(const CommandContext& context) {
    Connection& connection = context.line();
    connection.requireUnit();
    devlink::SendKeypadLock(connection.wire());
    connection.requireDevice(LastFrame);
    return 0;
}

int UnlockCommand(const CommandContext& context) {
    Connection& connection = context.line();
    connection.requireUnit();
    devlink::SendKeypadUnlock(connection.wire());
    connection.requireDevice(LastFrame);
    return 0;
}

}  // namespace cli
