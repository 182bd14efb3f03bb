/*
 * Finds the window's shared library near the program, loads it and accepts it only if it was built
 * for this same game version. Load and error both read one result, which the first call to either
 * works out by trying the candidates in order and which then stands for the life of the process.
 */
#include "app/window_module.h"

#include <dlfcn.h>

#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

// The module's folder of an installation, relative to the program's (set by the build).
#ifndef MORVALE_WINDOW_MODULE_DIR
#define MORVALE_WINDOW_MODULE_DIR ""
#endif

namespace morvale {
namespace {

// Holds either an entry and an empty error, or a null entry and the reason.
struct Opened {
    const WindowModuleEntry* entry = nullptr;
    std::string error;
};

// The module at the path, or why it cannot be used.
Opened Open(const std::filesystem::path& path) {
    // Local: the module's own symbols stay its own; the game's it finds in the program.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW makes missing symbols fail here instead of at a later call. The module is not
    // closed after success, because the entry comes from it.
    if (handle == nullptr) {
        const char* why = dlerror();
        return {nullptr, why != nullptr ? why : "cannot open " + path.string()};
    }
    using EntryFunction = const WindowModuleEntry* (*)();
    auto entry = reinterpret_cast<EntryFunction>(dlsym(handle, WindowModule::kEntryName));
    const WindowModuleEntry* found = entry != nullptr ? entry() : nullptr;
    // The order matters: the interface number is compared before the version text is read, and a
    // null text is ruled out before strcmp.
    if (found == nullptr || found->interfaceVersion != WindowModule::kInterfaceVersion ||
        found->gameVersion == nullptr || std::strcmp(found->gameVersion, MORVALE_VERSION) != 0) {
        return {nullptr, path.string() + " belongs to another build of the game"};
    }
    return {found, {}};
}

const Opened& Module() {
    // A failure is kept as well, so a module installed while the program runs is found only after
    // a restart.
    static const Opened opened = [] {
        std::error_code error;
        // On Linux this link names the running program itself, whatever the working folder or the
        // command typed.
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) {
            return Opened{nullptr, "cannot find the program's own folder (" + error.message() + ")"};
        }
        std::optional<Opened> failed;
        std::string looked;
        for (const std::filesystem::path& candidate : WindowModule::Candidates(program)) {
            looked += (looked.empty() ? "" : ", ") + candidate.parent_path().string();
            if (!std::filesystem::exists(candidate, error)) {
                continue;
            }
            Opened module = Open(candidate);
            if (module.entry != nullptr) {
                return module;
            }
            // The first module that was present but unusable is the one reported, ahead of the
            // "not installed" message, even if later candidates are missing or fail too.
            if (!failed) {
                failed = std::move(module);
            }
        }
        if (failed) {
            return *failed;
        }
        return Opened{nullptr, std::string("the window module ") + WindowModule::kFileName +
                                   " is not installed (looked in " + looked + ")"};
    }();
    return opened;
}

}  // namespace

const WindowModuleEntry* WindowModule::Load() {
    return Module().entry;
}

const std::string& WindowModule::error() {
    return Module().error;
}

// For a program in /opt/g/bin and a build setting of ../lib/g, the module is sought in /opt/g/bin
// and then /opt/g/lib/g. An empty setting leaves only the first.
std::vector<std::filesystem::path> WindowModule::Candidates(const std::filesystem::path& program) {
    const std::filesystem::path folder = program.parent_path();
    std::vector<std::filesystem::path> candidates{folder / kFileName};
    if (const std::filesystem::path installed(MORVALE_WINDOW_MODULE_DIR); !installed.empty()) {
        candidates.push_back((folder / installed / kFileName).lexically_normal());
    }
    return candidates;
}

}  // namespace morvale
