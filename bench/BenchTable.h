#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// One row of the table: a measured median beside what it should be.
struct Row {
    std::string operation;
    std::string backend;
    int runs = 0;
    double nominal = 0;  // in `unit`; 0 where there is no nominal figure
    double median = 0;
    std::string unit = "ms";
};

class Table {
public:
    void add(Row row) { rows_.push_back(std::move(row)); }
    // Times `run` `runs` times; the nominal time is the sum of its pauses.
    void time(const std::string& operation, const std::string& backend, double nominalMs, int runs,
              const std::function<void()>& run);
    void print() const;
    // The largest ratio of median to nominal among the timed rows.
    double worstRatio() const;

private:
    std::vector<Row> rows_;
};

double median(std::vector<double> values);

}  // namespace bench
