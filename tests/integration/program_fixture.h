#pragma once

#include <string>
#include <vector>

namespace morvale::testing_support {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs build/morvale with the arguments (no shell) and extra environment entries.
ProgramRun RunProgram(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& extraEnvironment = {});

}  // namespace morvale::testing_support
