#pragma once

#include <string>

#include "platform/component.h"

namespace morvale {

// A fixed caption of the interface: its label shows the translation of `key`, again whenever
// the language changes.
class UITranslatedText : public platform::Component {
  public:
    std::string key;

    void OnEnable() override;
    void OnDisable() override;
    void SetTranslations();
};

}  // namespace morvale
