/*
 * Shows a simulated laser unit live by polling it: a timer calls refresh, which first lets the
 * line catch up and then copies the unit's state into the widgets. The window only reads the unit
 * and keeps its own record of what it has already shown, namely the EEPROM bytes and the number of
 * frames. Comparing that record with the unit finds what is new. The constructor must build all
 * the groups before it fills them, since the show functions use the widgets without checking.
 */
#include "demo/DemoUnitWindow.h"
#include "app/Application.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "demo/DemoUnitFrameMeaning.h"
#include "device/UnitProtocol.h"
#include "sim/FrameLog.h"

namespace demo {

namespace {

constexpr int PatternCount = int(device::PatternCount);
constexpr int RefreshIntervalMs = 33;
constexpr int MotorsHeight = 190;
constexpr int MiddleHeight = 150;

const QColor BlueInk(0x1F, 0x3C, 0x88);
const QColor RedInk(0x9A, 0x22, 0x22);
const QColor GreenInk(0x1E, 0x6E, 0x2C);
const QColor GreyInk(0x70, 0x70, 0x70);
const QColor ChangedCell(0xFF, 0xE0, 0x60);
const QColor PatternCell(0xC0, 0xC0, 0xC0);

QFont logFont() {
    QFont font;
    font.setFamilies({"Courier New", "Liberation Mono", "DejaVu Sans Mono"});
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(10);
    return font;
}

// The palette is changed as a copy and set back, so the widget's other colours stay as they were.
void setInk(QWidget* widget, const QColor& ink) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ink);
    widget->setPalette(palette);
}

// Motors count from 1 and patterns from 0: pattern 0 of M1 is address 0, and pattern 0 of M2 is
// address PatternCount.
int addressOf(int pattern, int motor) {
    return (motor - 1) * PatternCount + pattern;
}

QColor inkOf(sim::FrameRecord::Outcome outcome) {
    switch (outcome) {
        case sim::FrameRecord::Outcome::Executed:
            return BlueInk;
        case sim::FrameRecord::Outcome::Ignored:
            return GreyInk;
        case sim::FrameRecord::Outcome::Dropped:
        case sim::FrameRecord::Outcome::Rejected:
            return RedInk;
    }
    return RedInk;
}

}  // namespace

// The unit is held by reference and must outlive the window. The clock and the callback may both
// be empty: a missing clock is replaced here, and a missing callback is skipped in refresh.
DemoUnitWindow::DemoUnitWindow(sim::LaserUnit& unit, std::function<void()> bringLineUpToDate,
                               std::function<std::int64_t()> nowMs, QWidget* parent)
    : QWidget(parent),
      unit_(unit),
      bringLineUpToDate_(std::move(bringLineUpToDate)),
      nowMs_(std::move(nowMs)) {
    // Started before the first time is taken, because the default clock reads this timer and an
    // unstarted one has no valid elapsed time.
    steady_.start();
    if (!nowMs_) {
        nowMs_ = [this] { return steady_.elapsed(); };
    }
    lastMs_ = nowMs_();

    setObjectName("DemoUnitWindow");
    setWindowTitle("Laser unit (simulated)");
    setFont(app::WindowFont());
    setFixedSize(380, 520);
    // A side window: it neither takes the focus from the main window nor keeps the program
    // running once that has closed.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(createMotors());
    auto* middle = new QHBoxLayout;
    middle->setSpacing(8);
    middle->addWidget(createEeprom(), 1);
    middle->addWidget(createKeypad(), 1);
    layout->addLayout(middle);
    // The log takes the height that the fixed groups leave: 520 less 14 for margins, 12 for
    // spacing, 190 and 150 gives 154 pixels.
    layout->addWidget(createLog(), 1);

    showKeypad();
    // Taking the present contents as already shown keeps the first refresh from highlighting every
    // cell that is not zero.
    shownEeprom_ = unit_.eeprom;
    for (int pattern = 0; pattern < PatternCount; ++pattern) {
        for (int motor : {1, 2}) {
            eepromTable_->item(pattern, motor)
                ->setText(QString::number(shownEeprom_[addressOf(pattern, motor)]));
        }
    }

    // As a child of the window the timer is deleted with it, so no refresh can arrive afterwards.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &DemoUnitWindow::refresh);
    timer->start(RefreshIntervalMs);
}

QWidget* DemoUnitWindow::createMotors() {
    auto* group = new QGroupBox("Motors", this);
    group->setFixedHeight(MotorsHeight);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(0);
    auto* dials = new QHBoxLayout;
    m1Dial_ = new MotorDial("M1", group);
    m2Dial_ = new MotorDial("M2", group);
    dials->addWidget(m1Dial_);
    dials->addWidget(m2Dial_);
    layout->addLayout(dials);
    auto* legend = new QLabel("50 stops; below 50 turns clockwise, above counter-clockwise", group);
    legend->setAlignment(Qt::AlignCenter);
    setInk(legend, GreyInk);
    layout->addWidget(legend);
    return group;
}

QWidget* DemoUnitWindow::createEeprom() {
    auto* group = new QGroupBox("EEPROM patterns", this);
    group->setFixedHeight(MiddleHeight);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 4, 6, 6);
    eepromTable_ = new QTableWidget(PatternCount, 3, group);
    eepromTable_->setHorizontalHeaderLabels({"Pattern", "M1", "M2"});
    eepromTable_->verticalHeader()->hide();
    eepromTable_->verticalHeader()->setDefaultSectionSize(16);
    eepromTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    eepromTable_->horizontalHeader()->setHighlightSections(false);
    eepromTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    eepromTable_->setSelectionMode(QAbstractItemView::NoSelection);
    eepromTable_->setFocusPolicy(Qt::NoFocus);
    eepromTable_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int pattern = 0; pattern < PatternCount; ++pattern) {
        // Column 0 holds the pattern number, so columns 1 and 2 match the motor numbers and the
        // rest of the code can use a motor directly as a column. Every cell gets an item here
        // because later code uses the items without a null check.
        for (int col = 0; col < 3; ++col) {
            auto* item = new QTableWidgetItem(col == 0 ? QString::number(pattern) : QString());
            item->setTextAlignment(Qt::AlignCenter);
            if (col == 0) {
                item->setBackground(PatternCell);
            }
            eepromTable_->setItem(pattern, col, item);
        }
    }
    layout->addWidget(eepromTable_);
    return group;
}

QWidget* DemoUnitWindow::createKeypad() {
    auto* group = new QGroupBox("Keypad", this);
    group->setFixedHeight(MiddleHeight);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 8, 6, 6);
    layout->setSpacing(4);
    keypad_ = new DemoUnitKeypad(group);
    layout->addWidget(keypad_, 1);
    keypadText_ = new QLabel(group);
    keypadText_->setAlignment(Qt::AlignCenter);
    QFont bold = font();
    bold.setBold(true);
    keypadText_->setFont(bold);
    layout->addWidget(keypadText_);
    keypadHint_ = new QLabel(group);
    keypadHint_->setAlignment(Qt::AlignCenter);
    keypadHint_->setWordWrap(true);
    setInk(keypadHint_, GreyInk);
    layout->addWidget(keypadHint_);
    return group;
}

QWidget* DemoUnitWindow::createLog() {
    auto* group = new QGroupBox("Frames received", this);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 4, 6, 6);
    log_ = new QPlainTextEdit(group);
    log_->setReadOnly(true);
    log_->setFont(logFont());
    log_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Past this limit the document drops its oldest blocks. A frame takes exactly one block, so
    // the limit counts frames, not printed lines.
    log_->setMaximumBlockCount(LogCapacity);
    log_->setFocusPolicy(Qt::ClickFocus);
    log_->setPlaceholderText("No frame yet");
    layout->addWidget(log_);
    return group;
}

void DemoUnitWindow::refresh() {
    // Must come before any read of the unit, or the window would show the state from before the
    // line caught up.
    if (bringLineUpToDate_) {
        bringLineUpToDate_();
    }
    const std::int64_t now = nowMs_();
    // The dials are turned by measured time, not by the timer's nominal interval: if a tick comes
    // after 50 ms instead of 33, both are given 50.
    const std::int64_t elapsed = now - lastMs_;
    lastMs_ = now;

    m1Dial_->setSpeed(unit_.m1Speed);
    m2Dial_->setSpeed(unit_.m2Speed);
    m1Dial_->turn(elapsed);
    m2Dial_->turn(elapsed);
    showKeypad();
    showEeprom(now);
    showNewFrames();
}

void DemoUnitWindow::showKeypad() {
    const bool locked = unit_.keypadLocked;
    keypad_->setLocked(locked);
    keypadText_->setText(locked ? "Keypad: locked (PC only)" : "Keypad: free");
    setInk(keypadText_, locked ? RedInk : GreenInk);
    keypadHint_->setText(locked ? "The unit's keys are ignored" : "The unit's keys work too");
}

// Finds changes by comparing values, so writing the value a cell already holds does not highlight
// it.
void DemoUnitWindow::showEeprom(std::int64_t nowMs) {
    QTableWidgetItem* lastChanged = nullptr;
    for (int pattern = 0; pattern < PatternCount; ++pattern) {
        for (int motor : {1, 2}) {
            const int address = addressOf(pattern, motor);
            QTableWidgetItem* item = eepromTable_->item(pattern, motor);
            // Tested before the expiry, so a cell that changes again while highlighted gets a full
            // new period. A change seen at 5000 ms ends at 6000; another at 5600 moves the end to
            // 6600.
            if (unit_.eeprom[address] != shownEeprom_[address]) {
                shownEeprom_[address] = unit_.eeprom[address];
                item->setText(QString::number(shownEeprom_[address]));
                item->setBackground(ChangedCell);
                highlightEndMs_[address] = nowMs + HighlightMs;
                // Ends up as the last changed cell in table order, not in time: if patterns 3 and
                // 40 change between two refreshes, the table scrolls to 40.
                lastChanged = item;
            } else if (highlightEndMs_[address] && *highlightEndMs_[address] <= nowMs) {
                highlightEndMs_[address].reset();
                // A default brush has the style NoBrush, which is what eepromCellHighlighted tests
                // for.
                item->setBackground(QBrush());
            }
        }
    }
    if (lastChanged) {
        eepromTable_->scrollToItem(lastChanged);
    }
}

// The count shown doubles as the index of the next frame, so this relies on the unit's frame list
// only growing at its end.
void DemoUnitWindow::showNewFrames() {
    if (framesShown_ == unit_.frames.size()) {
        return;
    }
    if (!logOriginNs_) {
        // The first frame shown fixes the origin for good, so the times in all log lines share one
        // zero point.
        logOriginNs_ = unit_.frames[framesShown_].startNs;
    }
    for (; framesShown_ < unit_.frames.size(); ++framesShown_) {
        const sim::FrameRecord& frame = unit_.frames[framesShown_];
        const QString line = QString::fromStdString(sim::FormatFrame(frame, *logOriginNs_));
        const QString meaning = QString::fromStdString(describeFrame(frame));
        // A cursor of its own on the document adds the text without moving the view's cursor,
        // which the user may have placed.
        QTextCursor cursor(log_->document());
        cursor.movePosition(QTextCursor::End);
        // An empty document already has one block, which the first frame fills; starting a new one
        // there would leave a blank entry on top.
        if (!log_->document()->isEmpty()) {
            cursor.insertBlock();
        }
        QTextCharFormat format;
        format.setForeground(QColor(0x20, 0x20, 0x20));
        cursor.insertText(line, format);
        format.setForeground(inkOf(frame.outcome));
        // A line separator breaks the line without starting a new block. This keeps the frame and
        // its meaning together for the capacity limit and for logEntries.
        cursor.insertText(QChar(QChar::LineSeparator) + QString("  \u2192 ") + meaning, format);
    }
    // Jumps to the newest frame whenever one has arrived, even if the user had scrolled up.
    log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
}

// The pattern must be from 0 to PatternCount - 1: outside the table there is no item, and the
// pointer is used unchecked.
QString DemoUnitWindow::eepromCellText(int pattern, int motor) const {
    return eepromTable_->item(pattern, motor)->text();
}

bool DemoUnitWindow::eepromCellHighlighted(int pattern, int motor) const {
    return eepromTable_->item(pattern, motor)->background().style() != Qt::NoBrush;
}

QStringList DemoUnitWindow::logEntries() const {
    QStringList entries;
    // Needed because an empty document still has one block, which would come out as one empty
    // entry.
    if (log_->document()->isEmpty()) {
        return entries;
    }
    for (QTextBlock block = log_->document()->begin(); block.isValid(); block = block.next()) {
        // Turns the separator inside each block back into a normal line break, so one entry holds
        // both lines of a frame.
        entries << block.text().replace(QChar::LineSeparator, '\n');
    }
    return entries;
}

}  // namespace demo
