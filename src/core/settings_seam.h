#pragma once

#include <optional>
#include <string>

namespace morvale {

// What sound and translations ask of the player's settings, which the save game keeps. The
// data manager installs itself from its waking to its destruction; without one the sound
// switches stay as they are and a language change is not stored.
class SettingsSeam {
  public:
    virtual ~SettingsSeam() = default;

    virtual bool AllowSound() const = 0;
    virtual bool AllowMusic() const = 0;
    // The language the player chose; none until they choose one.
    virtual std::optional<std::string>& CurrentLanguage() = 0;

    static void Install(SettingsSeam* settings);
    // Only the installed one uninstalls.
    static void Uninstall(SettingsSeam* settings);
    static SettingsSeam* Current();
};

}  // namespace morvale
