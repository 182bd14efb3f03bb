#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/wave_snapshots.h"
#include "platform/ref.h"
#include "ui/ui_popup.h"

namespace morvale::platform {
class GameObject;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace morvale::platform

namespace morvale {

class PopupManager;

// "Saves": the games kept at the start of the last waves and before each trip back, newest
// first, each with its wave, date, wallet and a miniature of its battlefield. Choosing one asks
// first; going back keeps the game in play among the saves and loads the chosen one, as a restart
// does. Only between waves: during one the choice is refused with a short line. F9 opens it on
// the bare screen, and so does its button in the settings.
class UIPopupSaves : public UIPopup {
  public:
    // Builds the popup (closed) with its button in the settings popup, which is built before it.
    static UIPopupSaves* Create(platform::GameObject& canvas, PopupManager& manager);

    platform::Ref<platform::GameObject> list;
    platform::Ref<platform::GameObject> containerSaves;
    platform::Ref<platform::ui::Label> textEmpty;
    platform::Ref<platform::GameObject> confirmation;
    platform::Ref<platform::GameObject> confirmPicture;
    platform::Ref<platform::ui::Label> textQuestion;
    platform::Ref<platform::ui::Label> textDetails;

    // Reads the saves from their folder and lists them.
    void Show() override;
    // While asking, closing goes back to the list.
    void Close() override;

    // Lists these saves, newest first (the gallery's, or those just read).
    void ShowSnapshots(std::vector<WaveSnapshot> snapshots);
    // Asks whether to go back to the listed save; during a wave says why not instead.
    void AskToRewind(size_t index);
    void CancelRewind();
    void ConfirmRewind();

    bool IsAsking() const;
    const std::vector<WaveSnapshot>& snapshots() const { return _snapshots; }
    // The row of the listed save, for a finger or a test to press.
    platform::ui::Button* RowButton(size_t index) const;

    // "2026-12-26 05:40", the same in every language.
    static std::string FormatDate(platform::DateTime date);

  private:
    void Refuse(const std::string& key) const;
    void ShowEmptyNote(bool shown) const;

    std::vector<WaveSnapshot> _snapshots;
    std::vector<platform::Ref<platform::ui::Button>> _rows;
    size_t _chosen = 0;
};

}  // namespace morvale
