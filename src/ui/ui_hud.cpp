/*
 * Builds and runs the top bar, the currency counters, the experience bar and the row of menu
 * buttons at the bottom. The Create functions lay out the elements under the canvas, store
 * references to them in the components and bind buttons and keys. While enabled, the components
 * listen to EventBroker events and refresh their texts, hints, locks and badges from the managers.
 * The wallet also takes queued reward flights each frame, moves an image from a pool for each one
 * and pops the counter it reaches. Menu state is indexed by position, so the order of the five
 * menus has to agree wherever it appears.
 */
#include "ui/ui_hud.h"

#include <cmath>

#include "battlefield/building_manager.h"
#include "battlefield/wave_seam.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/misc.h"
#include "core/reward_flights.h"
#include "data/data_manager.h"
#include "data/experience_manager.h"
#include "data/game_data.h"
#include "data/quest_manager.h"
#include "data/save_data.h"
#include "data/visual_ids.h"
#include "meta/tutorial_manager.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/wait.h"
#include "ui/popup_manager.h"
#include "ui/ui_layout.h"
#include "ui/ui_popup.h"
#include "ui/ui_popup_settings.h"
#include "ui/ui_popup_upgrade_central.h"
#include "ui/ui_style.h"
#include "ui/ui_widgets.h"
#include "workers/worker_manager.h"

namespace morvale {
namespace {

// How long a counter pops when its currency changes, in real seconds.
constexpr float kPopTime = 0.2f;

// Lets the Open methods pass a popup reference that is not set; the tap then does nothing.
// PopupManager::Instance itself has to exist by then.
void ShowPopup(UIPopup* popup) {
    if (popup != nullptr) {
        popup->Show();
    }
}

// The tutorial holds back the hints and badges while it runs.
bool TutorialRuns() {
    return TutorialManager::Instance && TutorialManager::Instance->TutorialMode();
}

}  // namespace

// ---- top bar

namespace {
// The speed picked with the speed button, kept apart from the time scale, which may also carry a
// boost. ToggleGameSpeed divides by it, so it must never be 0.
float chosenSpeed = 1.0f;
}

// The top bar and the wallet are two components on the same object, and only the bar is returned.
// The images for reward flights are not made here but in CreateFlyers.
UITopBar* UITopBar::Create(platform::GameObject& canvas, PopupManager& manager) {
    using namespace ui_layout;
    using namespace ui_style;
    GameObject* top = Node("TopBar", canvas, kTop, kTop, {0, 0}, {1080, 150});
    // The anchors span the canvas from left to right along its top edge. The size is then relative
    // to that span, so a width of 0 means the full canvas width and replaces the 1080 given above.
    top->GetComponent<platform::ui::RectTransform>()->SetAnchors({0, 0}, {1, 0});
    top->GetComponent<platform::ui::RectTransform>()->sizeDelta = {0, 150};
    Fill(*top, kPanel, 0.0f);
    auto* bar = top->AddComponent<UITopBar>();
    // The bar's row is laid out for the reference width; on a narrower canvas (a larger
    // interface size) it shrinks as a whole rather than let the buttons cover the counters.
    GameObject* row = KeptInside(At("Row", *top, kCentre, {0, 0}, {1080, 150}), 0.0f);
    GameObject* workers = At("Workers", *row, kLeft, {16, 0}, {220, 110});
    Fill(*workers, kCard, 24.0f, false);
    Picture(*workers, visual_ids::kUiWorker, kLeft, {10, 0}, {80, 80});
    bar->textWorkers = TextAt(*workers, "Count", kLeft, {90, 0}, {126, 90}, 46.0f);

    auto* wallet = top->AddComponent<UIWallet>();
    // The three currency cards differ only in name, picture and x. At 190 wide they cover 248 to
    // 438, 448 to 638 and 648 to 838 of the 1080 row, so a wider card would run into its
    // neighbour.
    const auto counter = [row](std::string_view name, std::string_view sprite, float x) {
        GameObject* element = At(name, *row, kLeft, {x, 0}, {190, 96});
        Fill(*element, kCard, 24.0f, false);
        Picture(*element, sprite, kLeft, {8, 0}, {70, 70});
        return element;
    };
    GameObject* bolts = counter("Bolts", visual_ids::kUiBolt, 248);
    wallet->textBolts = TextAt(*bolts, "Amount", kLeft, {78, 0}, {108, 90}, kButtonSize);
    // The whole card is kept as well as its text: it is what Update scales for a pop and what
    // MoveFlights aims at.
    wallet->boltAmount = bolts;
    GameObject* drops = counter("Drops", visual_ids::kUiDrop, 448);
    wallet->textDrops = TextAt(*drops, "Amount", kLeft, {78, 0}, {108, 90}, kButtonSize);
    wallet->dropAmount = drops;
    GameObject* badges = counter("Badges", visual_ids::kUiBadge, 648);
    wallet->textBadges = TextAt(*badges, "Amount", kLeft, {78, 0}, {108, 90}, kButtonSize);
    // The badges card is held in expAmount; it is the third counter in the arrays of Update and
    // MoveFlights.
    wallet->expAmount = badges;

    Label* speedText = nullptr;
    Button* speed = CaptionButton(
        *row, "Speed", "", kRight, {-130, 0}, {100, 96}, kAccent, [bar] { bar->ToggleGameSpeed(); },
        &speedText);
    // Matches the speed of 1 that Awake sets.
    speedText->SetText("x1");
    bar->textSpeed = speedText;
    bar->buttonSpeed = speed->gameObject();
    manager.BindKey("F", speed, "Game speed");
    Button* settings =
        MakeButton(*row, "Settings", kRight, {-12, 0}, {106, 96}, kCard, [bar] { bar->OpenSettings(); });
    Picture(*settings->gameObject(), visual_ids::kUiSettings, kCentre, {0, 0}, {70, 70});
    manager.BindKey("O", settings, "Settings");

    // The experience bar just below.
    GameObject* exp = KeptInside(Node("Experience", canvas, kTop, kTop, {0, 158}, {700, 44}));
    // The experience bar and the hint below hang on the canvas rather than on the top bar's row,
    // so the row's shrinking does not affect them.
    Fill(*exp, kPanel, 22.0f, false);
    GameObject* fill = Stretched("Fill", *exp, 4, 4, 4, 4);
    Image* fillImage = Fill(*fill, kAccent, 18.0f, false);
    // UpdateExp shows progress through the fill amount, which needs the filled image type.
    fillImage->type = Image::Type::Filled;
    wallet->expFill = fillImage;
    wallet->textExp = Text(*Stretched("Text", *exp), 30.0f);

    // The hint to put idle workers to work.
    GameObject* hint = KeptInside(Node("BuildHint", canvas, kTop, kTop, {0, 214}, {760, 90}));
    Fill(*hint, kAccent, 26.0f, false);
    bar->textTooltip = Text(*Stretched("Text", *hint, 20, 4, 20, 4), 34.0f, kDark);
    bar->tooltipBuildTowers = hint;
    // Stays hidden until UpdateWorkersCount finds that there are workers to place and spots to
    // place them on.
    hint->SetActive(false);
    return bar;
}

// The speed outlives the component because it belongs to the program, not to the bar. Without this
// reset a bar made after a scene load could show "x1" while the old factor still counted.
void UITopBar::Awake() {
    chosenSpeed = 1.0f;
}

// Once the bar is gone, SpeedFactor reports the plain speed again.
void UITopBar::OnDestroy() {
    chosenSpeed = 1.0f;
}

float UITopBar::SpeedFactor() {
    return chosenSpeed;
}

void UITopBar::OnEnable() {
    // A placeholder until the first event or the delayed update brings real numbers.
    SetText(textWorkers, "0/0");
    EventBroker::RegisterEvent(events::kWorkersChange, this, &UITopBar::UpdateWorkersCount);
    // The start of a wave and a change of the tutorial mode do not alter the count itself, but
    // they decide whether the hint may show, so they run the same update.
    EventBroker::RegisterEvent(events::kTutorialMode, this, &UITopBar::UpdateWorkersCount);
    EventBroker::RegisterEvent(events::kWaveStart, this, &UITopBar::UpdateWorkersCount);
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &UITopBar::SetTranslations);
    StartCoroutine(DelayUpdate());
}

// Mirrors OnEnable pair by pair. An event added there needs its line here too, or a disabled bar
// would go on being called.
void UITopBar::OnDisable() {
    EventBroker::UnregisterEvent(events::kWorkersChange, this, &UITopBar::UpdateWorkersCount);
    EventBroker::UnregisterEvent(events::kTutorialMode, this, &UITopBar::UpdateWorkersCount);
    EventBroker::UnregisterEvent(events::kWaveStart, this, &UITopBar::UpdateWorkersCount);
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &UITopBar::SetTranslations);
}

platform::Routine UITopBar::DelayUpdate() {
    co_await platform::WaitForSeconds(1.0f);
    UpdateWorkersCount();
}

// Without a worker manager both numbers are 0, which also keeps the hint hidden. With 2 free
// workers out of 5 the text reads "2/5".
void UITopBar::UpdateWorkersCount() {
    const WorkerManager* workers = WorkerManager::Instance.Get();
    _freeWorkers = workers != nullptr ? workers->GetFreeWorkers() : 0;
    const int total = workers != nullptr ? workers->GetTotalWorkers() : 0;
    SetText(textWorkers, GameTranslations::t("{0}/{1}", _freeWorkers, total));
    const bool buildings =
        BuildingManager::Instance && BuildingManager::Instance->GetFreeBuildingSpotsPercent() > 0;
    // The hint needs all four at once: no tutorial, no active wave, a free worker and a free
    // building spot. Its text is refreshed only on this branch, as it contains the number of free
    // workers.
    if (!TutorialRuns() && !WaveSeam::WaveActive() && _freeWorkers > 0 && buildings) {
        SetShown(tooltipBuildTowers, true);
        SetTranslations();
    } else {
        SetShown(tooltipBuildTowers, false);
    }
}

void UITopBar::SetTranslations() {
    const GameData* data = DataManager::CurrentGameData();
    if (data == nullptr || data->settings.tooltipWorkers.empty()) {
        return;
    }
    const auto& keys = data->settings.tooltipWorkers;
    // The first key is for one worker and the second for several: 1 free worker takes keys[0], 3
    // take keys[1]. If only one key is configured, it serves for any number.
    const std::string& key = _freeWorkers > 1 && keys.size() > 1 ? keys[1] : keys[0];
    SetText(textTooltip, GameTranslations::t(key, _freeWorkers));
}

void UITopBar::OpenSettings() {
    ShowPopup(PopupManager::Instance->settingsPopup.Get());
}

void UITopBar::ToggleGameSpeed() {
    // Steps to the next entry of _gameSpeed and wraps to the first after the last.
    _curSpeed = (_curSpeed + 1) % static_cast<int>(_gameSpeed.size());
    const int factor = _gameSpeed[static_cast<size_t>(_curSpeed)];
    // A boosted wave stays boosted at the new speed.
    const float boost = platform::Time::timeScale() / chosenSpeed;
    // The boost has to be worked out before this line, while chosenSpeed still holds the old
    // factor. Example: a time scale of 3 at speed 2 is a boost of 1.5, so switching to speed 1
    // gives 1.5. A time scale of 0 stays 0.
    chosenSpeed = static_cast<float>(factor);
    platform::Time::SetTimeScale(boost * chosenSpeed);
    SetText(textSpeed, "x" + std::to_string(factor));
}

void UITopBar::Reload() {
    platform::SceneManager::LoadScene(platform::SceneManager::GetActiveSceneName());
}

// ---- wallet

void UIWallet::CreateFlyers(platform::GameObject& canvas) {
    using namespace ui_layout;
    using namespace ui_style;
    boltSprite = std::string(visual_ids::kUiBolt);
    dropSprite = std::string(visual_ids::kUiDrop);
    // A fixed pool, made once. An inactive image is free and an active one is in flight;
    // StartFlights and MoveFlights use no other flag for this.
    for (auto& flyer : flyers) {
        // Anchored at the canvas origin, so MoveFlights can write canvas coordinates straight into
        // the anchored position.
        GameObject* object = Node("RewardFlyer", canvas, {0, 0}, kCentre, {0, 0}, {64, 64});
        auto* image = object->AddComponent<Image>();
        image->sprite = boltSprite;
        image->preserveAspect = true;
        // A coin in flight must not catch taps meant for the buttons under it.
        image->raycastTarget = false;
        flyer = image;
        object->SetActive(false);
    }
}

// The events only report changes, so the first values are read here.
void UIWallet::Start() {
    UpdateWallet();
    UpdateExp();
}

void UIWallet::OnEnable() {
    EventBroker::RegisterEvent(events::kWalletUpdate, this, &UIWallet::UpdateWallet);
    EventBroker::RegisterEvent(events::kExpUpdate, this, &UIWallet::UpdateExp);
    // These three only start a pop; the numbers change through the wallet update event.
    EventBroker::RegisterEvent(events::kWalletBadges, this, &UIWallet::AnimateBadges);
    EventBroker::RegisterEvent(events::kWalletBolts, this, &UIWallet::AnimateBolts);
    EventBroker::RegisterEvent(events::kWalletDrops, this, &UIWallet::AnimateDrops);
}

void UIWallet::OnDisable() {
    EventBroker::UnregisterEvent(events::kWalletUpdate, this, &UIWallet::UpdateWallet);
    EventBroker::UnregisterEvent(events::kExpUpdate, this, &UIWallet::UpdateExp);
    EventBroker::UnregisterEvent(events::kWalletBadges, this, &UIWallet::AnimateBadges);
    EventBroker::UnregisterEvent(events::kWalletBolts, this, &UIWallet::AnimateBolts);
    EventBroker::UnregisterEvent(events::kWalletDrops, this, &UIWallet::AnimateDrops);
}

void UIWallet::UpdateWallet() {
    const SaveData* save = DataManager::CurrentSave();
    // Without a save the counters keep what they last showed.
    if (save == nullptr) {
        return;
    }
    SetText(textBolts, Misc::ToMoney(save->bolts, false));
    SetText(textDrops, Misc::ToMoney(save->drops, false));
    SetText(textBadges, Misc::ToMoney(save->badges, false));
}

void UIWallet::UpdateExp() {
    const ExperienceManager* experience = ExperienceManager::Instance.Get();
    if (experience == nullptr) {
        return;
    }
    if (expFill) {
        expFill->SetFillAmount(experience->GetGoalPercent());
    }
    // Experience is fractional inside and shown whole. The rounding affects the text only, while
    // the bar's fill uses the exact share.
    const auto current = static_cast<long long>(std::nearbyint(experience->ExpCurrent()));
    const auto goal = static_cast<long long>(std::nearbyint(experience->NextGoal()));
    SetText(textExp, GameTranslations::t("{0}/{1}", current, goal));
    _expInited = true;
}

void UIWallet::AnimateBolts() {
    // The slots of _pop are 0 for bolts, 1 for drops and 2 for badges, the same order as the
    // counter arrays in MoveFlights and Update. Setting the full time during a pop starts it over.
    _pop[0] = kPopTime;
}

void UIWallet::AnimateDrops() {
    _pop[1] = kPopTime;
}

void UIWallet::AnimateBadges() {
    _pop[2] = kPopTime;
}

void UIWallet::StartFlights() {
    platform::Camera* camera = platform::Camera::main();
    const auto* canvas = gameObject()->GetComponentInParent<platform::ui::Canvas>();
    if (camera == nullptr || canvas == nullptr) {
        // The start points cannot be converted without a camera and a canvas. The queue is emptied
        // rather than kept, or Update would come back here each frame and old flights would set
        // off late.
        RewardFlights::Clear();
        return;
    }
    RewardFlights::Drain([&](const RewardFlights::Flight& flight) {
        // Takes the first free image. When all are in flight the loop runs out and this reward
        // gets no animation.
        for (size_t i = 0; i < kFlyers; ++i) {
            platform::ui::Image* image = flyers[i].Get();
            if (image == nullptr || image->gameObject()->activeSelf()) {
                continue;
            }
            const platform::Vector3 screen = camera->WorldToScreenPoint(flight.from);
            const bool drops = flight.kind == RewardFlights::Kind::Drops;
            // The start is stored in canvas coordinates, converted once from world to screen to
            // canvas, so later camera movement does not bend the path. Drops fly to counter 1,
            // everything else to counter 0.
            _flights[i] = {canvas->ScreenToCanvas({screen.x, screen.y}), drops ? 1 : 0, 0.0f};
            image->sprite = drops ? dropSprite : boltSprite;
            // Marks the image as taken at once, so the next flight of the same drain picks another
            // one.
            image->gameObject()->SetActive(true);
            break;
        }
    });
}

// A flying coin starts with a hop away from its counter, then speeds up into it (ease-in),
// shrinking to the size of the counter's icon.
void UIWallet::MoveFlights() {
    // Indexed by Flight::counter, in the same order as _pop.
    const platform::Ref<platform::GameObject>* counters[3] = {&boltAmount, &dropAmount, &expAmount};
    for (size_t i = 0; i < kFlyers; ++i) {
        platform::ui::Image* image = flyers[i].Get();
        if (image == nullptr || !image->gameObject()->activeSelf()) {
            continue;
        }
        Flight& flight = _flights[i];
        const platform::GameObject* counter = counters[flight.counter]->Get();
        auto* target = counter != nullptr ? counter->GetComponent<platform::ui::RectTransform>() : nullptr;
        // Real time, so a flight takes equally long at each game speed and goes on while the game
        // time stands still.
        flight.age += platform::Time::unscaledDeltaTime();
        // Arrival, or no counter to fly to: the image returns to the pool and the counter's pop is
        // set off. Update handles pops after this call, so it begins in the same frame.
        if (target == nullptr || flight.age >= kFlightTime) {
            image->gameObject()->SetActive(false);
            _pop[static_cast<size_t>(flight.counter)] = kPopTime;
            continue;
        }
        const platform::ui::Rect& rect = target->rect();
        // The counter's icon sits at its left end.
        const platform::Vector2 to{rect.x + 0.22f * rect.width, rect.y + 0.5f * rect.height};
        const float t = flight.age / kFlightTime;
        const float ease = t * t;
        // The hop is 0 at both ends, so the path starts at the reward and meets the counter.
        // Halfway, at t = 0.5, the coin has covered 0.25 of the way and is pushed 90 * 1 * 0.5 =
        // 45 units down, since y grows downwards.
        const float hop = 90.0f * std::sin(t * 3.14159265f) * (1.0f - t);
        auto* place = image->gameObject()->GetComponent<platform::ui::RectTransform>();
        if (place != nullptr) {
            place->anchoredPosition = {flight.from.x + (to.x - flight.from.x) * ease,
                                       flight.from.y + (to.y - flight.from.y) * ease + hop};
        }
        // From 1.15 at the start through 0.975 halfway to 0.8 at the end.
        const float scale = 1.15f - 0.35f * t;
        image->gameObject()->SetLocalScale({scale, scale, 1.0f});
    }
}

// A counter grows a little and settles back as its currency changes.
void UIWallet::Update() {
    // Has to come before MoveFlights: StartFlights activates an image without placing it, and
    // MoveFlights gives it its position in the same frame. The other way round it would show for a
    // frame where its last flight ended.
    if (RewardFlights::waiting() > 0) {
        StartFlights();
    }
    MoveFlights();
    const platform::Ref<platform::GameObject>* counters[3] = {&boltAmount, &dropAmount, &expAmount};
    for (size_t i = 0; i < 3; ++i) {
        if (_pop[i] <= 0 || !*counters[i]) {
            continue;
        }
        // The remaining time runs from 0.2 to 0, so the sine rises and falls once and the card
        // peaks at 1.25 halfway. Stopping at exactly 0 makes the last scale 1, so no card stays
        // enlarged.
        _pop[i] = std::max(0.0f, _pop[i] - platform::Time::unscaledDeltaTime());
        const float t = _pop[i] / kPopTime;
        const float scale = 1.0f + 0.25f * std::sin(t * 3.14159265f);
        (*counters[i])->SetLocalScale({scale, scale, 1.0f});
    }
}

// ---- bottom bar

UIBottomBar* UIBottomBar::Create(platform::GameObject& canvas, PopupManager& manager) {
    using namespace ui_layout;
    using namespace ui_style;
    // The component sits on this holder and only the bar inside it is hidden. The holder stays
    // active, so the event that ends a wave still arrives and can bring the bar back.
    GameObject* holder = Node("BottomBar", canvas, kBottom, kBottom, {0, 0}, {0, 200});
    holder->GetComponent<platform::ui::RectTransform>()->SetAnchors({0, 1}, {1, 1});
    auto* bottom = holder->AddComponent<UIBottomBar>();
    GameObject* bar = Stretched("Bar", *holder);
    Fill(*bar, kPanel, 0.0f);
    // Five menus across the reference width: the row shrinks as a whole on a narrower canvas.
    GameObject* menuRow = KeptInside(At("Row", *bar, kBottom, {0, 0}, {1080, 200}), 0.0f);
    auto* row = menuRow->AddComponent<platform::ui::HorizontalLayoutGroup>();
    // The row just fits its 1080: five cells of 196, four gaps of 12 and a padding of 14 at both
    // ends make 1056. A sixth menu or wider cells would need new sizes.
    row->SetPadding(14.0f);
    row->spacing = 12.0f;
    bottom->bar = bar;
    struct Entry {
        const char* name;
        std::string_view icon;
        const char* key;
        void (UIBottomBar::*open)();
    };
    // The position in this list is the menu's index in menus, in the thresholds of CheckMenus and
    // in the notification methods, so a new order has to be carried over to all of them.
    const Entry entries[5] = {{"Troops", visual_ids::kUiTroops, "T", &UIBottomBar::OpenTroops},
                              {"Towers", visual_ids::kUiTowers, "G", &UIBottomBar::OpenTowers},
                              {"Tasks", visual_ids::kUiTasks, "K", &UIBottomBar::OpenTasks},
                              {"Rewards", visual_ids::kUiDailyReward, "R", &UIBottomBar::OpenRewards},
                              {"Library", visual_ids::kUiLibrary, "L", &UIBottomBar::OpenUpgrades}};
    for (size_t i = 0; i < 5; ++i) {
        const Entry& entry = entries[i];
        GameObject* cell = GameObject::Create(entry.name, menuRow);
        cell->AddComponent<platform::ui::RectTransform>()->sizeDelta = {196, 172};
        Image* face = Fill(*cell, kCard, 24.0f);
        auto* button = cell->AddComponent<Button>();
        button->targetGraphic = face;
        // The listener outlives the local list of entries, so it takes its own copy of the method
        // pointer.
        const auto open = entry.open;
        button->onClick.AddListener([bottom, open] { (bottom->*open)(); });
        Picture(*cell, entry.icon, kTop, {0, 10}, {100, 100});
        Caption(*cell, entry.name, kBottom, {0, -8}, {186, 52}, 32.0f);
        // Covers the cell while the menu is locked; CheckMenus shows it and writes the wave needed
        // into its text.
        GameObject* locked = Stretched("Locked", *cell);
        Fill(*locked, kLocked, 24.0f, false);
        Picture(*locked, visual_ids::kUiLock, kTop, {0, 14}, {64, 64});
        Label* unlock = TextAt(*locked, "Unlock", kBottom, {0, -8}, {186, 80}, kSmallSize);
        bottom->menus[i] = {locked, button, unlock};
        manager.BindKey(entry.key, button, entry.name);
        // Only tasks, rewards and the library (2, 3 and 4) have a badge. Each starts hidden and is
        // stored in the field its notification method uses.
        if (i >= 2) {
            GameObject* badge = At("Notification", *cell, kTopRight, {6, -6}, {54, 54});
            Image* dot = Fill(*badge, kRed, 27.0f, false);
            dot->sprite = std::string(visual_ids::kUiNotification);
            badge->SetActive(false);
            (i == 2   ? bottom->questsNofication
             : i == 3 ? bottom->dailyNotification
                      : bottom->libraryNotification) = badge;
        }
    }
    return bottom;
}

void UIBottomBar::OnEnable() {
    EventBroker::RegisterEvent(events::kQuestClaimable, this, &UIBottomBar::QuestNotification);
    EventBroker::RegisterEvent(events::kDailyAvailable, this, &UIBottomBar::DailyNotification);
    EventBroker::RegisterEvent(events::kLibraryUpgrade, this, &UIBottomBar::LibraryNotification);
    EventBroker::RegisterEvent(events::kWaveStart, this, &UIBottomBar::HideBottomBar);
    EventBroker::RegisterEvent(events::kWaveEnd, this, &UIBottomBar::CheckMenus);
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &UIBottomBar::DelayCheckMenus);
    // Sets up the locks at once, without waiting for the next wave to end.
    CheckMenus();
}

// Removes exactly what OnEnable registered; the two lists have to be changed together.
void UIBottomBar::OnDisable() {
    EventBroker::UnregisterEvent(events::kQuestClaimable, this, &UIBottomBar::QuestNotification);
    EventBroker::UnregisterEvent(events::kDailyAvailable, this, &UIBottomBar::DailyNotification);
    EventBroker::UnregisterEvent(events::kLibraryUpgrade, this, &UIBottomBar::LibraryNotification);
    EventBroker::UnregisterEvent(events::kWaveStart, this, &UIBottomBar::HideBottomBar);
    EventBroker::UnregisterEvent(events::kWaveEnd, this, &UIBottomBar::CheckMenus);
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &UIBottomBar::DelayCheckMenus);
}

// Brings the bar back and works out the locks from the current wave. Without game data the
// thresholds are all 0, so each menu is open from wave 0 on.
void UIBottomBar::CheckMenus() {
    _visible = true;
    SetShown(bar, true);
    const GameData* data = DataManager::CurrentGameData();
    const int32_t wave = WaveSeam::WaveNumber();
    const std::array<int32_t, 5> thresholds =
        data == nullptr ? std::array<int32_t, 5>{}
                        : std::array<int32_t, 5>{
                              data->settings.menuTroopsEnabledAtWave, data->settings.menuTowersEnabledAtWave,
                              data->settings.menuTasksEnabledAtWave, data->settings.menuRewardEnabledAtWave,
                              data->settings.menuLibraryEnabledAtWave};
    for (size_t i = 0; i < menus.size(); ++i) {
        // The threshold itself already opens the menu: with a threshold of 3 it is locked at wave
        // 2, showing the translated "Complete WAVE 3", and open at wave 3.
        const bool open = wave >= thresholds[i];
        if (menus[i].button) {
            menus[i].button->interactable = open;
        }
        SetShown(menus[i].disabled, !open);
        if (!open) {
            SetText(menus[i].textUnlock, GameTranslations::t("Complete WAVE {0}", thresholds[i]));
        }
    }
    if (wave < thresholds[2]) {
        SetShown(questsNofication, false);
    } else {
        // Comes after the loop above because QuestNotification reads whether the tasks button is
        // interactable; an earlier check would meet the old lock state. QuestManager::Instance has
        // to exist once the tasks menu is open.
        QuestManager::Instance->CheckQuestsForNotification();
    }
    // The badges of the rewards and the library are only taken away here, while their menu is
    // locked. For an open menu they stay as the last event left them.
    if (wave < thresholds[3]) {
        SetShown(dailyNotification, false);
    }
    if (wave < thresholds[4]) {
        SetShown(libraryNotification, false);
    }
}

// Puts the check off to the next frame, so the unlock texts are translated after the dispatch of
// the language event rather than in the middle of it.
void UIBottomBar::DelayCheckMenus() {
    StartCoroutine(NextFrameCheck());
}

platform::Routine UIBottomBar::NextFrameCheck() {
    co_await platform::NextFrame();
    CheckMenus();
}

void UIBottomBar::HideBottomBar() {
    _visible = false;
    SetShown(bar, false);
}

// Changes the bar only and leaves _visible as it was, unlike HideBottomBar and CheckMenus, which
// set both.
void UIBottomBar::ShowContent(bool available) {
    SetShown(bar, available);
}

namespace {
// The button's interactable flag doubles as the menu's lock state, set by CheckMenus. A missing
// button counts as locked.
bool Interactable(const platform::Ref<platform::ui::Button>& button) {
    return button && button->interactable;
}
}  // namespace

// A claimable quest shows the badge only outside the tutorial and with the menu unlocked. In any
// other case the call hides it, so a false event also clears an old badge.
void UIBottomBar::QuestNotification(bool claimable) {
    SetShown(questsNofication, claimable && !TutorialRuns() && Interactable(menus[2].button));
}

void UIBottomBar::DailyNotification(bool available) {
    SetShown(dailyNotification, available && !TutorialRuns() && Interactable(menus[3].button));
}

// Does not look at the tutorial as the other two do. Instead the badge stays away while the
// library popup is open, since the player is already looking at it.
void UIBottomBar::LibraryNotification(bool available) {
    const bool libraryOpen =
        PopupManager::Instance->upgradeCentralPopup && PopupManager::Instance->upgradeCentralPopup->IsOpen();
    SetShown(libraryNotification, available && Interactable(menus[4].button) && !libraryOpen);
}

// This and the four methods below are called through the method pointers in the entries of Create,
// by a tap or by the bound key.
void UIBottomBar::OpenTroops() {
    ShowPopup(PopupManager::Instance->troopsPopup.Get());
}

void UIBottomBar::OpenTowers() {
    ShowPopup(PopupManager::Instance->towersPopup.Get());
}

void UIBottomBar::OpenTasks() {
    ShowPopup(PopupManager::Instance->tasksPopup.Get());
}

void UIBottomBar::OpenRewards() {
    ShowPopup(PopupManager::Instance->dailyRewardPopup.Get());
}

void UIBottomBar::OpenUpgrades() {
    ShowPopup(PopupManager::Instance->upgradeCentralPopup.Get());
}

}  // namespace morvale
