#include "core/game_translations.h"

#include "platform/ui/text_measurer.h"

#include <exception>
#include <string_view>
#include <utility>

#include <fmt/args.h>
#include <fmt/format.h>

namespace morvale {
namespace {

struct State {
    GameTranslations::Table translations;
    std::string language = "en";
};

State& Current() {
    static State state;
    return state;
}

// A replacement field whose format asks for a width or precision of three digits or more
// ("{0:2000000000}") would make every label that shows it gigabytes long. The texts come from a
// downloaded document, so such a text is shown as written instead.
bool HasOversizedField(std::string_view text) {
    bool inField = false;
    bool inSpec = false;
    size_t digits = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!inField) {
            if (c == '{' && i + 1 < text.size() && text[i + 1] == '{') {
                ++i;
            } else if (c == '{') {
                inField = true;
                inSpec = false;
            }
            continue;
        }
        if (c == '}') {
            inField = false;
        } else if (c == ':') {
            inSpec = true;
        }
        digits = inSpec && c >= '0' && c <= '9' ? digits + 1 : 0;
        if (digits >= 3) {
            return true;
        }
    }
    return false;
}

// The money format ends in a blank when it has no suffix ("3 "); the texts put their own blank
// after a value ("Survive {0} waves"), so a value's trailing blanks would double it.
std::string_view TrimTrailingBlanks(std::string_view text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace

void GameTranslations::SetTranslations(Table translations) {
    Current().translations = std::move(translations);
}

void GameTranslations::SetLanguage(std::string_view code) {
    Current().language = code.empty() ? "en" : code;
    // The interface writes Chinese in its own face.
    platform::ui::TextLanguage::Set(Current().language);
}

const std::string& GameTranslations::CurrentLanguage() {
    return Current().language;
}

std::string GameTranslations::Translate(std::string_view key, std::initializer_list<Value> values) {
    if (key.empty()) {
        return std::string();
    }
    std::string_view text = key;
    const State& state = Current();
    // A language the document has no table for at all (a device language the game was never
    // translated into) reads the English table; a key missing from a table that exists shows the
    // key.
    auto language = state.translations.find(state.language);
    if (language == state.translations.end()) {
        language = state.translations.find(std::string_view("en"));
    }
    if (language != state.translations.end()) {
        if (const auto found = language->second.find(key); found != language->second.end()) {
            text = found->second;
        }
    }
    if (HasOversizedField(text)) {
        return std::string(text);
    }
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    store.reserve(values.size(), 0);
    for (const Value& value : values) {
        if (const auto* text = std::get_if<std::string_view>(&value._value)) {
            store.push_back(TrimTrailingBlanks(*text));
        } else {
            std::visit([&store](const auto& v) { store.push_back(v); }, value._value);
        }
    }
    try {
        return fmt::vformat(fmt::string_view(text.data(), text.size()), store);
    } catch (const std::exception&) {
        // The texts come from a downloaded document: a broken one (a bad field, or one that asks
        // for more memory than there is) shows as written, it does not take the interface down.
        return std::string(text);
    }
}

}  // namespace morvale
