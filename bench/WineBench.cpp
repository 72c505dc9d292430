/*
 * Runs the Windows command line under Wine SpreadRuns times against a unit model that a thread of
 * this process serves. Each run writes an exchange log, and the figures come from the times in
 * that log, so Wine's own start-up stays out of them. Pauses are pooled by nominal length over the
 * runs, while each successful read gives one duration; the medians become table rows once the unit
 * has stopped.
 */
#include "bench/WineBench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "sim/PtyUnit.h"
#include "tests/support/ExchangeLogLines.h"

namespace bench {

namespace {

constexpr double EepromReadNominalMs = 128 * 20.0;

// The result is the raw wait status, not the exit code: on Linux a command that exits with 1 gives
// 256. Callers only compare it with 0 or print it.
int run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// For the shell; the text must hold no single quote itself, as that would end the quoting.
std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace

int timeUnderWine(Table& table, const std::string& backend) {
    const std::string cli = ZENTROVA_WINDOWS_CLI;
    if (cli.empty() || !std::filesystem::exists(cli)) {
        std::printf("under Wine: skipped (%s)\n",
                    cli.empty() ? ZENTROVA_WINE_SKIP : "zentrova-cli.exe is not built");
        return 0;
    }
    const std::string wine = std::string("WINEPREFIX=") + quoted(ZENTROVA_WINE_PREFIX) +
                             " WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' ";
    if (run("bash " + quoted(ZENTROVA_WINE_SETUP) + " " + quoted(ZENTROVA_WINE_PREFIX) + " " +
            quoted(ZENTROVA_WINE_COM2)) != 0 ||
        run(wine + quoted(ZENTROVA_WINESERVER) + " -p10") != 0) {
        std::printf("under Wine: the prefix could not be made\n");
        return 1;
    }

    sim::PtyUnit unit({}, ZENTROVA_WINE_COM2);
    std::thread serving([&] { unit.run(); });
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zentrova-wine";
    std::filesystem::create_directories(folder);
    const std::string log = (folder / "exchanges.log").string();
    const std::string backup = (folder / "backup.bin").string();
    std::map<int, std::vector<double>> overshootUs;
    std::vector<double> readMs;
    int failures = 0;
    for (int attempt = 0; attempt < SpreadRuns; ++attempt) {
        // A run that fails before logging must not be measured by the previous run's entries.
        std::filesystem::remove(log);
        const int status =
            run("ZENTROVA_TRACE=" + quoted("Z:" + log) + " " + wine + quoted(ZENTROVA_WINE) + " " +
                quoted(cli) + " --port COM2 -q read " + quoted("Z:" + backup));
        const std::vector<LoggedEvent> entries = ReadExchangeLog(log);
        for (std::size_t i = 1; i < entries.size(); ++i) {
            // An entry p20 stamped 20.3 ms after the one before it adds 300 us under key 20.
            // Failed runs contribute their pauses too.
            if (entries[i].event.starts_with("p")) {
                const int ms = std::atoi(entries[i].event.c_str() + 1);
                overshootUs[ms].push_back((entries[i].seconds - entries[i - 1].seconds) * 1e6 -
                                          ms * 1000.0);
            }
        }
        const auto firstRead =
            std::find_if(entries.begin(), entries.end(),
                         [](const LoggedEvent& e) { return e.event == "w2F8:52"; });
        if (status != 0 || firstRead == entries.end()) {
            std::printf("under Wine: the EEPROM read failed (status %d)\n", status);
            ++failures;
            continue;
        }
        // A first read was found, so entries cannot be empty here.
        readMs.push_back((entries.back().seconds - firstRead->seconds) * 1000.0);
    }
    // The serving thread must leave run() before join() can return.
    unit.stop();
    serving.join();

    for (const auto& [ms, values] : overshootUs) {
        table.add({"pause " + std::to_string(ms) + " ms overshoot", backend,
                   static_cast<int>(values.size()), 0, median(values), "us"});
    }
    if (!readMs.empty()) {
        const auto [fastest, slowest] = std::minmax_element(readMs.begin(), readMs.end());
        table.add({"EEPROM read", backend, static_cast<int>(readMs.size()), EepromReadNominalMs,
                   median(readMs), "ms", *fastest, *slowest});
    }
    return failures;
}

}  // namespace bench
