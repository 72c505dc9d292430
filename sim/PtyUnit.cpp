/*
 * Runs a laser unit model behind a pseudo-terminal. The thread in run() polls the master and feeds
 * each byte it reads to unit_ with a computed arrival time; the model's send callback queues
 * replies with due times, and the same loop writes them out. mutex_ guards the model, the queue
 * and the terminal's descriptors, while the log callback runs after it is released. stop() and
 * hangUp() write to a pipe so that a waiting poll returns early. The line's speed and format are
 * read from the slave end.
 */
#include "sim/PtyUnit.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "core/Clock.h"
#include "sim/FrameLog.h"
#include "sim/PseudoTerminal.h"

namespace sim {

namespace {

// The longest single wait. One that ends with nothing to read makes run() call the model's idle().
constexpr int PollTimeoutMs = 10;

// The termios speed codes are symbols that need not equal the rates they stand for, hence a table.
constexpr std::pair<speed_t, unsigned> Bauds[] = {
    {B50, 50},           {B75, 75},           {B110, 110},         {B134, 134},
    {B150, 150},         {B200, 200},         {B300, 300},         {B600, 600},
    {B1200, 1200},       {B1800, 1800},       {B2400, 2400},       {B4800, 4800},
    {B9600, 9600},       {B19200, 19200},     {B38400, 38400},     {B57600, 57600},
    {B115200, 115200},   {B230400, 230400},   {B460800, 460800},   {B500000, 500000},
    {B576000, 576000},   {B921600, 921600},   {B1000000, 1000000}, {B1152000, 1152000},
    {B1500000, 1500000}, {B2000000, 2000000}, {B2500000, 2500000}, {B3000000, 3000000},
    {B3500000, 3500000}, {B4000000, 4000000},
};

// Gives 0 for B0 and for any unlisted code; characterTimeNs() then charges no time instead of
// dividing by zero.
unsigned baudOf(speed_t speed) {
    for (const auto& [code, baud] : Bauds) {
        if (code == speed) {
            return baud;
        }
    }
    return 0;
}

unsigned dataBitsOf(tcflag_t cflag) {
    // CSIZE masks a field of several bits, so the whole field is compared; CS8 takes the default.
    switch (cflag & CSIZE) {
        case CS5:
            return 5;
        case CS6:
            return 6;
        case CS7:
            return 7;
        default:
            return 8;
    }
}

[[noreturn]] void fail(const std::string& what, int error = errno) {
    throw std::runtime_error(what + ": " + std::strerror(error));
}

// Resetting the descriptor to -1 lets the destructor run closeTerminal() again after a hangUp()
// without closing a number that may by then belong to another file.
void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

}  // namespace

PtyUnit::PtyUnit(LaserUnit::Faults faults, std::string linkPath) : link_(std::move(linkPath)) {
    unit_.faults = faults;
    // The model calls this from within receive(), idle() or update(), where mutex_ is already
    // held, so queueReply() must not lock it again.
    unit_.send = [this](std::uint8_t byte, std::int64_t atNs) { queueReply(byte, atNs); };
    unit_.onFrame = [this](const FrameRecord& frame) {
        if (!originNs_) {
            originNs_ = frame.startNs;
        }
        pendingLog_.push_back(FormatFrame(frame, *originNs_));
    };
    try {
        openTerminal();
    } catch (...) {
        // A constructor that throws gets no destructor call, so whatever openTerminal() had opened
        // by then is released here.
        closeTerminal();
        closeFd(wake_[0]);
        closeFd(wake_[1]);
        throw;
    }
}

PtyUnit::~PtyUnit() {
    // Both calls write to the wake-up pipe, so it is closed only after them. The owner must let
    // run() return before destroying the unit, as nothing here waits for it.
    stop();
    hangUp();
    closeFd(wake_[0]);
    closeFd(wake_[1]);
}

void PtyUnit::openTerminal() {
    PseudoTerminalMaster terminal = OpenPseudoTerminal(O_NONBLOCK);
    if (terminal.master < 0) {
        throw std::runtime_error(terminal.failure);
    }
    // Stored before the next step can throw, so that the constructor's cleanup finds the
    // descriptor.
    master_ = terminal.master;
    terminal_ = std::move(terminal.path);

    // Holding the slave open keeps the master from hanging up whenever the program closes its
    // end between runs.
    slave_ = ::open(terminal_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (slave_ < 0) {
        fail("open " + terminal_);
    }
    // A fresh terminal echoes and edits lines: the program's bytes must pass untouched from its
    // first write on, before it sets the line itself.
    termios settings{};
    if (::tcgetattr(slave_, &settings) != 0) {
        fail("tcgetattr " + terminal_);
    }
    ::cfmakeraw(&settings);
    // cfmakeraw has already chosen eight bits without parity; with one stop bit the line starts
    // out as 9600 8N1.
    settings.c_cflag &= ~CSTOPB;
    settings.c_cflag |= CLOCAL | CREAD;
    ::cfsetispeed(&settings, B9600);
    ::cfsetospeed(&settings, B9600);
    if (::tcsetattr(slave_, TCSANOW, &settings) != 0) {
        fail("tcsetattr " + terminal_);
    }

    // Non-blocking, so that a wake-up cannot stall its caller; a full pipe already holds one.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        fail("pipe2");
    }
    // The link comes last, so a program that finds the name gets a terminal already in raw mode.
    if (!link_.empty()) {
        makeLink();
    }
}

void PtyUnit::makeLink() {
    namespace fs = std::filesystem;
    // symlink_status looks at the link itself, so one left dangling by an ended unit is still
    // recognised and replaced. Anything else under that name is refused, not deleted.
    const fs::file_status status = fs::symlink_status(link_);
    if (fs::is_symlink(status)) {
        fs::remove(link_);
    } else if (fs::exists(status)) {
        throw std::runtime_error(link_ + " exists and is not a symbolic link");
    }
    fs::create_symlink(terminal_, link_);
    // Set only once the link exists, so removeLink() leaves alone a path this unit failed to
    // create.
    linked_ = true;
}

void PtyUnit::removeLink() {
    // A unit started since may have taken the name over; its link stays.
    std::error_code ignored;
    // The error_code overloads keep a missing link from throwing, since the destructor comes
    // through here.
    if (linked_ && std::filesystem::read_symlink(link_, ignored) == terminal_) {
        std::filesystem::remove(link_, ignored);
    }
    linked_ = false;
}

void PtyUnit::closeTerminal() {
    closeFd(master_);
    closeFd(slave_);
    removeLink();
}

void PtyUnit::wakeUp() {
    // The byte is not read back, so later polls return at once too. Both callers have by then set
    // what makes run() leave its loop.
    const char signal = 1;
    if (wake_[1] >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(wake_[1], &signal, 1);
    }
}

const std::string& PtyUnit::devicePath() const {
    return link_.empty() ? terminal_ : link_;
}

void PtyUnit::run() {
    while (!stopping_) {
        int master = -1;
        timespec wait{};
        {
            // hangUp() may close the master at any moment, so its number is copied under the lock.
            // The wait itself runs without the lock, or every other call would be held up by it.
            std::lock_guard lock(mutex_);
            master = master_;
            wait = waitFor(core::SteadyClock().nowNs());
        }
        if (master < 0) {
            return;
        }
        pollfd watched[] = {{master, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // ppoll takes a timespec, so a reply due in a fraction of a millisecond can be waited for
        // exactly.
        const int ready = ::ppoll(watched, 2, &wait, nullptr);
        // An interrupted wait still goes through the pass below: due replies are delivered, but
        // nothing is read.
        if (ready < 0 && errno != EINTR) {
            return;
        }

        bool serving = true;
        std::vector<std::string> lines;
        {
            std::lock_guard lock(mutex_);
            // After a hang-up the number may already name another file.
            if (master_ < 0) {
                return;
            }
            // Read again, because the wait may have taken up to PollTimeoutMs.
            const std::int64_t now = core::SteadyClock().nowNs();
            deliverDue(now);
            if (ready == 0) {
                unit_.idle(now);
            } else if (watched[0].revents != 0) {
                // POLLHUP and POLLERR lead here too, though not asked for; the read then tells
                // whether to go on.
                serving = readTerminal();
            }
            // Taking the lines out under the lock lets a log callback use methods that lock mutex_
            // themselves, such as snapshot().
            lines.swap(pendingLog_);
        }
        for (const std::string& line : lines) {
            if (log) {
                log(line);
            }
        }
        // Tested after logging, so that the last lines before the terminal went away still come
        // out.
        if (!serving) {
            return;
        }
    }
}

void PtyUnit::queueReply(std::uint8_t byte, std::int64_t atNs) {
    // A reply starts when the model sends it or when the line is free, whichever is later. At 4800
    // 8N1, two replies both sent at 0 end at 2.08 ms and 4.17 ms.
    const std::int64_t start = std::max(atNs, lineFreeNs_);
    lineFreeNs_ = start + characterTimeNs();
    std::int64_t due = lineFreeNs_;
    if (latencyTimerNs_ > 0) {
        // The first byte starts the timer, and bytes that end before it runs out share its moment.
        // With a 16 ms timer, bytes ending at 2.08 ms and 4.17 ms both fall due at 18.08 ms.
        if (!heldUntilNs_ || due > *heldUntilNs_) {
            heldUntilNs_ = due + latencyTimerNs_;
        }
        due = *heldUntilNs_;
    }
    replies_.push_back({due, byte});
    if (recordingTimings_) {
        timings_.push_back({Timing::Kind::Due, due, byte});
    }
}

void PtyUnit::deliverDue(std::int64_t nowNs) {
    // Only the front is tested, so a reply cannot overtake one queued before it.
    while (!replies_.empty() && replies_.front().dueNs <= nowNs) {
        // A terminal the program does not read drops the reply, as an overrun UART would.
        [[maybe_unused]] const ssize_t written = ::write(master_, &replies_.front().byte, 1);
        if (recordingTimings_) {
            timings_.push_back(
                {Timing::Kind::Delivered, core::SteadyClock().nowNs(), replies_.front().byte});
        }
        replies_.pop_front();
    }
    if (heldUntilNs_ && *heldUntilNs_ <= nowNs) {
        heldUntilNs_.reset();
    }
}

timespec PtyUnit::waitFor(std::int64_t nowNs) const {
    std::int64_t waitNs = std::int64_t{PollTimeoutMs} * 1'000'000;
    if (!replies_.empty()) {
        // An overdue reply gives a negative difference, raised to 0 so that the poll returns at
        // once. One due in 2 ms is waited for exactly; one due in 18 ms is looked at again after
        // 10 ms.
        waitNs = std::clamp<std::int64_t>(replies_.front().dueNs - nowNs, 0, waitNs);
    }
    return {static_cast<time_t>(waitNs / 1'000'000'000), static_cast<long>(waitNs % 1'000'000'000)};
}

std::int64_t PtyUnit::characterTimeNs() const {
    termios settings{};
    // Asked anew on each call, since the program can change the line's settings at any time.
    if (slave_ < 0 || ::tcgetattr(slave_, &settings) != 0) {
        return 0;
    }
    const unsigned baud = baudOf(::cfgetospeed(&settings));
    if (baud == 0) {
        return 0;
    }
    // Start bit, data bits, optional parity bit and stop bits: 4800 8N1 makes 1 + 8 + 0 + 1 = 10
    // bits, or 2,083,333 ns.
    const unsigned bits = 1 + dataBitsOf(settings.c_cflag) +
                          ((settings.c_cflag & PARENB) != 0 ? 1 : 0) +
                          ((settings.c_cflag & CSTOPB) != 0 ? 2 : 1);
    return std::int64_t{bits} * 1'000'000'000 / baud;
}

bool PtyUnit::readTerminal() {
    std::array<std::uint8_t, 256> buffer{};
    for (;;) {
        const ssize_t count = ::read(master_, buffer.data(), buffer.size());
        if (count > 0) {
            const std::int64_t now = core::SteadyClock().nowNs();
            // Done before the bytes are handled, so a change of settings is logged ahead of the
            // frames received under it.
            noteLineSettings();
            // A terminal hands a byte over the moment it is written; on a line it has arrived
            // only once its last bit is in, and the bytes of a burst come one after the other.
            for (ssize_t i = 0; i < count; ++i) {
                if (recordingTimings_) {
                    timings_.push_back({Timing::Kind::Took, now, buffer[std::size_t(i)]});
                }
                // Two bytes read together at time 0 arrive at 2.08 ms and 4.17 ms at 4800 8N1, so
                // the model can be given times ahead of the clock.
                arrivalNs_ = std::max(now, arrivalNs_) + characterTimeNs();
                unit_.receive(buffer[std::size_t(i)], arrivalNs_);
            }
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            // With the terminal drained, EAGAIN means nothing more for now and keeps run() going;
            // end of file or another error ends it.
            return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }
}

void PtyUnit::noteLineSettings() {
    std::string settings = currentLineSettings();
    if (settings != loggedLineSettings_) {
        // main() recognises these entries by their "line " prefix and leaves them out of its frame
        // count.
        pendingLog_.push_back("line " + settings);
        loggedLineSettings_ = std::move(settings);
    }
}

std::string PtyUnit::currentLineSettings() const {
    termios settings{};
    if (slave_ < 0 || ::tcgetattr(slave_, &settings) != 0) {
        return {};
    }
    // PARODD has a meaning only while PARENB is set, so PARENB is tested first.
    const char parity = (settings.c_cflag & PARENB) == 0   ? 'N'
                        : (settings.c_cflag & PARODD) != 0 ? 'O'
                                                           : 'E';
    return std::to_string(baudOf(::cfgetospeed(&settings))) + " " +
           std::to_string(dataBitsOf(settings.c_cflag)) + parity +
           ((settings.c_cflag & CSTOPB) != 0 ? "2" : "1");
}

void PtyUnit::stop() {
    // The flag is set before the wake-up, so run() sees it on waking. No lock is taken, because a
    // signal handler may call this while its own thread holds mutex_.
    stopping_ = true;
    wakeUp();
}

void PtyUnit::hangUp() {
    {
        std::lock_guard lock(mutex_);
        closeTerminal();
    }
    // Closing a descriptor need not end a poll already waiting on it, hence the wake-up; run()
    // then finds master_ at -1 and returns.
    wakeUp();
}

LaserUnit PtyUnit::snapshot() const {
    std::lock_guard lock(mutex_);
    LaserUnit copy = unit_;
    // The copy must not answer on this terminal nor log into it.
    copy.send = nullptr;
    copy.onFrame = nullptr;
    return copy;
}

void PtyUnit::update(const std::function<void(LaserUnit&)>& change) {
    std::lock_guard lock(mutex_);
    // The callback must not call methods that lock mutex_, which is not recursive.
    change(unit_);
}

std::string PtyUnit::lineSettings() const {
    std::lock_guard lock(mutex_);
    return currentLineSettings();
}

void PtyUnit::recordTimings(bool on) {
    std::lock_guard lock(mutex_);
    recordingTimings_ = on;
    // Switching off clears the list as well, so takeTimings() has to come before that.
    timings_.clear();
}

std::vector<PtyUnit::Timing> PtyUnit::takeTimings() {
    std::lock_guard lock(mutex_);
    return std::exchange(timings_, {});
}

void PtyUnit::setLatencyTimerNs(std::int64_t ns) {
    std::lock_guard lock(mutex_);
    // Replies already queued keep the due time they were given.
    latencyTimerNs_ = ns;
}

}  // namespace sim
