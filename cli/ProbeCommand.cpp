#include "cli/Command.h"

namespace cli {

int ProbeCommand(const CommandContext& context) {
    context.connection->requireUnit();
    context.result("the unit answers on " + context.connection->name());
    return 0;
}

}  // namespace cli
