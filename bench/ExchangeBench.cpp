/*
 * Times the link's exchanges over whichever wire it is given, and single pauses of the operating
 * system, and adds the results to a Table. The exchanges go through the same calls for each
 * backend, so their rows can be compared.
 */
#include "bench/ExchangeBench.h"

#include "device/UnitProtocol.h"
#include "patterns/EepromTransfer.h"

namespace bench {

int timeExchanges(Table& table, const std::string& backend, const devlink::Wire& wire, int probes) {
    int failures = 0;
    table.time(
        "probe", backend, 20.0, SpreadRuns,
        [&] { failures += devlink::ProbeExchange(wire).answer() == device::ProbeAnswer ? 0 : 1; },
        probes);
    int speed = 0;
    table.time(
        "M1 speed frame", backend, 15.0, SpreadRuns,
        [&] { devlink::SendM1Speed(wire, speed++ % 100); }, probes);
    // A read that yields no image counts as a failure too.
    table.time("EEPROM read", backend, 128 * 20.0, SpreadRuns,
               [&] { failures += patterns::ReadEeprom(wire, nullptr).image() ? 0 : 1; });
    patterns::PatternImage image{};
    for (std::size_t a = 0; a < image.size(); ++a) {
        image[a] = std::uint8_t(0x55 ^ a);
    }
    // The nominal time is 3840 + 100 + 2560 = 6500 ms, the last part being the same as for the
    // read.
    table.time("EEPROM write+verify", backend, 128 * 30.0 + 100 + 128 * 20.0, SpreadRuns, [&] {
        failures += patterns::WriteEeprom(wire, image, nullptr, nullptr).verified() ? 0 : 1;
    });
    return failures;
}

void timePauses(Table& table, platform::Os& os) {
    for (unsigned ms : {5u, 10u}) {
        std::vector<double> overshootUs;
        for (int i = 0; i < 200; ++i) {
            const auto start = std::chrono::steady_clock::now();
            os.Sleep(ms);
            overshootUs.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count() -
                ms * 1000.0);
        }
        // Nominal 0 keeps these rows out of the ratios: a 5 ms pause that took 5.08 ms is entered
        // as 80 us.
        table.add({"pause " + std::to_string(ms) + " ms overshoot", "os", 200, 0,
                   median(overshootUs), "us"});
    }
}

}  // namespace bench
