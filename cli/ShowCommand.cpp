#include <cstdio>

#include "cli/Command.h"
#include "cli/PatternFileInput.h"
#include "patterns/CellText.h"

namespace cli {

// The grid's rows: the pattern number, its M1 and its M2 speed, each as the grid's cell text,
// separated by tabs.
int ShowCommand(const CommandContext& context) {
    const patterns::PatternImage image = LoadWholePatternFile(context.arguments[0]);
    for (std::size_t row = 0; row < patterns::PatternCount; ++row) {
        std::printf("%s\t%s\t%s\n", patterns::CellText(static_cast<int>(row)).c_str(),
                    patterns::CellText(image[row]).c_str(),
                    patterns::CellText(image[patterns::PatternCount + row]).c_str());
    }
    return 0;
}

}  // namespace cli
