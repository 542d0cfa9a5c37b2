// Command-line arguments of qlwallet: positional words and "--name [value]" options.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qlwallet {

class Arguments {
  public:
    // `valued` names the options that take a value ("--hint TEXT"), `flags` those that take
    // none ("--json"); any other "--x" is an error. Options that may repeat ("--field") keep all
    // their values in order. A "--" makes every later word positional.
    Arguments(int argc, char** argv, const std::set<std::string>& valued,
              const std::set<std::string>& flags);

    const std::vector<std::string>& Positional() const { return positional_; }
    bool Has(const std::string& option) const;
    std::optional<std::string> Value(const std::string& option) const;  // the last one
    std::vector<std::string> Values(const std::string& option) const;   // all, in order
    // "--field A --list X --field B": each value of `option` with the value of `follower` that
    // came right after it (empty when none).
    std::vector<std::pair<std::string, std::string>> ValuesWithFollower(
        const std::string& option, const std::string& follower) const;
    const std::string& Error() const { return error_; }  // empty when the words parsed

  private:
    std::vector<std::string> positional_;
    std::vector<std::pair<std::string, std::string>> options_;  // in order; flags have ""
    std::string error_;
};

}  // namespace qlwallet
