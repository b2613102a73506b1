/*
 * Turns an argument list into stored name and value pairs by looking each argument up in a table
 * of declared flags, and builds the usage text from the same table. An app declares its flags,
 * notes and exclusive pairs first, then parses, then acts on the outcome and reads values back by
 * name. Validators are closures that return the reason a value is bad, which the parser puts into
 * its error line. A new parse drops the values of the last one, while the declared flags stay.
 */
#include "platform/headless/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/headless/ExitCode.h"

namespace vd {
namespace {

constexpr const char* kHelp = "--help";
constexpr const char* kVersion = "--version";
constexpr size_t kMaxCodeLength = 16;
constexpr size_t kHelpColumn = 26;  // where the help texts start in the usage

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

}  // namespace

// The number must use up the whole text: "12x" stops at the x and is rejected, as are leading
// spaces and a plus sign. A value too large for long long fails in from_chars, so it gets the
// first message and not the one with the range.
FlagSpec::Validator FlagSpec::Integer(long long min, long long max) {
    return [min, max](std::string_view v) -> std::optional<std::string> {
        long long n = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        if (v.empty() || ec != std::errc() || end != v.data() + v.size()) return "expected a whole number";
        if (n < min || n > max) return "expected a number from " + std::to_string(min) + " to " + std::to_string(max);
        return std::nullopt;
    };
}

// A minus sign is refused because from_chars does not accept one for unsigned types, so "-1" fails
// instead of wrapping round to a huge number.
FlagSpec::Validator FlagSpec::Unsigned64() {
    return [](std::string_view v) -> std::optional<std::string> {
        unsigned long long n = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        if (v.empty() || ec != std::errc() || end != v.data() + v.size()) {
            return "expected a whole number from 0 to 18446744073709551615";
        }
        return std::nullopt;
    };
}

FlagSpec::Validator FlagSpec::NonEmpty() {
    return [](std::string_view v) -> std::optional<std::string> {
        if (v.empty()) return "expected a value";
        return std::nullopt;
    };
}

// The list is fetched anew for each check and compared with regard to case. Whatever `known`
// refers to must live for as long as the flag can be parsed.
FlagSpec::Validator FlagSpec::OneOf(std::function<std::vector<std::string>()> known) {
    return [known = std::move(known)](std::string_view v) -> std::optional<std::string> {
        const auto names = known();
        if (std::find(names.begin(), names.end(), v) != names.end()) return std::nullopt;
        return "expected one of: " + Join(names);
    };
}

FlagSpec::Validator FlagSpec::Code() {
    return [](std::string_view v) -> std::optional<std::string> {
        // The cast is needed because isalnum is undefined for negative char values, which bytes
        // outside ASCII can be.
        const bool ok = !v.empty() && v.size() <= kMaxCodeLength && std::all_of(v.begin(), v.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
        });
        if (!ok) return "expected a language code such as EN, RU or CH-s";
        return std::nullopt;
    };
}

FlagSpec::Validator FlagSpec::CodeOf(std::vector<std::string> codes) {
    return [codes = std::move(codes)](std::string_view v) -> std::optional<std::string> {
        // The sizes are compared first because std::equal reads as many characters from `v` as
        // `code` has. The match ignores case but changes nothing: Parse stores the value as typed,
        // so "ru" stays "ru".
        const auto same = [v](const std::string& code) {
            return code.size() == v.size() && std::equal(code.begin(), code.end(), v.begin(), [](char a, char b) {
                       return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                   });
        };
        if (std::any_of(codes.begin(), codes.end(), same)) return std::nullopt;
        return "expected one of: " + Join(codes);
    };
}

CommandLine::CommandLine(std::string program, std::string summary, std::string version)
    : program_(std::move(program)), summary_(std::move(summary)), version_(std::move(version)) {}

// A replaced flag keeps its place in the usage. Adding one can reallocate the vector, so a pointer
// from Find must not be kept across this call.
CommandLine& CommandLine::Add(FlagSpec flag) {
    auto it = std::find_if(flags_.begin(), flags_.end(), [&](const FlagSpec& f) { return f.name == flag.name; });
    if (it != flags_.end()) {
        *it = std::move(flag);
    } else {
        flags_.push_back(std::move(flag));
    }
    return *this;
}

CommandLine& CommandLine::SetNotes(std::string notes) {
    notes_ = std::move(notes);
    return *this;
}

// The names are written with their dashes, as Has compares them. They are not checked against the
// declared flags.
CommandLine& CommandLine::Exclusive(std::string first, std::string second, std::string why) {
    exclusive_.push_back({std::move(first), std::move(second), std::move(why)});
    return *this;
}

const FlagSpec* CommandLine::Find(std::string_view name) const {
    for (const auto& f : flags_) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

ParseOutcome CommandLine::Fail(const std::string& line) const {
    ParseOutcome o;
    o.exitCode = ExitCode::kUsage;
    o.err = program_ + ": " + line + "\n\n" + Usage();
    return o;
}

ParseOutcome CommandLine::Parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

ParseOutcome CommandLine::Parse(const std::vector<std::string>& args) {
    values_.clear();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Arguments are handled from left to right, so help wins over mistakes after it, but a
        // mistake before it is reported first.
        if (arg == kHelp) return ParseOutcome{false, ExitCode::kOk, Usage(), ""};
        if (arg == kVersion) return ParseOutcome{false, ExitCode::kOk, program_ + " " + version_ + "\n", ""};

        std::string name = arg;
        std::optional<std::string> inlineValue;
        // The split is at the first "=", so "--data-dir=a=b" gives the value "a=b". "--lang="
        // gives an empty value, which is still a value and goes to the validator.
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        const FlagSpec* flag = Find(name);
        if (!flag) {
            if (arg.rfind("-", 0) == 0) return Fail("unknown flag " + name);
            return Fail("unexpected argument \"" + arg + "\"");
        }
        std::string value;
        if (flag->valueName.empty()) {
            if (inlineValue) return Fail(name + " takes no value");
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, so a negative number can be a
            // value. Moving `i` keeps it from being read as a flag.
            value = args[++i];
        } else {
            return Fail(name + " needs a value (" + flag->valueName + ")");
        }
        if (!flag->valueName.empty() && flag->validate) {
            if (auto why = flag->validate(value)) return Fail("bad value \"" + value + "\" for " + name + ": " + *why);
        }
        // One entry is kept for each name, because Value returns the first match and the last
        // value given has to win.
        auto it = std::find_if(values_.begin(), values_.end(), [&](const auto& v) { return v.first == name; });
        if (it != values_.end()) {
            it->second = value;
        } else {
            values_.emplace_back(name, value);
        }
    }
    // Checked after the loop, so the order in which the two flags were given does not matter.
    for (const auto& pair : exclusive_) {
        if (Has(pair.first) && Has(pair.second)) {
            return Fail(pair.first + " and " + pair.second + " cannot be used together: " + pair.why);
        }
    }
    return ParseOutcome{true, ExitCode::kOk, "", ""};
}

bool CommandLine::Has(std::string_view name) const {
    return std::any_of(values_.begin(), values_.end(), [&](const auto& v) { return v.first == name; });
}

// None means the flag was not given. Defaults are left to the caller, and a switch yields an empty
// string.
std::optional<std::string> CommandLine::Value(std::string_view name) const {
    for (const auto& v : values_) {
        if (v.first == name) return v.second;
    }
    return std::nullopt;
}

std::string CommandLine::Usage() const {
    std::string out = "Usage: " + program_ + " [flags]\n" + summary_ + "\n\nFlags:\n";
    auto row = [&out](std::string left, const std::string& help) {
        left = "  " + left;
        // At least two spaces separate the columns. "--seed N" is 10 characters with its indent
        // and gets 16 spaces of padding; from 25 characters on, the help moves to a line of its
        // own.
        if (left.size() + 1 >= kHelpColumn) {
            out += left + "\n" + std::string(kHelpColumn, ' ') + help + "\n";
        } else {
            out += left + std::string(kHelpColumn - left.size(), ' ') + help + "\n";
        }
    };
    row(kHelp, "print this help and exit");
    row(kVersion, "print the version and exit");
    for (const auto& f : flags_) row(f.valueName.empty() ? f.name : f.name + " " + f.valueName, f.help);
    if (!notes_.empty()) out += "\n" + notes_ + (notes_.back() == '\n' ? "" : "\n");
    return out;
}

}  // namespace vd
