/*
 * Compiles a C# program with mcs at most once per process, then runs it under mono as a child
 * process for each question a test asks about a save. Check, Print and Write share one lazily
 * built static, so whichever of them or Ready comes first pays for the compile. A child's standard
 * output goes to a file in that static's folder, and Check and Print read it back once the child
 * has exited. Those file names are fixed, so two overlapping calls of the same method would
 * overwrite each other's output.
 */
#include "dot_net_fixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "program_fixture.h"

extern char** environ;

namespace morvale::testing_support {

namespace fs = std::filesystem;

namespace {

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path == nullptr ? "" : path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // Empty entries are skipped: "/usr/bin::/bin" tries two folders, not the current one.
        if (!folder.empty() && ::access((fs::path(folder) / program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// Runs a program found on the PATH with its standard output into a file; its exit status, or -1.
int Run(const std::vector<std::string>& args, const fs::path& output) {
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        // The pointers borrow from args, which must stay unchanged until the spawn.
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The spawn result is tested first, because after a failure child is no valid id, and waitpid
    // on 0 would wait for any child in the process group. A child ended by a signal also gives -1.
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The compiled fixture program, in a folder that lives as long as the test process.
struct Program {
    Program() {
        if (!DotNet::Installed()) {
            // Leaves folder empty and compiled false, so callers must test compiled before they
            // dereference folder.
            return;
        }
        folder.emplace("dotnet");
        exe = folder->Path() / "Morvale.exe";
        compiled = Run({"mcs", "-out:" + exe.string(), FixturePath("morvale_fixtures.cs").string()},
                       folder->Path() / "mcs.log") == 0;
    }
    std::optional<DataFolder> folder;
    fs::path exe;
    bool compiled = false;
};

Program& TheProgram() {
    static Program program;
    return program;
}

}  // namespace

bool DotNet::Installed() {
    static const bool installed = OnPath("mono") && OnPath("mcs");
    return installed;
}

bool DotNet::Ready() {
    return TheProgram().compiled;
}

std::vector<std::string> DotNet::Check(const std::vector<fs::path>& files) {
    // Files for which the program prints no line keep this text.
    std::vector<std::string> verdicts(files.size(), "the fixture program could not run");
    Program& program = TheProgram();
    if (!program.compiled || files.empty()) {
        return verdicts;
    }
    std::vector<std::string> args{"mono", program.exe.string(), "check"};
    for (const fs::path& file : files) {
        args.push_back(file.string());
    }
    const fs::path output = program.folder->Path() / "check.txt";
    if (Run(args, output) != 0) {
        return verdicts;
    }
    // One line per file, in order: "ok FILE" or "refused FILE: why".
    std::stringstream lines(ReadText(output));
    std::string line;
    for (size_t i = 0; i < files.size() && std::getline(lines, line); ++i) {
        const std::string ok = "ok " + files[i].string();
        // Only an exact match counts as read; a refusal is kept whole as the verdict.
        verdicts[i] = line == ok ? "" : line;
    }
    return verdicts;
}

std::optional<std::string> DotNet::Print(const fs::path& file) {
    Program& program = TheProgram();
    if (!program.compiled) {
        return std::nullopt;
    }
    const fs::path output = program.folder->Path() / "print.txt";
    if (Run({"mono", program.exe.string(), "print", file.string()}, output) != 0) {
        return std::nullopt;
    }
    return ReadText(output);
}

std::optional<std::string> DotNet::Member(const std::string& printed, const std::string& name) {
    std::stringstream lines(printed);
    std::string line;
    while (std::getline(lines, line)) {
        // The "=" keeps "wave" from matching "waves=3"; for "wave=12" the value starts at index 5.
        // The first match wins.
        if (line.starts_with(name + "=")) {
            return line.substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

bool DotNet::Write(const std::string& kind, const fs::path& file) {
    Program& program = TheProgram();
    // The && keeps folder from being dereferenced when nothing was compiled.
    return program.compiled && Run({"mono", program.exe.string(), "write-" + kind, file.string()},
                                   program.folder->Path() / "write.log") == 0;
}

}  // namespace morvale::testing_support
