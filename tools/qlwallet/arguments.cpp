/*
 * Splits a command line in one pass into positional words and an ordered list of (name, value)
 * options, stopping at the first error. The lookups below all scan that list, so repeated options
 * and their order survive. Every word from argv[0] on is examined, so argv[0] is positional unless
 * it begins with "--".
 */
#include "arguments.h"

namespace qlwallet {

Arguments::Arguments(int argc, char** argv, const std::set<std::string>& valued,
                     const std::set<std::string>& flags) {
    bool onlyPositional = false;
    for (int i = 0; i < argc && error_.empty(); ++i) {
        const std::string word = argv[i];
        if (!onlyPositional && word == "--") {
            onlyPositional = true;
            continue;
        }
        // Words under three characters, such as "-" or a second "--", and words not starting with
        // "--" are positional, so "-x" never counts as an option.
        if (onlyPositional || word.size() < 3 || word.compare(0, 2, "--") != 0) {
            positional_.push_back(word);
            continue;
        }
        const std::string name = word.substr(2);
        if (flags.count(name)) {
            options_.emplace_back(name, "");
        } else if (!valued.count(name)) {
            error_ = "unknown option " + word;
        } else if (i + 1 < argc) {
            // The next word becomes the value whatever it looks like, so "--hint --json" gives
            // hint the value "--json".
            options_.emplace_back(name, argv[++i]);
        } else {
            error_ = "option --" + name + " needs a value";
        }
    }
}

bool Arguments::Has(const std::string& option) const {
    for (const auto& [name, value] : options_) {
        if (name == option) return true;
    }
    return false;
}

std::optional<std::string> Arguments::Value(const std::string& option) const {
    std::optional<std::string> found;
    for (const auto& [name, value] : options_) {
        if (name == option) found = value;
    }
    return found;
}

std::vector<std::string> Arguments::Values(const std::string& option) const {
    std::vector<std::string> values;
    for (const auto& [name, value] : options_) {
        if (name == option) values.push_back(value);
    }
    return values;
}

std::vector<std::pair<std::string, std::string>> Arguments::ValuesWithFollower(
    const std::string& option, const std::string& follower) const {
    std::vector<std::pair<std::string, std::string>> values;
    for (std::size_t i = 0; i < options_.size(); ++i) {
        if (options_[i].first != option) continue;
        // Only the very next option counts as the follower; positional words in between are stored
        // apart, so "--field A x --list L" pairs A with L.
        const bool followed = i + 1 < options_.size() && options_[i + 1].first == follower;
        values.emplace_back(options_[i].second, followed ? options_[i + 1].second : "");
    }
    return values;
}

}  // namespace qlwallet
