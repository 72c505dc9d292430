#pragma once

#include <string>

#include "bench/BenchTable.h"

namespace bench {

// zentrova.exe under Wine, on an Xvfb display of its own, against the unit model on a
// pseudo-terminal at COM2, in several runs: start-up to the answered probe, resident memory then
// (the program's and its prefix's Wine processes'), the EEPROM read started from its button, and
// how far the playback ticks stray from their period, in rows for `backend`; then the start-up
// and memory of a bare window in the same prefix, Wine's own share. Returns the failed runs, 0
// where there is no Windows build to run.
int timeWindowUnderWine(Table& table, const std::string& backend);

}  // namespace bench
