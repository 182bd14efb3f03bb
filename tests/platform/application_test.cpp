/*
 * Checks the application-wide facts and notices: language, data folder, pause and quit, version
 * and frame rate. Language and default folder are worked out from values passed as arguments, so
 * those tests don't depend on the environment they run in. The tests that touch application state
 * create an Engine first, and pause and quit reach components through it.
 */
#include "platform/application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/game_object.h"

namespace morvale::platform {
namespace {

TEST(Application, SystemLanguageComesFromTheLocaleVariablesInOrder) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
        SystemLanguage expected;
    };
    // LC_ALL wins over LC_MESSAGES, and that over LANG: fr_FR, de_DE and en_US give French. C and
    // POSIX name no language, so with C in LC_ALL the list sv:en decides by its first entry. The
    // region matters for Chinese: TW and HK are traditional, CN is simplified, and zh alone is
    // neither. Codeset and modifier are ignored, and pt-BR shows that a hyphen will do for the
    // underscore.
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", nullptr, SystemLanguage::German},
        {"fr_FR", "de_DE", "en_US", nullptr, SystemLanguage::French},
        {"", "pl_PL.UTF-8", "en_US", nullptr, SystemLanguage::Polish},
        {"C", nullptr, "C.UTF-8", "sv:en", SystemLanguage::Swedish},
        {nullptr, nullptr, nullptr, nullptr, SystemLanguage::Unknown},
        {nullptr, nullptr, "POSIX", nullptr, SystemLanguage::Unknown},
        {nullptr, nullptr, "zh_TW.UTF-8", nullptr, SystemLanguage::ChineseTraditional},
        {nullptr, nullptr, "zh_HK", nullptr, SystemLanguage::ChineseTraditional},
        {nullptr, nullptr, "zh_CN.GB2312", nullptr, SystemLanguage::ChineseSimplified},
        {nullptr, nullptr, "zh", nullptr, SystemLanguage::Chinese},
        {nullptr, nullptr, "pt-BR", nullptr, SystemLanguage::Portuguese},
        {nullptr, nullptr, "nb_NO.UTF-8", nullptr, SystemLanguage::Norwegian},
        {nullptr, nullptr, "sr_RS@latin", nullptr, SystemLanguage::SerboCroatian},
        {nullptr, nullptr, "uk_UA", nullptr, SystemLanguage::Ukrainian},
        {nullptr, nullptr, "xx_YY", nullptr, SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Application::LanguageFromEnvironment(c.lcAll, c.lcMessages, c.lang, c.language), c.expected)
            << (c.lang != nullptr ? c.lang : "-");
    }
}

TEST(Application, TheDataFolderDefaultsToTheUsersDataHome) {
    // An absolute data home is used as it is, with the program's folder added; otherwise the path
    // is built from the home folder.
    EXPECT_EQ(Application::DefaultPersistentDataPath("/x/data", "/home/p"), "/x/data/morvale");
    EXPECT_EQ(Application::DefaultPersistentDataPath(nullptr, "/home/p"), "/home/p/.local/share/morvale");
    EXPECT_EQ(Application::DefaultPersistentDataPath("", "/home/p"), "/home/p/.local/share/morvale");
    EXPECT_EQ(Application::DefaultPersistentDataPath("relative", "/home/p"), "/home/p/.local/share/morvale")
        << "a relative XDG_DATA_HOME is ignored";
}

TEST(Application, TheGivenDataFolderIsCreatedWhenFirstAskedFor) {
    Engine engine;
    std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "morvale-app-test" / "nested";
    // Removes the parent too, so that both levels have to be created.
    std::filesystem::remove_all(folder.parent_path());
    Application::SetPersistentDataPath(folder.string());
    // Setting the path just stores it; the folder appears when the path is asked for.
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(Application::persistentDataPath(), folder.string());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    std::filesystem::remove_all(folder.parent_path());
}

class Listener : public Component {
  public:
    // Has to be set before the first notice arrives, as the handlers use it unchecked.
    std::vector<std::string>* log = nullptr;
    void OnApplicationPause(bool paused) override {
        log->push_back(name() + (paused ? " paused" : " resumed"));
    }
    void OnApplicationQuit() override { log->push_back(name() + " quit"); }
};

TEST(Application, PauseAndQuitReachEveryEnabledComponentOnce) {
    Engine engine;
    std::vector<std::string> log;
    for (const char* name : {"a", "hidden", "b"}) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<Listener>()->log = &log;
        // The hidden object has a listener too, but being inactive it must log nothing.
        object->SetActive(std::string(name) != "hidden");
    }
    engine.StepFrames(1);
    Application::NotifyPause(true);
    // A notice that changes nothing isn't passed on: two pauses in a row log one line for each
    // listener.
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    Application::Quit();
    EXPECT_TRUE(Application::isQuitRequested());
    // Quit and two notices follow one another, yet each listener logs a single quit. The listeners
    // are told in the order their objects were created.
    Application::NotifyQuit();
    Application::NotifyQuit();
    EXPECT_EQ(log, (std::vector<std::string>{"a paused", "b paused", "a resumed", "b resumed", "a quit",
                                             "b quit"}));
}

TEST(Application, VersionAndFrameRateFacts) {
    Engine engine;
    EXPECT_EQ(Application::version(), MORVALE_VERSION);
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // Zero reads back as -1, the same as when no rate was ever set.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);
}

}  // namespace
}  // namespace morvale::platform
