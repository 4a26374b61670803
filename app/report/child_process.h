// Runs copies of a program side by side, without a shell, and gathers what each wrote.
#pragma once
#include <string>
#include <vector>

namespace app::report {

/// What one child process left behind.
struct ChildResult {
    int exitCode = -1;  // -1: it could not be started or did not exit normally
    std::string out;    // its standard output
    std::string err;    // its standard error, or why it could not start
};

/// The path of the running program.
std::string selfPath();

/// Runs PROGRAM once per argument list of ARGS, at most PARALLEL at a time; the results in the order of ARGS.
std::vector<ChildResult> runChildren(const std::string& program, const std::vector<std::vector<std::string>>& args,
                                     int parallel);

}  // namespace app::report
