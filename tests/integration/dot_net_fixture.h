#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace morvale::testing_support {

// The real .NET BinaryFormatter, through the fixture program tests/data/fixtures/morvale_fixtures.cs
// run by Debian's mono. The program is compiled once per test process, on first use.
class DotNet {
  public:
    // Whether mono and mcs are installed; tests that need the formatter skip without them.
    static bool Installed();
    // Whether the fixture program compiled (false when mono is not installed).
    static bool Ready();

    // What .NET reads from each file as the game's save game: empty for a file it reads, else why
    // it refused it. Every entry says it could not run when the fixture program could not.
    static std::vector<std::string> Check(const std::vector<std::filesystem::path>& files);
    // The members of the save as .NET reads them, one "name=value" line each; none when .NET
    // refuses the file.
    static std::optional<std::string> Print(const std::filesystem::path& file);
    // One line of Print's output: the value after "name=", or none.
    static std::optional<std::string> Member(const std::string& printed, const std::string& name);
    // Has the fixture program write a save of that kind ("battlefield", ...); false if it could not.
    static bool Write(const std::string& kind, const std::filesystem::path& file);
};

}  // namespace morvale::testing_support
