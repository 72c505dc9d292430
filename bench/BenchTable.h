#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// One run can be lucky: each exchange is timed in this many runs, to show the spread.
inline constexpr int SpreadRuns = 5;

// One row of the table: a measured median beside what it should be.
struct Row {
    std::string operation;
    std::string backend;
    int runs = 0;
    double nominal = 0;  // in `unit`; 0 where there is no nominal figure
    double median = 0;
    std::string unit = "ms";
    // Over runs > 1: the fastest and the slowest run.
    double min = 0;
    double max = 0;
};

class Table {
public:
    void add(Row row) { rows_.push_back(std::move(row)); }
    // Times `run` `runs` times; the nominal time is the sum of its pauses. With `repeats`, each
    // run's figure is the median of that many calls, for exchanges too short to time once.
    void time(const std::string& operation, const std::string& backend, double nominalMs, int runs,
              const std::function<void()>& run, int repeats = 1);
    void print() const;
    // The largest ratio to nominal among the timed rows: of the slowest run where there were
    // several, so that one lucky run cannot hide a slow one.
    double worstRatio(const std::string& backend) const;

private:
    std::vector<Row> rows_;
};

double median(std::vector<double> values);

}  // namespace bench
