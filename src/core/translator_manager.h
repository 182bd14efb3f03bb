#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/font_mapper.h"
#include "core/language.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

// The game scene's font substitutions per language, which every Translator reads, and the
// switch of the language while the game runs.
class TranslatorManager : public platform::Component {
  public:
    static platform::Ref<TranslatorManager> Instance;

    // The game's own substitutions: the Chinese, Japanese and Korean letters come from the CJK
    // font, for labels drawn in the regular and in the bold face.
    static std::vector<FontMapper> GameFonts();

    void Awake() override;

    const std::vector<FontMapper>& fonts() const { return _font; }
    void SetFonts(std::vector<FontMapper> fonts) { _font = std::move(fonts); }
    // The first substitution for this language and label material, or none.
    const FontMapper* FindFont(std::string_view langCode, std::string_view material) const;

    // The player picked another language: stored in the save game, then "Language.Changed"
    // tells everyone (the translations first, then every label). Nothing when it is the current one.
    static void ChangeLanguage(const std::string& code);
    // The entry of the language list to show as chosen: the current language's, else the
    // device language's, else the first; -1 for an empty list.
    static int32_t ShownLanguage(const std::vector<Language>& languages, std::string_view current,
                                 std::string_view deviceLanguage);

  private:
    std::vector<FontMapper> _font;
};

}  // namespace morvale
