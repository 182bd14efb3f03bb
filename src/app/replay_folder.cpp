/*
 * Owns one temporary folder for the object's lifetime; a failure leaves the path empty, and then
 * nothing is removed.
 */
#include "app/replay_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace morvale {

ReplayFolder::ReplayFolder() {
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) {
        return;
    }
    std::string pattern = (temporary / "morvale-replay-XXXXXX").string();
    // mkdtemp rewrites the X characters in place, so the pattern becomes the path.
    if (mkdtemp(pattern.data()) != nullptr) {
        _path = pattern;
    }
}

ReplayFolder::~ReplayFolder() {
    if (!_path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
}

}  // namespace morvale
