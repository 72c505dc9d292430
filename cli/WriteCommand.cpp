/*
 * Loads a pattern file, writes it to the unit's EEPROM and reports success only when the read-back
 * matches. WriteEeprom drives the work through two callbacks that share the verifying flag: one
 * takes each address it reports, the other switches the progress display from writing to
 * verifying. Failure to verify leaves by exception, so returning 0 means a verified image.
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

int WriteCommand(const CommandContext& context) {
    const std::string& path = context.arguments[0];
    const patterns::PatternImage image = LoadWholePatternFile(path);
    Connection& connection = context.line();
    connection.requireUnit();

    Progress progress(context.progress, patterns::ImageSize);
    progress.start("Writing");
    bool verifying = false;
    const patterns::WriteResult result = patterns::WriteEeprom(
        connection.wire(), image,
        [&](int address) {
            // The state text depends on the phase: while writing, the EEPROM holds a mix of old
            // and new bytes; once verifying starts, it holds the whole file, still unconfirmed.
            connection.betweenExchanges(
                AtAddress(address) +
                (verifying ? ": the unit's EEPROM holds " + path + ", but not verified"
                           : ": the unit's EEPROM now holds part of " + path));
            progress.update(address);
        },
        [&] {
            verifying = true;
            progress.finish();
            progress.start("Verifying");
        });
    connection.requireDevice("after the last address: " + path + " not verified");
    progress.finish();
    context.note(patterns::AskedAgainText(patterns::AskedAgain(result.readBack)));
    if (!result.verified()) {
        throw Failure(ExitUnit, connection.name() + ": " + MismatchReport(result, image));
    }
    context.result(std::to_string(image.size()) + " bytes written to " + connection.name() +
                   " and verified");
    return 0;
}

}  // namespace cli
