#pragma once

#include <string>

namespace morvale {

// A replay's data folder: made fresh under the system's temporary folder (TMPDIR), removed with
// everything in it when the object goes. The path is empty when none could be made.
class ReplayFolder {
  public:
    ReplayFolder();
    ~ReplayFolder();
    ReplayFolder(const ReplayFolder&) = delete;
    ReplayFolder& operator=(const ReplayFolder&) = delete;

    const std::string& path() const { return _path; }

  private:
    std::string _path;
};

}  // namespace morvale
