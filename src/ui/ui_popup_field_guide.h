#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/vector.h"
#include "ui/field_guide.h"
#include "ui/ui_popup.h"

namespace morvale::platform {
class GameObject;
namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui
}  // namespace morvale::platform

namespace morvale {

class PopupManager;
struct GameData;

// The numbers of one page, as the guide shows them: a caption key, the value's text, an icon.
struct FieldGuideLine {
    std::string caption;
    std::string value;
    std::string icon;
};

// The field guide: every enemy kind, the boss bomber, the basic tower and its specialisations,
// each with its picture. A page that is met opens on a tap and shows its numbers from the game
// data: an enemy's at the coming wave (its health grows with the waves), a tower's with the
// central upgrades bought. A page not met yet shows a dark silhouette, a "?" and how to meet it.
// Opened by the round book button at the left of the screen, or the key I.
class UIPopupFieldGuide : public UIPopup {
  public:
    // The popup, its button on the head-up display and the guide they show.
    static UIPopupFieldGuide* Create(platform::GameObject& canvas, PopupManager& manager);

    // One page's card in the list.
    struct Card {
        FieldGuideEntry entry;
        platform::Ref<platform::ui::Button> button;
        platform::Ref<platform::ui::Image> picture;
        platform::Ref<platform::ui::Label> name;
        platform::Ref<platform::ui::Label> hint;
        platform::Ref<platform::GameObject> unknown;
    };

    platform::Ref<platform::GameObject> list;
    platform::Ref<platform::GameObject> enemyCards;
    platform::Ref<platform::GameObject> towerCards;
    platform::Ref<platform::GameObject> page;
    platform::Ref<platform::ui::Image> pagePicture;
    platform::Ref<platform::ui::Label> pageName;
    platform::Ref<platform::ui::Label> pageWave;
    platform::Ref<platform::ui::Label> pageDescription;
    platform::Ref<platform::GameObject> pageLines;
    std::vector<Card> cards;

    void OnEnable() override;
    void OnDisable() override;
    void Show() override;

    // Fills the list's cards as the guide has them now.
    void UpdateList();
    // Opens an entry's page; false when it is not met yet.
    bool OpenPage(const FieldGuideEntry& entry);
    // Back from a page to the list.
    void ShowList();
    // The page before or after the open one, passing over those not met.
    void Browse(int step);
    // The open page, if one is.
    const FieldGuideEntry* OpenEntry() const;

    // What a page shows: its sprite, its name, and its lines at the wave with this 0-based index.
    static std::string PictureOf(const FieldGuideEntry& entry);
    static std::string NameOf(const FieldGuideEntry& entry, const GameData& gameData);
    static std::string UnlockHintOf(const FieldGuideEntry& entry);
    static std::vector<FieldGuideLine> LinesOf(const FieldGuideEntry& entry, const GameData& gameData,
                                               int32_t wave);

  private:
    void BuildCards();
    void FillPage();
    void OnLanguageChanged();

    int _open = -1;
};

// The guide's round button under the top bar, at the left edge, above the statistics' button.
// Where the interface is drawn so large that the build hint spans the whole width, the button
// steps down below the hint, beside the statistics' button.
class UIFieldGuideButton : public platform::Component {
  public:
    static constexpr platform::Vector2 kPlace{12.0f, 230.0f};
    static constexpr platform::Vector2 kPlaceBelowHint{124.0f, 342.0f};
    // Narrower canvases than this let the build hint reach the left edge.
    static constexpr float kRoomyWidth = 1000.0f;

    void LateUpdate() override;
};

}  // namespace morvale
