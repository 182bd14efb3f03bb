#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/save_data.h"

namespace morvale::nrbf_testing {

// The save game that the mono fixture program writes as "basic": every member off its default.
SaveData BasicSaveData();

// Limits of every kind: infinities, -0, the last date, long texts, lists long enough for every
// kind of null run, enum values outside their names.
SaveData ExtremeSaveData();

template <typename T, typename... Args>
std::shared_ptr<T> Make(Args... args) {
    return std::make_shared<T>(T{args...});
}

// The members one per line, exactly as the fixture program's "print" shows them.
std::string PrintSaveData(const SaveData& data);

std::filesystem::path FixturePath(const std::string& name);
std::vector<uint8_t> ReadFixture(const std::string& name);

// A fresh folder under the build folder, removed by the destructor.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

  private:
    std::filesystem::path _path;
};

}  // namespace morvale::nrbf_testing
