#pragma once

namespace morvale::platform {
class GameObject;
}

namespace morvale {

class PopupManager;

// The game's interface as the scene builds it, on the interface canvas: the head-up display
// (top bar, wallet, bottom bar, wave button with the coming wave, threat bar, banners, boost
// button) and every popup, each hidden until it is shown, all found through the PopupManager.
// Also registers the templates of the list cells ("UpgradeCell", "SpecialAbilityCell"). Returns
// the manager, which the views built after these register with.
PopupManager& BuildInterfaceViews(platform::GameObject& canvasObject);

}  // namespace morvale
