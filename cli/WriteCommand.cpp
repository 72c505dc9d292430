#include "cli/Command.h"
#include "cli/ExitCodes.h"
#include "cli/Failure.h"
#include "cli/MismatchReport.h"
#include "cli/PatternFileInput.h"
#include "cli/Progress.h"
#include "patterns/EepromTransfer.h"

namespace cli {

int WriteCommand(const CommandContext& context) {
    const patterns::PatternImage image = LoadWholePatternFile(context.arguments[0]);
    Connection& connection = context.line();
    connection.requireUnit();

    Progress progress(context.progress, patterns::ImageSize);
    progress.start("Writing");
    const patterns::WriteResult result = patterns::WriteEeprom(
        connection.wire(), image, [&](int address) { progress.update(address); },
        [&] {
            progress.finish();
            progress.start("Verifying");
        });
    progress.finish();
    if (!result.verified()) {
        throw Failure(ExitUnit, connection.name() + ": " + MismatchReport(result, image));
    }
    context.result(std::to_string(image.size()) + " bytes written to " + connection.name() +
                   " and verified");
    return 0;
}

}  // namespace cli
