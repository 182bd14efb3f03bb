/*
 * Shows one shared panel of three choices, with a hint, for whichever BuildSelection is open, and
 * passes presses back to that menu. A spot's opening event leads through OnSpotOpen to Follow,
 * which links menu and view, shows the panel and calls Refresh. LateUpdate then places the panel
 * every frame until the menu closes. _shown is the menu being followed, the only one Refresh and
 * Press act on; _viewed remembers the menus linked to this view so that OnDisable can unlink them.
 */
#include "ui/ui_build_selection.h"

#include <algorithm>
#include <string>

#include "battlefield/building_spot.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "data/data_manager.h"
#include "data/save_data.h"
#include "data/visual_ids.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "ui/popup_manager.h"
#include "ui/ui_layout.h"
#include "ui/ui_popup_upgrade_central.h"
#include "ui/ui_style.h"
#include "workers/worker_manager.h"

namespace morvale {
namespace {

using namespace ui_layout;
using namespace ui_style;
using platform::Vector2;
using platform::ui::RectTransform;

constexpr float kCardWidth = 190.0f;
constexpr float kCardHeight = 230.0f;
constexpr float kGap = 18.0f;
constexpr float kPadding = 22.0f;
// Three cards, the two gaps between them and the padding at both ends: 570 + 36 + 44 = 650.
constexpr float kPanelWidth = 3 * kCardWidth + 2 * kGap + 2 * kPadding;
constexpr float kPanelHeight = kCardHeight + 2 * kPadding;
constexpr float kTooltipHeight = 120.0f;
// Canvas units between the panel and the screen's edges.
constexpr float kMargin = 12.0f;

// These serve as object names and translation keys, and their order is the index used throughout:
// 0 tower, 1 hut, 2 wall, in the card arrays, in affordable and in Press.
constexpr const char* kNames[3] = {"Tower", "Hut", "Wall"};

}  // namespace

UIBuildSelection* UIBuildSelection::Create(GameObject& canvasObject) {
    GameObject* root = Stretched("BuildMenu", canvasObject);
    auto* view = root->AddComponent<UIBuildSelection>();

    // The position is provisional; Place sets anchor, pivot and position anew once a menu is
    // followed.
    GameObject* panelObject = Node("Panel", *root, kTopLeft, kBottom, {0, 0}, {kPanelWidth, kPanelHeight});
    Fill(*panelObject, kPanel, 28.0f);
    auto* row = panelObject->AddComponent<platform::ui::HorizontalLayoutGroup>();
    row->SetPadding(kPadding);
    row->spacing = kGap;
    view->panel = panelObject;

    const std::string_view pictures[3] = {visual_ids::kTowerNormalActive, visual_ids::kHutClosed,
                                          visual_ids::kWallSingle};
    for (int i = 0; i < 3; ++i) {
        GameObject* card = GameObject::Create(kNames[i], panelObject);
        card->AddComponent<RectTransform>()->sizeDelta = {kCardWidth, kCardHeight};
        Image* face = Fill(*card, kCard, 20.0f);
        auto* button = card->AddComponent<Button>();
        button->targetGraphic = face;
        // The index is captured by value, so each card keeps its own choice after the loop ends.
        button->onClick.AddListener([view, i] { view->Press(i); });
        Picture(*card, pictures[i], kTop, {0, 14}, {150, 150});
        Label* name = TextAt(*card, "Name", kBottomLeft, {8, -8}, {kCardWidth - 16, 56}, 34.0f);
        name->wrap = false;
        view->textNames[static_cast<size_t>(i)] = name;

        // The price, in the top-left corner: what the choice takes.
        GameObject* price = At("Price", *card, kTopLeft, {6, 6}, {86, 52});
        Image* priceFace = Fill(*price, kText, 24.0f, false);
        // Tower and hut take a worker, a wall one from the stock, matching what affordable checks.
        Picture(*price, i < 2 ? visual_ids::kUiWorker : visual_ids::kUiWallStock, kLeft, {4, 0}, {44, 44});
        Label* amount = TextAt(*price, "Amount", kRight, {-6, 0}, {36, 48}, 34.0f, kDark);
        amount->wrap = false;
        // The amount is fixed here; Refresh changes only its colour.
        amount->SetText("1");
        view->textPrices[static_cast<size_t>(i)] = amount;
        view->pricePanels[static_cast<size_t>(i)] = priceFace;

        GameObject* overlay = Stretched("Disabled", *card);
        Fill(*overlay, kMenuShade, 20.0f, false);
        overlay->SetActive(false);
        view->overlays[static_cast<size_t>(i)] = overlay;
        // The price stays readable over the overlay.
        price->SetSiblingIndex(card->childCount());

        if (i == 0) {
            view->buttonTower = button;
        } else if (i == 1) {
            view->buttonHut = button;
        } else {
            view->buttonWall = button;
            GameObject* quantity = At("Quantity", *card, kTopRight, {-6, 6}, {90, 52});
            Fill(*quantity, kAccent, 24.0f, false);
            view->textWallQuantity = Text(*Stretched("Text", *quantity, 4, 0, 4, 0), 34.0f, kDark);
            view->textWallQuantity->wrap = false;
        }
    }

    // The hint below the choices when no worker is free, with the way to get one.
    GameObject* hint = Node("Tooltip", *root, kBottomLeft, kTopLeft, {0, 10}, {kPanelWidth, kTooltipHeight});
    Fill(*hint, kPanel, 24.0f);
    view->textTooltip = TextAt(*hint, "Text", kTopLeft, {24, 0}, {kPanelWidth - 300, kTooltipHeight},
                               kBodySize, kText, true, HorizontalAlignment::Left);
    // Choice 3 is no card: it falls to the default branch of Press, which buys a worker.
    Button* getButton =
        MakeButton(*hint, "GetWorker", kRight, {-16, 0}, {250, 88}, kAccent, [view] { view->Press(3); });
    Label* getText = ButtonCaption(*getButton, 10, 0);
    getText->fontSize = 32.0f;
    getText->SetText(GameTranslations::t("Get Worker"));
    view->buttonGetWorker = getButton;
    view->tooltip = hint;

    view->SetTranslations();
    // Only the panel and the hint are hidden. The root stays active, so the component keeps
    // listening for a spot to open.
    panelObject->SetActive(false);
    hint->SetActive(false);
    return view;
}

void UIBuildSelection::OnEnable() {
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &UIBuildSelection::SetTranslations);
    EventBroker::RegisterEvent(events::kBuildingSpotOpen, this, &UIBuildSelection::OnSpotOpen);
    SetTranslations();
}

void UIBuildSelection::OnDisable() {
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &UIBuildSelection::SetTranslations);
    EventBroker::UnregisterEvent(events::kBuildingSpotOpen, this, &UIBuildSelection::OnSpotOpen);
    for (const auto& menu : _viewed) {
        // A menu that has since been linked to another view keeps that link, and an entry whose
        // reference gives null is passed over.
        if (BuildSelection* viewed = menu.Get(); viewed != nullptr && viewed->view == this) {
            viewed->view = nullptr;
        }
    }
    _viewed.clear();
    _shown.Reset();
}

void UIBuildSelection::SetTranslations() {
    for (size_t i = 0; i < textNames.size(); ++i) {
        if (Label* name = textNames[i].Get()) {
            name->SetText(GameTranslations::t(kNames[i]));
        }
    }
    if (Label* hint = textTooltip.Get()) {
        hint->SetText(GameTranslations::t("No free workers"));
    }
    if (Button* get = buttonGetWorker.Get()) {
        if (auto* label = get->gameObject()->GetComponentInChildren<Label>()) {
            label->SetText(GameTranslations::t("Get Worker"));
        }
    }
}

void UIBuildSelection::Refresh(const BuildSelection& menu) {
    // Menus followed earlier keep their link to this view, so a refresh for one of them must not
    // overwrite the cards of the menu now shown.
    if (&menu != _shown.Get()) {
        return;
    }
    // An unset reference counts as not shown.
    const auto shown = [](const platform::Ref<GameObject>& object) { return object && object->activeSelf(); };
    const BuildButton* choices[3] = {&menu.buttonTower, &menu.buttonHut, &menu.buttonWall};
    const platform::Ref<GameObject>* disabled[3] = {&menu.towerDisabled, &menu.hutDisabled,
                                                    &menu.wallDisabled};
    Button* buttons[3] = {buttonTower.Get(), buttonHut.Get(), buttonWall.Get()};
    for (size_t i = 0; i < 3; ++i) {
        if (buttons[i] != nullptr) {
            buttons[i]->interactable = choices[i]->interactable;
        }
        if (GameObject* overlay = overlays[i].Get()) {
            overlay->SetActive(shown(*disabled[i]));
        }
    }
    // The price says what is missing.
    const std::array<bool, 3> canPay = affordable();
    for (size_t i = 0; i < 3; ++i) {
        if (Image* face = pricePanels[i].Get()) {
            // Panel and digit change as a pair: a dark digit on kText when it can be paid, a kText
            // digit on kDanger when it cannot.
            face->color = canPay[i] ? kText : kDanger;
        }
        if (Label* amount = textPrices[i].Get()) {
            amount->color = canPay[i] ? kDark : kText;
        }
    }
    if (Label* quantity = textWallQuantity.Get()) {
        quantity->SetText(menu.textWallQuantity);
        // The label's parent is the Quantity badge from Create, so the background disappears with
        // the number.
        quantity->gameObject()->parent()->SetActive(menu.textWallQuantityShown);
    }
    if (GameObject* hint = tooltip.Get()) {
        hint->SetActive(shown(menu.objTooltip));
    }
}

std::array<bool, 3> UIBuildSelection::affordable() const {
    // Without a worker manager no worker counts as free, and without a save no wall is left. Tower
    // and hut share one answer.
    const bool worker = WorkerManager::Instance && WorkerManager::Instance->GetFreeWorkers() > 0;
    const SaveData* save = DataManager::CurrentSave();
    return {worker, worker, save != nullptr && save->wallsRemaining > 0};
}

void UIBuildSelection::ShowTroops() {
    if (PopupManager::Instance->troopsPopup) {
        PopupManager::Instance->troopsPopup->Show();
    }
}

void UIBuildSelection::OnSpotOpen(BuildingSpot* spot) {
    // A spot raises it once its menu is shown.
    if (spot != nullptr) {
        // A spot without an open menu changes nothing; the menu followed so far stays.
        if (BuildSelection* menu = spot->Menu(); menu != nullptr && menu->IsOpen()) {
            Follow(*menu);
        }
    }
}

void UIBuildSelection::LateUpdate() {
    BuildSelection* open = _shown.Get();
    // Closing is noticed here by polling. Dropping _shown as well makes any later Press or Refresh
    // do nothing.
    if (open == nullptr || !open->IsOpen()) {
        _shown.Reset();
        if (GameObject* shownPanel = panel.Get()) {
            shownPanel->SetActive(false);
        }
        if (GameObject* hint = tooltip.Get()) {
            hint->SetActive(false);
        }
        return;
    }
    // Repeated each frame, so the panel stays with its spot when the camera moves.
    Place(*open);
}

void UIBuildSelection::Follow(BuildSelection& menu) {
    // A menu reopened while still linked is not added to the list again.
    if (menu.view != this) {
        menu.view = this;
        _viewed.push_back(&menu);
        // Entries whose menu is gone are dropped at each new link, so the list does not keep
        // growing with dead references.
        std::erase_if(_viewed, [](const platform::Ref<BuildSelection>& viewed) { return !viewed; });
    }
    // Must be set before Refresh, which returns at once for any menu other than _shown.
    _shown = &menu;
    if (GameObject* shownPanel = panel.Get()) {
        shownPanel->SetActive(true);
    }
    Refresh(menu);
}

void UIBuildSelection::Place(const BuildSelection& menu) {
    GameObject* shownPanel = panel.Get();
    platform::Camera* camera = platform::Camera::main();
    auto* canvas = gameObject()->GetComponentInParent<platform::ui::Canvas>();
    if (shownPanel == nullptr || camera == nullptr || canvas == nullptr) {
        return;
    }
    // The spot goes from world to screen to canvas coordinates, the units in which the panel is
    // laid out.
    const platform::Vector3 screen = camera->WorldToScreenPoint(menu.gameObject()->position());
    const Vector2 point = canvas->ScreenToCanvas({screen.x, screen.y});
    const platform::ui::Rect root = canvas->rootRect();
    const float half = kPanelWidth * 0.5f;
    // x is the panel's centre, held half a width plus the margin, 337, from either side. On a
    // canvas from 0 to 1080 it ranges from 337 to 743, so a spot at 100 gives 337. On a canvas too
    // narrow for both limits, std::max keeps the upper one from falling below the lower, which
    // std::clamp requires.
    const float x = std::clamp(point.x, root.x + half + kMargin,
                               std::max(root.x + half + kMargin, root.xMax() - half - kMargin));
    // Above the spot; below it when the spot is too near the top of the screen.
    const bool hintShown = tooltip && tooltip->activeSelf();
    const float below = kPanelHeight + (hintShown ? kTooltipHeight + 10.0f : 0.0f);
    // y grows downwards and bottom is the panel's lower edge. With the root at 0 it is at least
    // 274 + 12 = 286, so a spot at 100 leaves the panel between 12 and 286.
    float bottom = std::max(point.y, root.y + kPanelHeight + kMargin);
    // Only the hint's share of below is taken off here: 130 when it shows. On a canvas ending at
    // 1920 the limit is then 1778, and 1908 without the hint.
    bottom = std::min(bottom, root.yMax() - kMargin - (below - kPanelHeight));
    auto* rect = shownPanel->GetComponent<RectTransform>();
    rect->Place({0, 0}, {0.5f, 1.0f}, {x, bottom}, {kPanelWidth, kPanelHeight});
    if (GameObject* hint = tooltip.Get()) {
        // The pivot is the hint's top centre, so it hangs under the panel. The gap of 10 must
        // match the one counted in below.
        hint->GetComponent<RectTransform>()->Place({0, 0}, {0.5f, 0}, {x, bottom + 10.0f},
                                                   {kPanelWidth, kTooltipHeight});
    }
}

void UIBuildSelection::Press(int choice) {
    BuildSelection* menu = _shown.Get();
    // A button can still be pressed between the menu's closing and the LateUpdate that hides the
    // panel.
    if (menu == nullptr || !menu->IsOpen()) {
        return;
    }
    switch (choice) {
        case 0:
            menu->PressTower();
            break;
        case 1:
            menu->PressHut();
            break;
        case 2:
            menu->PressWall();
            break;
        default:
            menu->BuyWorker();
            break;
    }
}

}  // namespace morvale
