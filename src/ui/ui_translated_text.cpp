/*
 * Writes the translation of its key into the label on its own object, once on being enabled and
 * again at each language event; a change missed while disabled is made up by the next enabling.
 */
#include "ui/ui_translated_text.h"

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "platform/game_object.h"
#include "platform/ui/label.h"

namespace morvale {

void UITranslatedText::OnEnable() {
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &UITranslatedText::SetTranslations);
    SetTranslations();
}

void UITranslatedText::OnDisable() {
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &UITranslatedText::SetTranslations);
}

void UITranslatedText::SetTranslations() {
    if (auto* label = gameObject()->GetComponent<platform::ui::Label>()) {
        label->SetText(GameTranslations::t(key));
    }
}

}  // namespace morvale
