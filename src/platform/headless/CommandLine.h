#pragma once
// A command-line parser driven by a table of flags. Each app declares its flags (name, value
// name, help line, validator); --help and --version are built in. Both "--flag value" and
// "--flag=value" are accepted; a repeated flag keeps its last value. Parsing returns an outcome
// instead of exiting, so tests can check it: an unknown flag or a bad value gives one line
// naming it, then the usage, and exit status 2.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

struct FlagSpec {
    using Validator = std::function<std::optional<std::string>(std::string_view value)>;

    std::string name;       // with its dashes: "--seed"
    std::string valueName;  // shown in the usage ("N", "DIR"); empty for a switch without a value
    std::string help;       // one line
    Validator validate;     // returns why a value is bad, or none; unset accepts any value

    // Common validators.
    static Validator Integer(long long min, long long max);
    static Validator Unsigned64();
    static Validator NonEmpty();
    // One of the names `known` returns at parse time (so scenes registered late still count).
    static Validator OneOf(std::function<std::vector<std::string>()> known);
    // Letters, digits, "-" and "_", 1 to 16 characters ("EN", "CH-s", "ru_RU").
    static Validator Code();
    // One of `codes`, compared without regard to case ("ru" is "RU").
    static Validator CodeOf(std::vector<std::string> codes);
};

struct ParseOutcome {
    bool proceed = false;  // true: run the app with the parsed flags
    int exitCode = 0;      // the status to exit with when not proceeding
    std::string out;       // for stdout (help, version)
    std::string err;       // for stderr (the error line and the usage)
};

class CommandLine {
public:
    CommandLine(std::string program, std::string summary, std::string version);

    // Declares a flag; one of the same name declared before is replaced.
    CommandLine& Add(FlagSpec flag);
    // A paragraph printed after the flag list (defaults, where files live, exit statuses).
    CommandLine& SetNotes(std::string notes);
    // Two flags that cannot be given together; `why` ends the error line.
    CommandLine& Exclusive(std::string first, std::string second, std::string why);

    // `args` excludes the program name.
    ParseOutcome Parse(const std::vector<std::string>& args);
    ParseOutcome Parse(int argc, const char* const* argv);

    bool Has(std::string_view name) const;
    std::optional<std::string> Value(std::string_view name) const;

    std::string Usage() const;
    const std::vector<FlagSpec>& flags() const { return flags_; }

private:
    const FlagSpec* Find(std::string_view name) const;
    ParseOutcome Fail(const std::string& line) const;

    std::string program_;
    std::string summary_;
    std::string version_;
    std::string notes_;
    std::vector<FlagSpec> flags_;
    struct ExclusivePair {
        std::string first, second, why;
    };
    std::vector<ExclusivePair> exclusive_;
    std::vector<std::pair<std::string, std::string>> values_;  // parsed: name, value ("" for switches)
};

}  // namespace vd
