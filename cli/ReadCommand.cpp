/*
 * Reads the unit's table into memory and saves it only once the image is complete, so a read that
 * fails or is interrupted leaves the target unwritten. The unit is probed first; the callback then
 * looks for a lost device or a signal at each address it is given and moves the progress bar.
 */
#include "cli/AddressName.h"
#include "cli/Command.h"
#include "cli/ExitCodes.h"
#include "cli/Failure.h"
#include "cli/PatternFileInput.h"
#include "cli/Progress.h"
#include "patterns/EepromTransfer.h"
#include "patterns/TransferMessages.h"

namespace cli {

int ReadCommand(const CommandContext& context) {
    const std::string& path = context.arguments[0];
    Connection& connection = context.line();
    connection.requireUnit();

    Progress progress(context.progress, patterns::ImageSize);
    progress.start("Reading");
    // A unit that stops answering would cost the reply timeout at each address left.
    const patterns::ReadResult result = patterns::ReadEeprom(
        connection.wire(),
        [&](int address) {
            connection.betweenExchanges(AtAddress(address) + ": " + path + " not written");
            progress.update(address);
        },
        patterns::OnFailure::Stop);
    // Comes before the result is examined, so a device that went away is not reported as a missing
    // reply. Signals are not looked at here, so a finished read is still saved.
    connection.requireDevice("after the last address: " + path + " not written");
    context.note(patterns::AskedAgainText(patterns::AskedAgain(result.replies)));
    const std::optional<patterns::PatternImage> image = result.image();
    if (!image) {
        const std::size_t address = result.failed().front();
        throw Failure(ExitUnit, connection.name() + ": " +
                                    devlink::ReplyText(result.replies[address]) +
                                    " at EEPROM address " + std::to_string(address) + " (" +
                                    PatternOf(address) + "); " + path + " not written");
    }
    // On the failure paths above, Progress's destructor ends the bar instead.
    progress.finish();
    SaveWholePatternFile(path, *image);
    context.result(std::to_string(image->size()) + " bytes read from " + connection.name() +
                       " into " + (path == StandardStream ? "standard output" : path),
                   path == StandardStream);
    return 0;
}

}  // namespace cli
