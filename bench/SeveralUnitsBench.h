#pragma once

#include <string>

#include "bench/BenchTable.h"

namespace bench {

// Four zentrova-cli processes at once, each writing and verifying the unit model on a
// pseudo-terminal of its own, as a production bench programs several units: each kind of
// exchange's time beside its pauses, from each process's exchange log, in rows for `backend` with
// the four processes as its runs. Returns the processes that failed or left no whole log.
int timeSeveralUnits(Table& table, const std::string& backend);

}  // namespace bench
