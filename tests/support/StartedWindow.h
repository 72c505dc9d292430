#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/FormBench.h"

// The window after its start-up, with the start-up's trace cleared: what a test sees from here
// on is what its own input sent.
class StartedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        bench.start();
        bench.trace.clear();
    }
    TForm1& form() { return *bench.form; }
    std::string trace() const { return bench.trace.str(); }

    FormBench bench;
};
