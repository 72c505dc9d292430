#pragma once

#include <string>

#include "bench/BenchTable.h"

namespace bench {

// The Windows command line under Wine reading the EEPROM of the unit model on a pseudo-terminal
// through COM2, in several runs: how far its pauses overshoot and the read's ratio, from its
// exchange log, in rows for `backend`. Returns the failed reads, 0 where there is no Windows
// build to run.
int timeUnderWine(Table& table, const std::string& backend);

}  // namespace bench
