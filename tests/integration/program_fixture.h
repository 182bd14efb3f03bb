#pragma once

#include <string>
#include <vector>

namespace morvale::testing_support {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs build/morvale with the arguments (no shell) and extra environment entries. With
// quitSignalAtStart the program gets SIGTERM the moment it exists: it is started with the signal
// blocked and the signal is sent at once, so it waits, pending, for the program to take it.
ProgramRun RunProgram(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& extraEnvironment = {}, bool quitSignalAtStart = false);

}  // namespace morvale::testing_support
