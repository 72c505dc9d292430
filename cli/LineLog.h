#pragma once

#include "cli/LineBytes.h"
#include "platform/portio/ExchangeLog.h"

namespace cli {

// --log: the bytes on the line in both directions, one line each with its time, in the
// exchange log's clock: "4711.020135 > 45" sent, "4711.038410 < 4F" received.
class LineLog final : public platform::PortEventSink {
public:
    explicit LineLog(platform::ExchangeLog& file) : file_(file) {}
    void record(const platform::PortEvent& event) override;

private:
    platform::ExchangeLog& file_;
    LineBytes bytes_;
};

}  // namespace cli
