#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace morvale::testing_support {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// build/morvale running with the arguments (no shell) and extra environment entries, its output
// going to files of its own, so several may run at once. With quitSignalAtStart the program gets
// SIGTERM the moment it exists: the signal is blocked and sent before the program starts, so it
// waits, pending, for the program to take it. A program still running when the
// object goes is killed.
class ProgramProcess {
  public:
    explicit ProgramProcess(const std::vector<std::string>& arguments,
                            const std::vector<std::string>& extraEnvironment = {},
                            bool quitSignalAtStart = false);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool Started() const { return _pid > 0; }
    void Signal(int signal) const;
    // Waits for the end; the status is the exit status, or 128 + the signal that ended it.
    ProgramRun Wait();

  private:
    std::filesystem::path _folder;
    pid_t _pid = 0;
};

ProgramRun RunProgram(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& extraEnvironment = {}, bool quitSignalAtStart = false);

// Runs every command line, at most atOnce at a time; the runs in the order of the command lines.
std::vector<ProgramRun> RunPrograms(const std::vector<std::vector<std::string>>& commandLines, size_t atOnce);

// A fresh folder of its own under the system's temporary folder, removed with everything in it
// when the object goes. Tests that run the program hundreds of times may ask for a folder in
// memory (/dev/shm where there is one): each run syncs the files it writes, which costs a disk
// some milliseconds.
class DataFolder {
  public:
    enum class Place { Temporary, Memory };
    explicit DataFolder(const std::string& name, Place place = Place::Temporary);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    std::string String() const { return _path.string(); }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

  private:
    std::filesystem::path _path;
};

// The temporaries that interrupted writes leave beside the save and the game data (".morvale.dat.tmp-…",
// ".data.json.tmp-…") in a folder.
std::vector<std::filesystem::path> Temporaries(const std::filesystem::path& folder);

// The committed test fixture of that name (tests/data/fixtures).
std::filesystem::path FixturePath(const std::string& name);

}  // namespace morvale::testing_support
