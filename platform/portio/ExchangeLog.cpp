#include "platform/portio/ExchangeLog.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/portio/ExchangeLogFile.h"

// What every system's log has in common; opening and writing the file are each system's own.
namespace platform {

namespace {

std::string timestamp(std::int64_t ns) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(ns / 1'000'000'000),
                  static_cast<long long>(ns % 1'000'000'000 / 1000));
    return text;
}

}  // namespace

ExchangeLog::ExchangeLog(const std::string& path, MonotonicNs now)
    : ExchangeLog(OpenExchangeLogFile(path), true, BatchDelay, std::move(now)) {
    line(ExchangeLogHeader());
}

ExchangeLog::ExchangeLog(int fd, bool owned, std::chrono::milliseconds batchDelay, MonotonicNs now)
    : fd_(fd), owned_(owned), batchDelay_(batchDelay), now_(std::move(now)), writer_([this] {
          writeOut();
      }) {}

std::unique_ptr<ExchangeLog> ExchangeLog::onStandardError(MonotonicNs now) {
    return std::unique_ptr<ExchangeLog>(new ExchangeLog(
        StandardErrorDescriptor, false, std::chrono::milliseconds(0), std::move(now)));
}

ExchangeLog::~ExchangeLog() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_one();
    writer_.join();
    if (owned_) {
        CloseExchangeLogFile(fd_);
    }
}

void ExchangeLog::record(const PortEvent& event) {
    timed(toString(event));
}

void ExchangeLog::timed(const std::string& text) {
    line(timestamp(now_()) + ' ' + text);
}

void ExchangeLog::line(const std::string& text) {
    bool first = false;
    {
        const std::lock_guard lock(mutex_);
        first = pending_.empty();
        pending_ += text;
        pending_ += '\n';
    }
    // One wake-up per batch: on Windows each one is a call into the system, in the middle of a
    // frame.
    if (first || batchDelay_.count() == 0) {
        wake_.notify_one();
    }
}

// The lock is held only to take the lines over, never while the file is written.
void ExchangeLog::writeOut() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return closing_ || !pending_.empty(); });
        if (pending_.empty()) {
            return;
        }
        // The rest of the batch comes meanwhile.
        if (batchDelay_.count() > 0) {
            wake_.wait_for(lock, batchDelay_, [this] { return closing_; });
        }
        std::string text;
        text.swap(pending_);
        lock.unlock();
        WriteExchangeLogFile(fd_, text);
        lock.lock();
    }
}

std::unique_ptr<ExchangeLog> ExchangeLogFromEnvironment(ExchangeLog::MonotonicNs now) {
    const char* path = std::getenv("ZENTROVA_TRACE");
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    return std::make_unique<ExchangeLog>(path, std::move(now));
}

std::unique_ptr<PortBackend> LogExchanges(std::unique_ptr<PortBackend> backend, PortEventSink& log,
                                          std::function<void(unsigned ms)>& onSleep) {
    onSleep = [&log](unsigned ms) { log.pause(ms); };
    return std::make_unique<TracingPortBackend>(std::move(backend), log);
}

}  // namespace platform
