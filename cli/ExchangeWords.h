#pragma once

#include <cstdint>
#include <vector>

#include "cli/LineBytes.h"
#include "platform/portio/ExchangeLog.h"

namespace cli {

// -v: each frame on the line in words, with its reply where it asks for one: "probe: O",
// "read 36 (pattern 36 M1): 0x2A", "speed M1 30".
class ExchangeWords final : public platform::PortEventSink {
public:
    explicit ExchangeWords(platform::ExchangeLog& out) : out_(out) {}
    void record(const platform::PortEvent& event) override;

private:
    platform::ExchangeLog& out_;
    LineBytes bytes_;
    std::vector<std::uint8_t> frame_;
};

}  // namespace cli
