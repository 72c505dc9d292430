#pragma once

#include "bench/BenchTable.h"

namespace bench {

// The Windows command line under Wine reading the EEPROM of the unit model on a pseudo-terminal
// through COM2: how far its pauses overshoot and the read's ratio, from its exchange log.
// Returns 1 when the read failed, 0 otherwise or when there is no Windows build to run.
int timeUnderWine(Table& table);

}  // namespace bench
