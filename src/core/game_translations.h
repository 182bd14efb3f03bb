#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace morvale {

// The one lookup every text shown to the player goes through. The data manager hands over the
// game data's translations when it loads them and tells the current language whenever the save
// game's language is set or changed.
//
//     GameTranslations::t("Get +{0}", 500)       // "Erhalte +500" in German, "Get +500" without one
//
// Placeholders are positional: "{0}" is the first value, "{1}" the second; "{{" writes a brace.
// Many keys are the English texts themselves, so a key missing from the current language shows
// the key, formatted the same way. A language with no table at all (a device language the
// document lacks) reads the English table.
class GameTranslations {
  public:
    // Language code, then text key, then the translated text; looked up by string_view, so that
    // a lookup builds no string.
    using Texts = std::map<std::string, std::string, std::less<>>;
    using Table = std::map<std::string, Texts, std::less<>>;

    // A value for a placeholder: a number or a text, written in its usual form (500, 1.5, "Bolts").
    // It only carries t's arguments into the lookup: a text value views the caller's string.
    class Value {
      public:
        template <class Number>
        requires std::is_arithmetic_v<Number> Value(Number number);
        Value(std::string_view text) : _value(text) {}
        Value(const char* text) : _value(std::string_view(text)) {}
        Value(const std::string& text) : _value(std::string_view(text)) {}

      private:
        friend class GameTranslations;
        std::variant<long long, unsigned long long, float, double, std::string_view> _value;
    };

    static void SetTranslations(Table translations);
    // An empty code means English ("en"), as before the first language is chosen.
    static void SetLanguage(std::string_view code);
    static const std::string& CurrentLanguage();

    // Never throws on a broken text: a translation (or key) whose placeholders cannot be filled,
    // such as a stray "{" or a "{2}" with two values, is returned as it stands.
    template <class... Values>
    static std::string t(std::string_view key, const Values&... values) {
        return Translate(key, {Value(values)...});
    }

  private:
    static std::string Translate(std::string_view key, std::initializer_list<Value> values);
};

template <class Number>
requires std::is_arithmetic_v<Number> GameTranslations::Value::Value(Number number) {
    static_assert(!std::is_same_v<Number, bool>, "write a flag into a text through its own translated words");
    if constexpr (std::is_floating_point_v<Number>) {
        // A float stays a float so that 0.1f reads "0.1", not the digits of its double.
        if constexpr (std::is_same_v<Number, float>) {
            _value = number;
        } else {
            _value = static_cast<double>(number);
        }
    } else if constexpr (std::is_signed_v<Number>) {
        _value = static_cast<long long>(number);
    } else {
        _value = static_cast<unsigned long long>(number);
    }
}

}  // namespace morvale
