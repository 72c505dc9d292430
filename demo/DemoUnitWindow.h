#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "demo/DemoUnitKeypad.h"
#include "demo/MotorDial.h"
#include "sim/LaserUnit.h"

namespace demo {

// The demo's laser unit made visible: its motors turning, its keypad lock, its EEPROM and the
// frames it has received, so that each control of the main window shows what it does.
class DemoUnitWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int LogCapacity = 500;
    static constexpr std::int64_t HighlightMs = 1000;

    // `bringLineUpToDate` lets the line catch up with the clock before the unit is read;
    // `nowMs` is the time the motors turn by, a steady clock when not given.
    DemoUnitWindow(sim::LaserUnit& unit, std::function<void()> bringLineUpToDate,
                   std::function<std::int64_t()> nowMs = {}, QWidget* parent = nullptr);

    // Shows the unit as it is now; the window's timer calls it some 30 times a second.
    void refresh();

    const MotorDial& m1Dial() const { return *m1Dial_; }
    const MotorDial& m2Dial() const { return *m2Dial_; }
    QString keypadText() const { return keypadText_->text(); }
    // `motor` 1 or 2.
    QString eepromCellText(int pattern, int motor) const;
    bool eepromCellHighlighted(int pattern, int motor) const;
    // One entry per frame, oldest first: the frame as the unit's log prints it, a line break and
    // its meaning.
    QStringList logEntries() const;

private:
    QWidget* createMotors();
    QWidget* createEeprom();
    QWidget* createKeypad();
    QWidget* createLog();
    void showKeypad();
    void showEeprom(std::int64_t nowMs);
    void showNewFrames();

    sim::LaserUnit& unit_;
    std::function<void()> bringLineUpToDate_;
    QElapsedTimer steady_;
    std::function<std::int64_t()> nowMs_;
    std::int64_t lastMs_ = 0;

    MotorDial* m1Dial_ = nullptr;
    MotorDial* m2Dial_ = nullptr;
    DemoUnitKeypad* keypad_ = nullptr;
    QLabel* keypadText_ = nullptr;
    QLabel* keypadHint_ = nullptr;
    QTableWidget* eepromTable_ = nullptr;
    std::array<std::uint8_t, sim::LaserUnit::EepromSize> shownEeprom_{};
    std::array<std::optional<std::int64_t>, sim::LaserUnit::EepromSize> highlightEndMs_{};
    QPlainTextEdit* log_ = nullptr;
    std::size_t framesShown_ = 0;
    std::optional<std::int64_t> logOriginNs_;
};

}  // namespace demo
