/*
 * Checks that labels follow the chosen language. ChangeLanguage stores the choice in the save game
 * and raises an event; each active Translator then looks up its key and writes the text and font
 * into the label beside it. The fixture installs small tables for three languages and resets the
 * static state afterwards, since translations and event listeners outlive a single test. The last
 * test covers which entry of a language list is shown as selected.
 */
#include "core/translator.h"

#include <gtest/gtest.h>

#include <string>

#include "core/event_broker.h"
#include "core/game_translations.h"
#include "core/translator_manager.h"
#include "data/data_manager.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/text_target.h"
#include "platform/ui/label.h"

namespace morvale {
namespace {

// A label as the translator sees it.
class TestLabel : public platform::Component, public platform::TextTarget {
  public:
    // Font and material are public so that tests can set a label's own face and read back what the
    // translator made of it.
    std::string font = "Regular";
    std::string material = "Regular";

    const std::string& text() const override { return _text; }
    void SetText(std::string text) override { _text = std::move(text); }
    std::string fontName() const override { return font; }
    std::string materialName() const override { return material; }
    void SetFont(const std::string& newFont, const std::string& newMaterial) override {
        font = newFont;
        material = newMaterial;
    }

  private:
    std::string _text;
};

class TranslatorTest : public ::testing::Test {
  protected:
    TranslatorTest() {
        EventBroker::ResetForTesting();
        GameTranslations::SetTranslations({
            {"en", {{"Settings", "Settings"}, {"Music", "Music"}}},
            {"de", {{"Settings", "Einstellungen"}, {"Music", "Musik"}}},
            {"cn", {{"Settings", "设置"}, {"Music", "音乐"}}},
        });
        GameTranslations::SetLanguage("en");
        data = platform::GameObject::Create("DataManager")->AddComponent<DataManager>();
        // Only its save game and its language listener are wanted: it loads nothing.
        data->SetEnabled(false);
        // Save game and GameTranslations both start in English, so a test's first change begins
        // from one agreed language.
        data->data.currentLanguage = "en";
        platform::GameObject::Create("TranslatorManager")->AddComponent<TranslatorManager>();
    }
    ~TranslatorTest() override {
        GameTranslations::SetTranslations({});
        GameTranslations::SetLanguage("");
        EventBroker::ResetForTesting();
    }

    // A label with a translator; the label comes first, as on a prefab.
    TestLabel* Labelled(const std::string& key, const std::string& text = "",
                        const std::string& face = "Regular") {
        platform::GameObject* object = platform::GameObject::Create("Label");
        // Kept inactive while it is put together: on an active object the translator would wake
        // inside AddComponent, before its key is set. SetActive(true) then wakes it with key, text
        // and face in place.
        object->SetActive(false);
        auto* label = object->AddComponent<TestLabel>();
        label->SetText(text);
        label->font = face;
        label->material = face;
        object->AddComponent<Translator>()->textString = key;
        object->SetActive(true);
        return label;
    }

    platform::Engine engine;
    DataManager* data = nullptr;
};

TEST_F(TranslatorTest, SwitchingTheLanguageChangesEveryLabelOnScreen) {
    TestLabel* settings = Labelled("Settings");
    TestLabel* music = Labelled("Music");
    TestLabel* count = Labelled("", "12");
    EXPECT_EQ(settings->text(), "Settings");

    TranslatorManager::ChangeLanguage("de");
    EXPECT_EQ(data->data.currentLanguage, "de");
    EXPECT_EQ(settings->text(), "Einstellungen");
    EXPECT_EQ(music->text(), "Musik");
    // A label whose text comes from code keeps it.
    EXPECT_EQ(count->text(), "12");
}

TEST_F(TranslatorTest, ChineseTextsGetTheCjkFontAndOtherLanguagesTheLabelsOwnBack) {
    TestLabel* regular = Labelled("Settings");
    TestLabel* bold = Labelled("Music", "", "Bold");
    TestLabel* count = Labelled("", "12");

    TranslatorManager::ChangeLanguage("cn");
    EXPECT_EQ(regular->text(), "设置");
    // The label without a translation of its own changes its font too; only its text is left
    // alone.
    for (TestLabel* label : {regular, bold, count}) {
        EXPECT_EQ(label->font, "Cjk");
        EXPECT_EQ(label->material, "Cjk");
    }
    EXPECT_EQ(count->text(), "12");

    TranslatorManager::ChangeLanguage("de");
    EXPECT_EQ(regular->font, "Regular");
    // Each label returns to the face it had before the switch, not to a common default, which the
    // bold one proves.
    EXPECT_EQ(bold->font, "Bold");
    EXPECT_EQ(bold->material, "Bold");
    EXPECT_EQ(bold->text(), "Musik");
}

TEST_F(TranslatorTest, AnInterfaceLabelIsFilledAndGetsTheCjkFaceInChinese) {
    platform::GameObject* object = platform::GameObject::Create("Label");
    object->SetActive(false);
    auto* label = object->AddComponent<platform::ui::Label>();
    label->bold = true;
    object->AddComponent<Translator>()->textString = "Settings";
    object->SetActive(true);
    EXPECT_EQ(label->text(), "Settings");

    TranslatorManager::ChangeLanguage("cn");
    EXPECT_EQ(label->text(), "设置");
    EXPECT_EQ(label->face(), platform::ui::FontFace::Cjk);

    // Back in a Latin language the label follows the language again, bold as it was.
    TranslatorManager::ChangeLanguage("de");
    EXPECT_EQ(label->text(), "Einstellungen");
    // With no font set, face() is worked out from the bold flag again; a font left behind would
    // hold the label to one face.
    EXPECT_FALSE(label->font.has_value());
    EXPECT_EQ(label->face(), platform::ui::FontFace::Bold);
}

TEST_F(TranslatorTest, AMissingKeyShowsTheKeyNotAnEmptyLabel) {
    TranslatorManager::ChangeLanguage("de");
    // German has a table but not this key, so the key itself is shown. The label is made after the
    // change and is filled in when it becomes active.
    EXPECT_EQ(Labelled("Daily reward")->text(), "Daily reward");
    TranslatorManager::ChangeLanguage("fi");  // no table at all
    EXPECT_EQ(Labelled("Settings")->text(), "Settings");
}

TEST_F(TranslatorTest, AHiddenLabelHearsNothingAndCatchesUpWhenShown) {
    TestLabel* label = Labelled("Settings");
    label->gameObject()->SetActive(false);
    TranslatorManager::ChangeLanguage("de");
    // Still English, because an inactive translator misses the event; it looks its text up again
    // when it is shown.
    EXPECT_EQ(label->text(), "Settings");
    label->gameObject()->SetActive(true);
    EXPECT_EQ(label->text(), "Einstellungen");
}

TEST_F(TranslatorTest, ChoosingTheCurrentLanguageAgainRaisesNothing) {
    struct Counter {
        int heard = 0;
        void Heard() { ++heard; }
    } counter;
    // Registered by address, so the counter has to be unregistered before it goes out of scope at
    // the end of the test.
    EventBroker::RegisterEvent("Language.Changed", &counter, &Counter::Heard);
    TranslatorManager::ChangeLanguage("en");
    EXPECT_EQ(counter.heard, 0);
    TranslatorManager::ChangeLanguage("de");
    TranslatorManager::ChangeLanguage("de");
    // Of the three calls only the first change to "de" raises the event; naming the language
    // already in use is silent both times.
    EXPECT_EQ(counter.heard, 1);
    EventBroker::UnregisterEvent("Language.Changed", &counter, &Counter::Heard);
}

TEST(ShownLanguage, TheCurrentLanguageElseTheDevicesElseTheFirst) {
    const std::vector<Language> list{{"English", "en"}, {"Deutsch", "de"}, {"中文", "cn"}};
    struct Case {
        const char* current;
        const char* device;
        int32_t shown;
    };
    // The result is an index into the list: "de" is current and listed, giving 1; "fi" is not
    // listed, so the device's "cn" gives 2; with neither "fi" nor "se" listed it falls back to 0.
    for (const Case& c : {Case{"de", "cn", 1}, Case{"fi", "cn", 2}, Case{"", "cn", 2}, Case{"fi", "se", 0}}) {
        SCOPED_TRACE(std::string(c.current) + "/" + c.device);
        EXPECT_EQ(TranslatorManager::ShownLanguage(list, c.current, c.device), c.shown);
    }
    // An empty list has no first entry to fall back on, hence -1; callers must check for it before
    // indexing.
    EXPECT_EQ(TranslatorManager::ShownLanguage({}, "en", "en"), -1);
}

}  // namespace
}  // namespace morvale
