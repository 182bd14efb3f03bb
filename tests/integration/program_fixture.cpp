/*
 * Starts the built program as a child process whose stdout and stderr go to files in a folder of
 * its own, and hands back its exit status and both texts. The constructor starts the child, Wait
 * reaps it and reads the files, and the destructor kills a child not yet reaped before it removes
 * the folder. Output must therefore be fetched through Wait while the object lives. The remaining
 * functions run one or several command lines this way, and make test folders or look into them.
 */
#include "program_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>

extern char** environ;

namespace morvale::testing_support {

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A name no other folder of this test process has.
fs::path FreshFolder(const std::string& name, DataFolder::Place place = DataFolder::Place::Temporary) {
    static std::atomic<int> counter{0};
    fs::path base = ::testing::TempDir();
    std::error_code error;
    if (place == DataFolder::Place::Memory && fs::is_directory("/dev/shm", error) &&
        ::access("/dev/shm", W_OK) == 0) {
        base = "/dev/shm";
    }
    // The process id keeps test processes running side by side apart, the counter the folders
    // within one. The third folder made by process 4321, if named "program", is
    // morvale-program-4321-2.
    fs::path folder =
        base / ("morvale-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // An earlier process may have had the same id and left its folder behind; its files must not
    // leak into this run.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

}  // namespace

ProgramProcess::ProgramProcess(const std::vector<std::string>& arguments,
                               const std::vector<std::string>& extraEnvironment, bool quitSignalAtStart)
    : _folder(FreshFolder("program")) {
    const fs::path outPath = _folder / "out.txt";
    const fs::path errPath = _folder / "err.txt";

    std::string program = std::string(MORVALE_BINARY_DIR) + "/morvale";
    std::vector<char*> argv{program.data()};
    std::vector<std::string> args = arguments;
    // argv keeps bare pointers into these copies, so args must not change or go away before the
    // program is started.
    for (std::string& argument : args) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment = extraEnvironment;
    // The extra entries stand before the inherited ones. Where a name occurs twice, a lookup that
    // stops at the first match finds the extra one.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    std::vector<char*> envp;
    // Pointers are taken only once the vector has stopped growing, since growth moves the strings
    // and would leave them dangling.
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    if (quitSignalAtStart) {
        // The child blocks the signal and sends it to itself before it becomes the program, so the
        // signal is already pending when the program starts, however late this process runs
        // again. Only calls that are safe between fork and exec.
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGTERM);
        const pid_t pid = fork();
        if (pid == 0) {
            // Blocking has to come before the kill, or the signal's default action would end the
            // child here. The mask and the pending signal both survive execve.
            sigprocmask(SIG_BLOCK, &blocked, nullptr);
            kill(getpid(), SIGTERM);
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0 && err >= 0 && dup2(out, STDOUT_FILENO) >= 0 && dup2(err, STDERR_FILENO) >= 0) {
                execve(program.c_str(), argv.data(), envp.data());
            }
            // _exit skips the exit handlers and stdio buffers copied from the test process. A
            // failed exec shows up as status 127 from Wait, while Started() is still true.
            _exit(127);
        }
        if (pid > 0) {
            _pid = pid;
        }
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    // On failure _pid stays 0: Started() is false, and Wait gives status -1 with empty texts.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        _pid = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ProgramProcess::~ProgramProcess() {
    if (_pid > 0) {
        kill(_pid, SIGKILL);
        Wait();
    }
    std::error_code error;
    fs::remove_all(_folder, error);
}

void ProgramProcess::Signal(int signal) const {
    if (_pid > 0) {
        kill(_pid, signal);
    }
}

ProgramRun ProgramProcess::Wait() {
    ProgramRun run;
    if (_pid > 0) {
        int waitStatus = 0;
        if (waitpid(_pid, &waitStatus, 0) == _pid) {
            // An exit with 2 gives 2; an end by SIGKILL, signal 9, gives 137.
            run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
        }
        // Once reaped, the id may belong to another process, so neither Signal nor the destructor
        // may use it again.
        _pid = 0;
    }
    run.out = ReadFile(_folder / "out.txt");
    run.err = ReadFile(_folder / "err.txt");
    return run;
}

ProgramRun RunProgram(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& extraEnvironment, bool quitSignalAtStart) {
    // The temporary lives until the result is built, so the files are read before its destructor
    // removes them.
    return ProgramProcess(arguments, extraEnvironment, quitSignalAtStart).Wait();
}

std::vector<ProgramRun> RunPrograms(const std::vector<std::vector<std::string>>& commandLines,
                                    size_t atOnce) {
    std::vector<ProgramRun> runs(commandLines.size());
    std::deque<std::pair<size_t, std::unique_ptr<ProgramProcess>>> running;
    // Fills the free places first, then waits for the oldest run. With three command lines and
    // atOnce 2 it starts 0 and 1, waits for 0, starts 2, then waits for 1 and 2. The stored index
    // puts each result in its place, and an atOnce of 0 counts as 1.
    for (size_t next = 0; next < commandLines.size() || !running.empty();) {
        if (next < commandLines.size() && running.size() < std::max<size_t>(atOnce, 1)) {
            running.emplace_back(next, std::make_unique<ProgramProcess>(commandLines[next]));
            ++next;
            continue;
        }
        runs[running.front().first] = running.front().second->Wait();
        running.pop_front();
    }
    return runs;
}

DataFolder::DataFolder(const std::string& name, Place place) : _path(FreshFolder(name, place)) {}

DataFolder::~DataFolder() {
    std::error_code error;
    fs::remove_all(_path, error);
}

std::vector<fs::path> Temporaries(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    // A folder that is missing or can't be read ends the loop through the error code instead of
    // throwing.
    for (fs::directory_iterator entries(folder, error); !error && entries != fs::directory_iterator();
         entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (name.starts_with(".morvale.dat.tmp-") || name.starts_with(".data.json.tmp-")) {
            found.push_back(entries->path());
        }
    }
    return found;
}

fs::path FixturePath(const std::string& name) {
    return fs::path(MORVALE_SOURCE_DIR) / "tests" / "data" / "fixtures" / name;
}

}  // namespace morvale::testing_support
