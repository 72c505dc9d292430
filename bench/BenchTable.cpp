/*
 * Collects timings as rows, prints them as an aligned text table and finds a backend's worst
 * overrun. Table::time measures a callable on the steady clock and appends one row; figures
 * measured elsewhere come in through add, and print and worstRatio only read the rows.
 */
#include "bench/BenchTable.h"

#include <algorithm>

namespace bench {

// Sorts its own copy. With an even count it takes the upper of the two middle values, so 1, 2, 3,
// 4 gives 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void Table::time(const std::string& operation, const std::string& backend, double nominalMs,
                 int runs, const std::function<void()>& run, int repeats) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        std::vector<double> calls;
        for (int j = 0; j < repeats; ++j) {
            const auto start = std::chrono::steady_clock::now();
            run();
            calls.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        ms.push_back(median(calls));
    }
    // The extremes are those of the per-run medians, not of single calls. Both iterators are
    // dereferenced, so `runs` must be at least 1.
    const auto [fastest, slowest] = std::minmax_element(ms.begin(), ms.end());
    add({operation, backend, runs, nominalMs, median(ms), "ms", *fastest, *slowest});
}

void Table::print() const {
    std::printf("%-34s %-10s %5s %12s %12s %8s %8s %8s\n", "operation", "backend", "runs",
                "nominal", "median", "ratio", "min", "max");
    for (const Row& row : rows_) {
        char nominal[32] = "-";
        char ratio[32] = "-";
        char fastest[32] = "-";
        char slowest[32] = "-";
        if (row.nominal > 0) {
            std::snprintf(nominal, sizeof nominal, "%.1f %s", row.nominal, row.unit.c_str());
            std::snprintf(ratio, sizeof ratio, "%.4f", row.median / row.nominal);
            if (row.runs > 1 && row.max > 0) {
                std::snprintf(fastest, sizeof fastest, "%.4f", row.min / row.nominal);
                std::snprintf(slowest, sizeof slowest, "%.4f", row.max / row.nominal);
            }
        }
        char median[32];
        std::snprintf(median, sizeof median, "%.3f %s", row.median, row.unit.c_str());
        std::printf("%-34s %-10s %5d %12s %12s %8s %8s %8s\n", row.operation.c_str(),
                    row.backend.c_str(), row.runs, nominal, median, ratio, fastest, slowest);
    }
}

double Table::worstRatio(const std::string& backend) const {
    double worst = 0;
    for (const Row& row : rows_) {
        // Rows in other units or without a nominal figure do not count; if none is left, the
        // result is 0.
        if (row.backend == backend && row.nominal > 0 && row.unit == "ms") {
            // Rows added without a spread have max 0, so there the median decides.
            worst = std::max(worst, std::max(row.median, row.max) / row.nominal);
        }
    }
    return worst;
}

}  // namespace bench
