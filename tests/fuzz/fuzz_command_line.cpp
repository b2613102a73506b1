// Fuzz target: the simulator's and the desktop app's shared flags on any argument list (the
// input split at zero bytes), and the options read from a successful parse.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "platform/headless/AppOptions.h"
#include "platform/headless/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vd;
    fuzz::QuietLog();
    std::vector<std::string> args;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (!current.empty()) args.push_back(current);
    CommandLine cl("vorndaggers-sim", "fuzzing", "0");
    AppOptions::AddCommonFlags(cl, "TestScene", "600");
    AppOptions::AddDesktopFlags(cl);
    cl.Add({"--mode", "MODE", "match mode", FlagSpec::OneOf([] { return std::vector<std::string>{"deathmatch", "league"}; })});
    cl.Add({"--league", "L", "league", FlagSpec::Integer(0, 2)});
    const ParseOutcome outcome = cl.Parse(args);
    if (outcome.proceed) AppOptions::From(cl, "TestScene");
    return 0;
}
