/*
 * Turns the argument list into Options, or into one error message. The parse loop sorts each
 * argument into a plain word or an option and hands options to the long or short branch; both
 * store their values through valued and chooseLink. They share the index i_, which nextValue moves
 * on when a value stands in an argument of its own. The first failure ends the parse.
 */
#include "cli/Options.h"

#include <cctype>

namespace cli {

namespace {

// "-" stands for a standard stream, and no option is a digit: "-1" is a (bad) speed.
bool isOption(const std::string& arg) {
    // isdigit is undefined for a negative char, which a byte of a UTF-8 name can be, hence the
    // cast.
    return arg.size() > 1 && arg[0] == '-' && std::isdigit(static_cast<unsigned char>(arg[1])) == 0;
}

class Parser {
public:
    Parser(const std::vector<std::string>& args, std::string& error) : args_(args), error_(error) {}

    std::optional<Options> parse() {
        std::vector<std::string> words;
        bool optionsEnded = false;
        for (i_ = 0; i_ < args_.size(); ++i_) {
            const std::string& arg = args_[i_];
            if (optionsEnded || !isOption(arg)) {
                words.push_back(arg);
            } else if (arg == "--") {
                // After this "-x" is a plain word, so a file of that name can be given.
                optionsEnded = true;
            } else if (!(arg.starts_with("--") ? longOption(arg) : shortOptions(arg))) {
                return std::nullopt;
            }
        }
        // Looked at after the loop, so a bad option still fails next to --help, while a missing
        // command does not.
        if (options_.help || options_.version) {
            return options_;
        }
        if (words.empty()) {
            error_ = "no command given";
            return std::nullopt;
        }
        options_.command = words.front();
        options_.arguments.assign(words.begin() + 1, words.end());
        return options_;
    }

private:
    bool longOption(const std::string& arg) {
        // The first equals sign splits, so "--log=a=b" gives the value "a=b"; with none, substr(0,
        // npos) takes the whole argument.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        std::optional<std::string> value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        }
        if (name == "--device" || name == "--port" || name == "--log") {
            if (!value && !nextValue(name, value)) {
                return false;
            }
            return valued(name, *value);
        }
        // The options below take no value, so "--quiet=1" stops here.
        if (value) {
            error_ = name + " takes no value";
            return false;
        }
        if (name == "--help") {
            options_.help = true;
        } else if (name == "--version") {
            options_.version = true;
        } else if (name == "--quiet") {
            options_.quiet = true;
        } else if (name == "--verbose") {
            ++options_.verbosity;
        } else if (name == "--demo") {
            return chooseLink({LinkChoice::Kind::Demo, {}, {}});
        } else {
            error_ = "unknown option '" + arg + "'";
            return false;
        }
        return true;
    }

    // "-v", "-vv", "-qv", "-d PATH", "-dPATH".
    bool shortOptions(const std::string& arg) {
        for (std::size_t j = 1; j < arg.size(); ++j) {
            switch (arg[j]) {
                case 'h':
                    options_.help = true;
                    break;
                case 'q':
                    options_.quiet = true;
                    break;
                case 'v':
                    ++options_.verbosity;
                    break;
                case 'd': {
                    std::optional<std::string> value;
                    // The rest of the word is the path, so d ends a group: "-qdv" is quiet with
                    // device "v". Returning below keeps the path's letters from being read as
                    // options.
                    if (j + 1 < arg.size()) {
                        value = arg.substr(j + 1);
                    } else if (!nextValue("-d", value)) {
                        return false;
                    }
                    return valued("--device", *value);
                }
                default:
                    error_ = "unknown option '-" + std::string(1, arg[j]) + "'";
                    return false;
            }
        }
        return true;
    }

    bool nextValue(const std::string& name, std::optional<std::string>& value) {
        if (i_ + 1 >= args_.size()) {
            error_ = name + " needs a value";
            return false;
        }
        // Steps over the value so that the parse loop does not meet it again as a word; it is
        // taken whatever it looks like, even "-v".
        value = args_[++i_];
        return true;
    }

    bool valued(const std::string& name, const std::string& value) {
        if (name == "--log") {
            options_.lineLog = value;
            return true;
        }
        if (name == "--device") {
            return chooseLink({LinkChoice::Kind::Device, value, {}});
        }
        // Of the names passed in, --port is the one left here.
        if (value != "COM1" && value != "COM2") {
            error_ = "--port takes COM1 or COM2, not '" + value + "'";
            return false;
        }
        return chooseLink({LinkChoice::Kind::Port, {}, value});
    }

    bool chooseLink(LinkChoice choice) {
        // Also refuses the same choice twice, as in "--demo --demo".
        if (options_.link.kind != LinkChoice::Kind::None) {
            error_ = "give one of --device, --port and --demo";
            return false;
        }
        options_.link = std::move(choice);
        return true;
    }

    const std::vector<std::string>& args_;
    std::string& error_;
    std::size_t i_ = 0;
    Options options_;
};

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    // The parser keeps references to both arguments, so it lives no longer than this call.
    return Parser(args, error).parse();
}

}  // namespace cli
