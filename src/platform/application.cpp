/*
 * Answers questions about the running program and its surroundings: language, data folder, frame
 * rate, pause and quit. The settings live in the current engine's application state, so a current
 * engine is needed for nearly all of them; the language lookup can do without one. Language and
 * data folder fall back to environment variables when nothing was set. Quitting is a request
 * recorded in flags, while the pause and quit notifications are passed on to the engine.
 */
#include "platform/application.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/engine.h"

namespace morvale::platform {
namespace {

// Codes are stored in lower case and compared whole, so "fil" does not match "fi". Several codes
// may lead to one language.
struct LanguageCode {
    std::string_view code;
    SystemLanguage language;
};

// ISO 639 codes (and a few old ones that systems still report).
constexpr std::array kLanguages{
    LanguageCode{"af", SystemLanguage::Afrikaans},     LanguageCode{"ar", SystemLanguage::Arabic},
    LanguageCode{"eu", SystemLanguage::Basque},        LanguageCode{"be", SystemLanguage::Belarusian},
    LanguageCode{"bg", SystemLanguage::Bulgarian},     LanguageCode{"ca", SystemLanguage::Catalan},
    LanguageCode{"zh", SystemLanguage::Chinese},       LanguageCode{"cs", SystemLanguage::Czech},
    LanguageCode{"da", SystemLanguage::Danish},        LanguageCode{"nl", SystemLanguage::Dutch},
    LanguageCode{"en", SystemLanguage::English},       LanguageCode{"et", SystemLanguage::Estonian},
    LanguageCode{"fo", SystemLanguage::Faroese},       LanguageCode{"fi", SystemLanguage::Finnish},
    LanguageCode{"fr", SystemLanguage::French},        LanguageCode{"de", SystemLanguage::German},
    LanguageCode{"el", SystemLanguage::Greek},         LanguageCode{"he", SystemLanguage::Hebrew},
    LanguageCode{"iw", SystemLanguage::Hebrew},        LanguageCode{"hu", SystemLanguage::Hungarian},
    LanguageCode{"is", SystemLanguage::Icelandic},     LanguageCode{"id", SystemLanguage::Indonesian},
    LanguageCode{"in", SystemLanguage::Indonesian},    LanguageCode{"it", SystemLanguage::Italian},
    LanguageCode{"ja", SystemLanguage::Japanese},      LanguageCode{"ko", SystemLanguage::Korean},
    LanguageCode{"lv", SystemLanguage::Latvian},       LanguageCode{"lt", SystemLanguage::Lithuanian},
    LanguageCode{"no", SystemLanguage::Norwegian},     LanguageCode{"nb", SystemLanguage::Norwegian},
    LanguageCode{"nn", SystemLanguage::Norwegian},     LanguageCode{"pl", SystemLanguage::Polish},
    LanguageCode{"pt", SystemLanguage::Portuguese},    LanguageCode{"ro", SystemLanguage::Romanian},
    LanguageCode{"ru", SystemLanguage::Russian},       LanguageCode{"sh", SystemLanguage::SerboCroatian},
    LanguageCode{"sr", SystemLanguage::SerboCroatian}, LanguageCode{"hr", SystemLanguage::SerboCroatian},
    LanguageCode{"bs", SystemLanguage::SerboCroatian}, LanguageCode{"sk", SystemLanguage::Slovak},
    LanguageCode{"sl", SystemLanguage::Slovenian},     LanguageCode{"es", SystemLanguage::Spanish},
    LanguageCode{"sv", SystemLanguage::Swedish},       LanguageCode{"th", SystemLanguage::Thai},
    LanguageCode{"tr", SystemLanguage::Turkish},       LanguageCode{"uk", SystemLanguage::Ukrainian},
    LanguageCode{"vi", SystemLanguage::Vietnamese},
};

// The character goes through unsigned char because std::tolower is undefined for negative values
// other than EOF.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

SystemLanguage Chinese(std::string_view rest) {
    // rest is what follows "zh": a region ("_tw") or a script ("_hant", "-hans").
    std::string region = Lower(rest.substr(0, rest.find_first_of(".@")));
    // Also the case for "zh.UTF-8", where nothing stands between the language and the encoding.
    if (region.empty()) {
        return SystemLanguage::Chinese;
    }
    // Drops the separator: "_TW.UTF-8" was cut and lowered to "_tw", and becomes "tw".
    region.erase(0, 1);
    // The script is matched by its start because a region may follow it: "hant_hk" is Traditional,
    // and "hans-hk" is Simplified in spite of its region.
    if (region == "tw" || region == "hk" || region == "mo" || region.starts_with("hant")) {
        return SystemLanguage::ChineseTraditional;
    }
    if (region == "cn" || region == "sg" || region.starts_with("hans")) {
        return SystemLanguage::ChineseSimplified;
    }
    return SystemLanguage::Chinese;
}

// Makes a variable that is set but empty count as unset.
const char* NonEmpty(const char* value) {
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// Looked up again on each call, so the settings are those of whichever engine is current at that
// moment.
Application::State& Settings() {
    return Engine::Current().application();
}

}  // namespace

std::string_view Application::version() {
    return MORVALE_VERSION;
}

SystemLanguage Application::systemLanguage() {
    // A language set by SetSystemLanguage wins over the environment. HasCurrent is asked first so
    // that the language can be found before there is an engine.
    if (Engine::HasCurrent() && Settings().systemLanguage) {
        return *Settings().systemLanguage;
    }
    return LanguageFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"),
                                   std::getenv("LANGUAGE"));
}

void Application::SetSystemLanguage(SystemLanguage language) {
    Settings().systemLanguage = language;
}

SystemLanguage Application::LanguageFromEnvironment(const char* lcAll, const char* lcMessages,
                                                    const char* lang, const char* language) {
    // The order is that of POSIX: LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (NonEmpty(value) == nullptr) {
            continue;
        }
        std::string_view locale(value);
        // "C" and "POSIX" name no language; look further.
        if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) {
            continue;
        }
        // The first value that names a locale decides, even if its language is not in the table:
        // LC_ALL "ga_IE" with LANG "de_DE" gives Unknown, not German.
        return LanguageFromLocale(locale);
    }
    if (NonEmpty(language) != nullptr) {
        // A list in order of preference: "de:en".
        std::string_view list(language);
        // Only the first entry is used. Without a colon, find gives npos and substr takes the
        // whole value.
        return LanguageFromLocale(list.substr(0, list.find(':')));
    }
    return SystemLanguage::Unknown;
}

SystemLanguage Application::LanguageFromLocale(std::string_view locale) {
    // "pt_BR.UTF-8" ends its code at 2, giving "pt". A bare "pt" has no separator, and npos takes
    // it whole.
    size_t end = locale.find_first_of("_-.@");
    std::string code = Lower(locale.substr(0, end));
    if (code == "zh") {
        // Chinese needs the rest, separator included, to tell the two scripts apart; the table
        // knows languages alone.
        return Chinese(end == std::string_view::npos ? std::string_view() : locale.substr(end));
    }
    for (const LanguageCode& entry : kLanguages) {
        if (entry.code == code) {
            return entry.language;
        }
    }
    return SystemLanguage::Unknown;
}

int32_t Application::targetFrameRate() {
    return Settings().targetFrameRate;
}

void Application::SetTargetFrameRate(int32_t framesPerSecond) {
    // Zero and negative rates are all stored as -1, so readers meet a single value for them.
    Settings().targetFrameRate = framesPerSecond <= 0 ? -1 : framesPerSecond;
}

bool Application::screenNeverSleeps() {
    return Settings().screenNeverSleeps;
}

void Application::SetScreenNeverSleeps(bool neverSleeps) {
    Settings().screenNeverSleeps = neverSleeps;
}

const std::string& Application::persistentDataPath() {
    Application::State& state = Settings();
    // The path is worked out and its folder made on the first request, which leaves time to call
    // SetPersistentDataPath before anything touches the disk.
    if (!state.persistentDataPathReady) {
        if (state.persistentDataPath.empty()) {
            state.persistentDataPath =
                DefaultPersistentDataPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        }
        // A folder that cannot be made shows up as failing reads and writes, which the
        // save game handles.
        std::error_code error;
        // The overload with an error code reports a failure there instead of throwing.
        std::filesystem::create_directories(state.persistentDataPath, error);
        // Set even when the folder could not be made, so later calls do not try again until a new
        // path is set.
        state.persistentDataPathReady = true;
    }
    return state.persistentDataPath;
}

void Application::SetPersistentDataPath(std::string path) {
    Application::State& state = Settings();
    state.persistentDataPath = std::move(path);
    // Makes the next request create the new folder. An empty path brings back the default one.
    state.persistentDataPathReady = false;
}

std::string Application::DefaultPersistentDataPath(const char* xdgDataHome, const char* home) {
    namespace fs = std::filesystem;
    // A relative XDG_DATA_HOME is ignored, as the XDG base-directory rules say.
    if (NonEmpty(xdgDataHome) != nullptr && fs::path(xdgDataHome).is_absolute()) {
        return (fs::path(xdgDataHome) / "morvale").string();
    }
    std::string homeFolder = NonEmpty(home) != nullptr ? home : "";
    if (homeFolder.empty()) {
        // Without a usable HOME, the user's home folder comes from the password database. The
        // entry belongs to the C library and may be overwritten by a later call, so the folder is
        // copied at once.
        if (const passwd* entry = getpwuid(getuid());
            entry != nullptr && NonEmpty(entry->pw_dir) != nullptr) {
            homeFolder = entry->pw_dir;
        }
    }
    if (homeFolder.empty()) {
        // The last resort is the current folder, giving "./.local/share/morvale".
        homeFolder = ".";
    }
    return (fs::path(homeFolder) / ".local" / "share" / "morvale").string();
}

const std::string& Application::dataServerUrl() {
    return Settings().dataServerUrl;
}

void Application::SetDataServerUrl(std::string url) {
    Settings().dataServerUrl = std::move(url);
}

void Application::Quit() {
    // Nothing stops here: the flag waits for a caller of isQuitRequested. The exit status is left
    // alone, so a failure recorded earlier survives a plain Quit.
    Settings().quitRequested = true;
}

void Application::QuitWithFailure(int status) {
    State& state = Settings();
    state.quitRequested = true;
    // A later failure replaces the status of an earlier one.
    state.exitStatus = status;
}

int Application::exitStatus() {
    return Settings().exitStatus;
}

bool Application::isQuitRequested() {
    return Settings().quitRequested;
}

void Application::NotifyPause(bool paused) {
    Application::State& state = Settings();
    // Repeated reports of the same state are dropped, so the engine hears of changes alone.
    if (state.paused == paused) {
        return;
    }
    // Stored before the engine is told, so that code run by the notification sees the new value in
    // isPaused.
    state.paused = paused;
    Engine::Current().NotifyApplicationPause(paused);
}

bool Application::isPaused() {
    return Settings().paused;
}

void Application::NotifyQuit() {
    Application::State& state = Settings();
    if (state.quitNotified) {
        return;
    }
    // Set before the engine is told, so a call to NotifyQuit from within the notification returns
    // at once instead of starting a second round.
    state.quitNotified = true;
    Engine::Current().NotifyApplicationQuit();
}

}  // namespace morvale::platform
