#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

namespace platform {
class TextTarget;
}

// Sits on a label and keeps it in the player's language: its text from the key `textString`
// (none: the label's text is set by code and left alone), and its font from the translator
// manager's substitution for the language, or the label's own font and material otherwise.
// It follows every "Language.Changed" while active.
class Translator : public platform::Component {
  public:
    std::string textString;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdateText();

    const std::string& originalFont() const { return _originalFont; }
    const std::string& originalMaterial() const { return _originalMaterial; }

  private:
    // The label on this object, found (and its font remembered) when first needed.
    platform::TextTarget* Label();

    platform::Ref<platform::Component> _textComponent;
    bool _remembered = false;
    std::string _originalFont;
    std::string _originalMaterial;
};

}  // namespace morvale
