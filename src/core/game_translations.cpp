#include "core/game_translations.h"

#include <utility>

#include <fmt/args.h>
#include <fmt/format.h>

namespace morvale {
namespace {

// The same table with lookups by string_view, so that a lookup builds no string.
using Texts = std::map<std::string, std::string, std::less<>>;
using Languages = std::map<std::string, Texts, std::less<>>;

struct State {
    Languages translations;
    std::string language = "en";
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

void GameTranslations::SetTranslations(Table translations) {
    Languages languages;
    for (auto& [code, texts] : translations) {
        languages.emplace(
            code, Texts(std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end())));
    }
    Current().translations = std::move(languages);
}

void GameTranslations::SetLanguage(std::string_view code) {
    Current().language = code.empty() ? "en" : code;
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
    if (const auto language = state.translations.find(state.language); language != state.translations.end()) {
        if (const auto found = language->second.find(key); found != language->second.end()) {
            text = found->second;
        }
    }
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    store.reserve(values.size(), 0);
    for (const Value& value : values) {
        std::visit([&store](const auto& v) { store.push_back(v); }, value._value);
    }
    try {
        return fmt::vformat(fmt::string_view(text.data(), text.size()), store);
    } catch (const fmt::format_error&) {
        // The texts come from a downloaded document: a broken one shows as written, it does not
        // take the interface down.
        return std::string(text);
    }
}

}  // namespace morvale
