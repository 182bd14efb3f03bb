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
#include "ui/ui_popup_upgrade_central.h"
#include "ui/ui_style.h"
#include "workers/worker_manager.h"

namespace morvale {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Image;
using platform::ui::Label;
using platform::ui::RectTransform;

using namespace ui_style;

constexpr float kCardWidth = 190.0f;
constexpr float kCardHeight = 230.0f;
constexpr float kGap = 18.0f;
constexpr float kPadding = 22.0f;
constexpr float kPanelWidth = 3 * kCardWidth + 2 * kGap + 2 * kPadding;
constexpr float kPanelHeight = kCardHeight + 2 * kPadding;
constexpr float kTooltipHeight = 120.0f;
// Canvas units between the panel and the screen's edges.
constexpr float kMargin = 12.0f;

constexpr const char* kNames[3] = {"Tower", "Hut", "Wall"};

GameObject* Element(const std::string& name, GameObject& parent) {
    GameObject* object = GameObject::Create(name, &parent);
    object->AddComponent<RectTransform>();
    return object;
}

Label* AddLabel(GameObject& object, float size, Color color) {
    auto* label = object.AddComponent<Label>();
    label->fontSize = size;
    label->minFontSize = 16.0f;
    label->color = color;
    label->bold = true;
    return label;
}

}  // namespace

UIBuildSelection* UIBuildSelection::Create(GameObject& canvasObject) {
    GameObject* root = Element("BuildMenu", canvasObject);
    root->GetComponent<RectTransform>()->Stretch();
    auto* view = root->AddComponent<UIBuildSelection>();

    GameObject* panelObject = Element("Panel", *root);
    panelObject->GetComponent<RectTransform>()->Place({0, 0}, {0.5f, 1.0f}, {0, 0},
                                                      {kPanelWidth, kPanelHeight});
    auto* background = panelObject->AddComponent<Image>();
    background->color = kPanel;
    background->cornerRadius = 28.0f;
    auto* row = panelObject->AddComponent<platform::ui::HorizontalLayoutGroup>();
    row->SetPadding(kPadding);
    row->spacing = kGap;
    view->panel = panelObject;

    const std::string_view pictures[3] = {visual_ids::kTowerNormalActive, visual_ids::kHutClosed,
                                          visual_ids::kWallSingle};
    for (int i = 0; i < 3; ++i) {
        GameObject* card = Element(std::string(kNames[i]), *panelObject);
        card->GetComponent<RectTransform>()->sizeDelta = {kCardWidth, kCardHeight};
        auto* face = card->AddComponent<Image>();
        face->color = kCard;
        face->cornerRadius = 20.0f;
        auto* button = card->AddComponent<Button>();
        button->targetGraphic = face;
        button->onClick.AddListener([view, i] { view->Press(i); });

        GameObject* picture = Element("Picture", *card);
        picture->GetComponent<RectTransform>()->Place({0.5f, 0}, {0.5f, 0}, {0, 14}, {150, 150});
        auto* look = picture->AddComponent<Image>();
        look->sprite = std::string(pictures[i]);
        look->preserveAspect = true;
        look->raycastTarget = false;

        GameObject* name = Element("Name", *card);
        name->GetComponent<RectTransform>()->Place({0, 1}, {0, 1}, {8, -8}, {kCardWidth - 16, 56});
        view->textNames[static_cast<size_t>(i)] = AddLabel(*name, 34.0f, kText);
        name->GetComponent<Label>()->wrap = false;

        // The price, in the top-left corner: what the choice takes.
        GameObject* price = Element("Price", *card);
        price->GetComponent<RectTransform>()->Place({0, 0}, {0, 0}, {6, 6}, {86, 52});
        auto* priceFace = price->AddComponent<Image>();
        priceFace->color = kText;
        priceFace->cornerRadius = 24.0f;
        priceFace->raycastTarget = false;
        GameObject* priceIcon = Element("Icon", *price);
        priceIcon->GetComponent<RectTransform>()->Place({0, 0.5f}, {0, 0.5f}, {4, 0}, {44, 44});
        auto* icon = priceIcon->AddComponent<Image>();
        icon->sprite = std::string(i < 2 ? visual_ids::kUiWorker : visual_ids::kUiWallStock);
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        GameObject* priceText = Element("Amount", *price);
        priceText->GetComponent<RectTransform>()->Place({1, 0.5f}, {1, 0.5f}, {-6, 0}, {36, 48});
        Label* amount = AddLabel(*priceText, 34.0f, kDark);
        amount->wrap = false;
        amount->SetText("1");
        view->textPrices[static_cast<size_t>(i)] = amount;
        view->pricePanels[static_cast<size_t>(i)] = priceFace;

        GameObject* overlay = Element("Disabled", *card);
        overlay->GetComponent<RectTransform>()->Stretch();
        auto* shade = overlay->AddComponent<Image>();
        shade->color = kMenuShade;
        shade->cornerRadius = 20.0f;
        shade->raycastTarget = false;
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
            GameObject* quantity = Element("Quantity", *card);
            quantity->GetComponent<RectTransform>()->Place({1, 0}, {1, 0}, {-6, 6}, {90, 52});
            auto* badge = quantity->AddComponent<Image>();
            badge->color = kAccent;
            badge->cornerRadius = 24.0f;
            badge->raycastTarget = false;
            GameObject* text = Element("Text", *quantity);
            text->GetComponent<RectTransform>()->Stretch(4, 0, 4, 0);
            view->textWallQuantity = AddLabel(*text, 34.0f, kDark);
            text->GetComponent<Label>()->wrap = false;
        }
    }

    // The hint below the choices when no worker is free, with the way to get one.
    GameObject* hint = Element("Tooltip", *root);
    hint->GetComponent<RectTransform>()->Place({0, 1}, {0, 0}, {0, 10}, {kPanelWidth, kTooltipHeight});
    auto* hintBack = hint->AddComponent<Image>();
    hintBack->color = kPanel;
    hintBack->cornerRadius = 24.0f;
    GameObject* hintText = Element("Text", *hint);
    hintText->GetComponent<RectTransform>()->Place({0, 0}, {0, 0}, {24, 0},
                                                   {kPanelWidth - 300, kTooltipHeight});
    view->textTooltip = AddLabel(*hintText, 36.0f, kText);
    hintText->GetComponent<Label>()->horizontal = platform::ui::HorizontalAlignment::Left;
    GameObject* getWorker = Element("GetWorker", *hint);
    getWorker->GetComponent<RectTransform>()->Place({1, 0.5f}, {1, 0.5f}, {-16, 0}, {250, 88});
    auto* getFace = getWorker->AddComponent<Image>();
    getFace->color = kAccent;
    getFace->cornerRadius = 22.0f;
    auto* getButton = getWorker->AddComponent<Button>();
    getButton->targetGraphic = getFace;
    getButton->onClick.AddListener([view] { view->Press(3); });
    GameObject* getText = Element("Text", *getWorker);
    getText->GetComponent<RectTransform>()->Stretch(10, 0, 10, 0);
    AddLabel(*getText, 32.0f, kDark)->SetText(GameTranslations::t("Get Worker"));
    getText->GetComponent<Label>()->wrap = false;
    view->buttonGetWorker = getButton;
    view->tooltip = hint;

    view->SetTranslations();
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
    if (&menu != _shown.Get()) {
        return;
    }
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
            face->color = canPay[i] ? kText : kDanger;
        }
        if (Label* amount = textPrices[i].Get()) {
            amount->color = canPay[i] ? kDark : kText;
        }
    }
    if (Label* quantity = textWallQuantity.Get()) {
        quantity->SetText(menu.textWallQuantity);
        quantity->gameObject()->parent()->SetActive(menu.textWallQuantityShown);
    }
    if (GameObject* hint = tooltip.Get()) {
        hint->SetActive(shown(menu.objTooltip));
    }
}

std::array<bool, 3> UIBuildSelection::affordable() const {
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
        if (BuildSelection* menu = spot->Menu(); menu != nullptr && menu->IsOpen()) {
            Follow(*menu);
        }
    }
}

void UIBuildSelection::LateUpdate() {
    BuildSelection* open = _shown.Get();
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
    Place(*open);
}

void UIBuildSelection::Follow(BuildSelection& menu) {
    if (menu.view != this) {
        menu.view = this;
        _viewed.push_back(&menu);
        std::erase_if(_viewed, [](const platform::Ref<BuildSelection>& viewed) { return !viewed; });
    }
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
    const platform::Vector3 screen = camera->WorldToScreenPoint(menu.gameObject()->position());
    const Vector2 point = canvas->ScreenToCanvas({screen.x, screen.y});
    const platform::ui::Rect root = canvas->rootRect();
    const float half = kPanelWidth * 0.5f;
    const float x = std::clamp(point.x, root.x + half + kMargin,
                               std::max(root.x + half + kMargin, root.xMax() - half - kMargin));
    // Above the spot; below it when the spot is too near the top of the screen.
    const bool hintShown = tooltip && tooltip->activeSelf();
    const float below = kPanelHeight + (hintShown ? kTooltipHeight + 10.0f : 0.0f);
    float bottom = std::max(point.y, root.y + kPanelHeight + kMargin);
    bottom = std::min(bottom, root.yMax() - kMargin - (below - kPanelHeight));
    auto* rect = shownPanel->GetComponent<RectTransform>();
    rect->Place({0, 0}, {0.5f, 1.0f}, {x, bottom}, {kPanelWidth, kPanelHeight});
    if (GameObject* hint = tooltip.Get()) {
        hint->GetComponent<RectTransform>()->Place({0, 0}, {0.5f, 0}, {x, bottom + 10.0f},
                                                   {kPanelWidth, kTooltipHeight});
    }
}

void UIBuildSelection::Press(int choice) {
    BuildSelection* menu = _shown.Get();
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
