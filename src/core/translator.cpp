/*
 * Keeps one label's font and text matched to the current language. Waking captures the label with
 * its own font and material. Enabling refreshes it at once and then subscribes to language
 * changes, which makes up for a change missed while disabled.
 */
#include "core/translator.h"

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/translator_manager.h"
#include "platform/game_object.h"
#include "platform/text_target.h"

namespace morvale {

void Translator::Awake() {
    Label();
}

void Translator::OnEnable() {
    UpdateText();
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &Translator::UpdateText);
}

void Translator::OnDisable() {
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &Translator::UpdateText);
}

platform::TextTarget* Translator::Label() {
    if (platform::Component* found = _textComponent.Get()) {
        return dynamic_cast<platform::TextTarget*>(found);
    }
    // Without this stop a later lookup could capture an already substituted font as the original.
    if (_remembered) {
        return nullptr;  // the label went
    }
    auto* label = gameObject()->GetComponent<platform::TextTarget>();
    if (label == nullptr) {
        return nullptr;
    }
    _textComponent = dynamic_cast<platform::Component*>(label);
    _originalFont = label->fontName();
    _originalMaterial = label->materialName();
    _remembered = true;
    return label;
}

void Translator::UpdateText() {
    platform::TextTarget* label = Label();
    if (label == nullptr) {
        return;
    }
    // Looked up by the remembered material, since an earlier substitution may have changed the one
    // on the label.
    const FontMapper* mapper =
        TranslatorManager::Instance
            ? TranslatorManager::Instance->FindFont(GameTranslations::CurrentLanguage(), _originalMaterial)
            : nullptr;
    // A substitution lacking either name is not applied by halves: the label gets its own pair
    // back.
    if (mapper != nullptr && !mapper->fontAsset.empty() && !mapper->mappedMaterial.empty()) {
        label->SetFont(mapper->fontAsset, mapper->mappedMaterial);
    } else {
        label->SetFont(_originalFont, _originalMaterial);
    }
    if (!textString.empty()) {
        label->SetText(GameTranslations::t(textString));
    }
}

}  // namespace morvale
