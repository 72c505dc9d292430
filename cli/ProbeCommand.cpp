/*
 * Reports the unit as answering once requireUnit has returned.
 */
#include "cli/Command.h"

namespace cli {

int ProbeCommand(const CommandContext& context) {
    context.line().requireUnit();
    context.result("the unit answers on " + context.line().name());
    return 0;
}

}  // namespace cli
