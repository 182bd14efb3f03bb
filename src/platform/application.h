#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system_language.h"

namespace morvale::platform {

// Facts about the running application, and its pause and quit notifications. The settings
// live in the current engine; the program sets them from its command line.
class Application {
  public:
    struct State {
        std::string persistentDataPath;
        bool persistentDataPathReady = false;
        std::string dataServerUrl;
        int32_t targetFrameRate = -1;
        bool screenNeverSleeps = false;
        bool quitRequested = false;
        int exitStatus = 0;
        bool quitNotified = false;
        bool paused = false;
        // The language a replay's recorded run found, in place of the environment's.
        std::optional<SystemLanguage> systemLanguage;
    };

    // The build's version (MORVALE_VERSION).
    static std::string_view version();

    // From LC_ALL, LC_MESSAGES, LANG, then LANGUAGE: the first that names a language (unless the
    // program has set one for the run).
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage language);
    // The same from given values (each may be null).
    static SystemLanguage LanguageFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang,
                                                  const char* language);
    // "de_DE.UTF-8", "zh_TW", "pt-BR", "sr@latin" ... → the language; Unknown when it names none.
    static SystemLanguage LanguageFromLocale(std::string_view locale);

    // -1 asks for the platform's default.
    static int32_t targetFrameRate();
    static void SetTargetFrameRate(int32_t framesPerSecond);
    // The game asks that the screen never dims or sleeps while it runs.
    static bool screenNeverSleeps();
    static void SetScreenNeverSleeps(bool neverSleeps);

    // The folder for the save game and caches: the one given with --data-dir, else
    // $XDG_DATA_HOME/morvale, else ~/.local/share/morvale. Created when first asked for.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The default folder from these values (each may be null).
    static std::string DefaultPersistentDataPath(const char* xdgDataHome, const char* home);

    // The data server base URL from --server; "" when none was given (then no request is sent).
    static const std::string& dataServerUrl();
    static void SetDataServerUrl(std::string url);

    // Asks for the normal quit: the program ends the frame loop, every enabled component gets
    // OnApplicationQuit, and the program exits with status 0.
    static void Quit();
    // The same quit, for a run that cannot go on: the program exits with this status instead
    // (the caller has said why on stderr).
    static void QuitWithFailure(int status);
    static bool isQuitRequested();
    static int exitStatus();

    // From the program: the application goes to the background (true) or comes back (false).
    // Delivered as OnApplicationPause to every enabled component, once per change.
    static void NotifyPause(bool paused);
    static bool isPaused();
    // From the program, once, as the run ends: OnApplicationQuit to every enabled component.
    static void NotifyQuit();
};

}  // namespace morvale::platform
