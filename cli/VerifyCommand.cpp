/*
 * Compares the unit's table with a pattern file and fails with ExitUnit if they differ. The file
 * is loaded before context.line() opens the line, so an unusable file ends the command before a
 * device is claimed.
 */
#include "cli/Command.h"
#include "cli/ExitCodes.h"
#include "cli/Failure.h"
#include "cli/MismatchReport.h"
#include "cli/PatternFileInput.h"
#include "cli/Progress.h"
#include "patterns/EepromTransfer.h"
#include "patterns/TransferMessages.h"

namespace cli {

int VerifyCommand(const CommandContext& context) {
    const std::string& path = context.arguments[0];
    const patterns::PatternImage image = LoadWholePatternFile(path);
    Connection& connection = context.line();
    connection.requireUnit();

    Progress progress(context.progress, patterns::ImageSize);
    progress.start("Verifying");
    const patterns::WriteResult result =
        patterns::VerifyEeprom(connection.wire(), image, [&](int address) {
            connection.betweenExchanges(AtAddress(address) + ": " + path + " only partly compared");
            progress.update(address);
        });
    // Comes before the result is judged, so that bytes missing because the device went away are
    // not listed as mismatches.
    connection.requireDevice("after the last address: " + path + " not compared in full");
    // The bar is completed even when bytes differ; the differences are then reported together in
    // one Failure.
    progress.finish();
    context.note(patterns::AskedAgainText(patterns::AskedAgain(result.readBack)));
    if (!result.verified()) {
        throw Failure(ExitUnit, connection.name() + ": " + MismatchReport(result, image));
    }
    context.result(std::to_string(image.size()) + " bytes on " + connection.name() + " match " +
                   (path == StandardStream ? "standard input" : path));
    return 0;
}

}  // namespace cli
