#pragma once

#include <string>

#include "platform/ref.h"

namespace morvale::platform {
class GameObject;
namespace ui {
class Label;
}
}  // namespace morvale::platform

namespace morvale {

// Small steps every view of the interface takes, safe on elements a layout leaves out.
void SetText(const platform::Ref<platform::ui::Label>& label, std::string text);
void SetShown(const platform::Ref<platform::GameObject>& object, bool shown);
bool IsShown(const platform::Ref<platform::GameObject>& object);
// A price element: shown with its amount when the amount is above 0.
void ShowPrice(const platform::Ref<platform::GameObject>& element,
               const platform::Ref<platform::ui::Label>& label, float amount);
// Destroys every child of a container.
void ClearChildren(platform::GameObject* container);

}  // namespace morvale
