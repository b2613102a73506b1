#pragma once
// Runs a list of worker processes, at most `jobs` at a time, and hands back each one's output
// as it ends. A worker is started straight from its argument vector (posix_spawn: no shell,
// nothing in the arguments is interpreted); its standard output and error are collected
// through pipes. Results come back through the callback in the order the workers end.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vd {

class Workers {
public:
    struct Result {
        std::size_t index = 0;  // position of the worker in the list
        int exitStatus = -1;    // the worker's exit status; -1 when it could not start or was killed
        std::string out;        // its standard output
        std::string err;        // its standard error, or why it could not start
    };
    using Done = std::function<void(Result)>;

    // `program` is the executable's path; each entry of `argvs` its arguments (without the
    // program name). Blocks until every worker has ended.
    static void Run(const std::string& program, const std::vector<std::vector<std::string>>& argvs, std::size_t jobs,
                    const Done& done);

    // The path of the running executable (for starting copies of it), or `fallback`.
    static std::string SelfPath(const std::string& fallback);
};

}  // namespace vd
