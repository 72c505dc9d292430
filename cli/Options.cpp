#include "cli/Options.h"

namespace cli {

namespace {

bool chooseLink(Options& options, LinkChoice choice, std::string& error) {
    if (options.link.kind != LinkChoice::Kind::None) {
        error = "give one of --device, --port and --demo";
        return false;
    }
    options.link = std::move(choice);
    return true;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    std::size_t i = 0;
    for (; i < args.size() && args[i].starts_with("-"); ++i) {
        const std::string& option = args[i];
        const bool hasValue = i + 1 < args.size();
        if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--version") {
            options.version = true;
        } else if (option == "-q" || option == "--quiet") {
            options.quiet = true;
        } else if (option == "--demo") {
            if (!chooseLink(options, {LinkChoice::Kind::Demo, {}, {}}, error)) {
                return std::nullopt;
            }
        } else if (option == "--device" && hasValue) {
            if (!chooseLink(options, {LinkChoice::Kind::Device, args[++i], {}}, error)) {
                return std::nullopt;
            }
        } else if (option == "--port" && hasValue) {
            const std::string& com = args[++i];
            if (com != "COM1" && com != "COM2") {
                error = "--port takes COM1 or COM2, not '" + com + "'";
                return std::nullopt;
            }
            if (!chooseLink(options, {LinkChoice::Kind::Port, {}, com}, error)) {
                return std::nullopt;
            }
        } else {
            error = hasValue || (option != "--device" && option != "--port")
                        ? "unknown option '" + option + "'"
                        : option + " needs a value";
            return std::nullopt;
        }
    }
    if (options.help || options.version) {
        return options;
    }
    if (i == args.size()) {
        error = "no command given";
        return std::nullopt;
    }
    options.command = args[i];
    options.arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    return options;
}

}  // namespace cli
