/*
 * Plays the game by taps, drags and keys: Update captures a view, Decide picks at most one action
 * from it, and Perform hands that to the input. Between waves, Normal mode keeps one plan at a
 * time in _intent; ChooseIntent picks it and Continue carries it one step further per look until
 * Done or GiveUp clears it. Views last for a single look, so a plan holds a kind, a slot and a
 * text but no pointers. _settled collects the keys of plans to leave alone and is emptied when a
 * wave starts or the game is over.
 */
#include "bot/player_bot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/time.h"

namespace morvale {
namespace {

using Building = InterfaceView::Building;

// Limits a plan's turns, not strictly its presses: BetweenWaves also counts a look that ends
// without an action. Turns 1 to 10 are played, the 11th gives the plan up.
constexpr int32_t kMostPresses = 10;
// The bottom bar's menu that holds an upgrade category's list.
const char* MenuOf(const std::string& category) {
    if (category == "library") {
        return "Library";
    }
    if (category == "troops") {
        return "Troops";
    }
    if (category == "towers") {
        return "Towers";
    }
    // Null means that the bot knows no list to open for the category; ChooseUpgrade passes such
    // upgrades over.
    return nullptr;
}

// The pointers lead into view.buildings, so they are good only while that view lives and must not
// be kept past the look.
std::vector<const Building*> Standing(const InterfaceView& view, const char* type) {
    std::vector<const Building*> found;
    for (const Building& building : view.buildings) {
        if (building.type == type && building.state != "Destroyed") {
            found.push_back(&building);
        }
    }
    return found;
}

bool PopupShows(const InterfaceView& view, const std::string& prefix) {
    return view.FindPrefix(view.TopPopup() + prefix) != nullptr;
}

}  // namespace

// Identifies a plan in _settled. The press count is left out, so a plan matches its key whatever
// turn it has reached; a hut planned for slot 4 gives the kind's number followed by ":4:Hut".
std::string PlayerBot::Intent::Key() const {
    return std::to_string(static_cast<int>(kind)) + ":" + std::to_string(slot) + ":" + what;
}

PlayerBot* PlayerBot::Create(Mode mode, int32_t seed) {
    platform::GameObject* object = platform::GameObject::Create("PlayerBot");
    platform::DontDestroyOnLoad(object);
    auto* bot = object->AddComponent<PlayerBot>();
    bot->mode = mode;
    // The seed decides the first specialisation, 0 to 2, and later the random pauses between
    // waves.
    bot->_random.seed(static_cast<uint32_t>(seed));
    bot->_firstSpecialisation = static_cast<int32_t>(bot->_random() % 3);
    return bot;
}

void PlayerBot::Update() {
    const float dt = platform::Time::deltaTime();
    platform::Input* input = platform::Input::Current();
    if (input == nullptr) {
        return;
    }
    // Counted in unscaled time, so the gap between presses does not change with the game's speed;
    // the wave and game-over clocks use the scaled dt.
    _wait -= platform::Time::unscaledDeltaTime();
    // Queued input is played out first, or the bot would decide on a screen that its last press
    // has not changed yet. No view is taken here, so _waveWasActive is the answer of the last
    // look.
    if (input->HasPendingEvents() || _wait > 0) {
        // Time still passes for the pauses the bot keeps.
        _sinceWaveEnd += _waveWasActive ? 0 : dt;
        return;
    }
    const InterfaceView view = InterfaceView::Capture();
    if (!view.available) {
        return;
    }
    // A wave has just started, so the plans of the break are void. This compares with the previous
    // look and must come before _waveWasActive is updated.
    if (view.wave.active && !_waveWasActive) {
        _settled.clear();
        _intent = {};
    }
    _waveWasActive = view.wave.active;
    _sinceWaveEnd = view.wave.active ? 0 : _sinceWaveEnd + dt;
    _sinceGameOver = view.wave.gameOver ? _sinceGameOver + dt : 0;
    // A menu once seen stays in the set, so the choosers can count on it even when its button is
    // not in the current view.
    for (const char* menu : {"Troops", "Towers", "Tasks", "Rewards", "Library"}) {
        if (view.Find(std::string("BottomBar/") + menu) != nullptr) {
            _menus.insert(menu);
        }
    }
    // What a closing popup still covers is looked at again once it is gone.
    const BotAction action = view.popupClosing ? BotAction{} : Decide(view);
    Perform(action);
    _wait = action.Acts() ? pressInterval : lookInterval;
}

// Needs no null check of its own, as Update returns before deciding when there is no Input.
void PlayerBot::Perform(const BotAction& action) {
    platform::Input* input = platform::Input::Current();
    switch (action.kind) {
        case BotAction::Kind::None:
            return;
        case BotAction::Kind::Tap:
            input->Tap(action.from);
            return;
        case BotAction::Kind::Drag:
            input->Drag(action.from, action.to, 8);
            return;
        case BotAction::Kind::Key:
            input->Key(action.key);
            return;
    }
}

// The first case that applies wins: game over, a running advertisement, the tutorial, then the
// wave or the break. Counters and the plan already change while deciding, so call it once per look
// and perform what it returns.
BotAction PlayerBot::Decide(const InterfaceView& view) {
    if (view.wave.gameOver) {
        // The game-over popup's button, once the player has read it.
        _intent = {};
        _settled.clear();
        if (_sinceGameOver > 2.0f) {
            if (BotAction restart = GuidanceBot::Press(view, "GameOverPopup/Restart"); restart.Acts()) {
                ++_restarts;
                // Starts the two-second wait again, so a popup that still shows at the next look
                // is not pressed at once.
                _sinceGameOver = 0;
                return restart;
            }
        }
        return {};
    }
    // An advertisement plays to its end.
    if (view.watchingAd) {
        return {};
    }
    // A step shows (the closing word after the third wave shows without holding the controls).
    if (mode == Mode::Normal && (view.tutorial.active || view.tutorial.step > 0)) {
        BotAction action = GuidanceBot::FollowTutorial(view);
        if (view.tutorial.step == 4 && action.Acts()) {
            ++_wavesStarted;
        }
        return action;
    }
    if (view.wave.active) {
        return DuringWave(view);
    }
    return BetweenWaves(view);
}

// An open popup is closed before any tower is tapped. Only the first ready tower in the list gets
// a tap; the next one has its turn on a later look.
BotAction PlayerBot::DuringWave(const InterfaceView& view) {
    if (mode == Mode::Passive) {
        return {};
    }
    if (!view.popups.empty()) {
        return GuidanceBot::ClosePopup(view);
    }
    // A tap on a tower starts its ready abilities.
    for (const Building& building : view.buildings) {
        if (building.abilityReady && building.state == "Active" && building.tappable) {
            return BotAction::Tap(building.rect.Centre());
        }
    }
    return {};
}

// Passive mode skips the planning and only closes popups and starts waves. Normal mode gets that
// far when no plan is held, also in the look where Continue has just ended one without an action.
BotAction PlayerBot::BetweenWaves(const InterfaceView& view) {
    ++_decisions;
    if (mode == Mode::Normal) {
        if (_intent.kind == Intent::Kind::None) {
            ChooseIntent(view);
        }
        if (_intent.kind != Intent::Kind::None) {
            if (++_intent.presses > kMostPresses) {
                GiveUp();
            } else if (BotAction action = Continue(view); action.Acts()) {
                return action;
            }
        }
        // The plan is still held but has nothing to press, so the bot waits. Without this return,
        // the code below could close the popup the plan works in or start the wave.
        if (_intent.kind != Intent::Kind::None) {
            return {};
        }
        // The teaser's advertisement, now and then.
        if (view.popups.empty() && _decisions % 3 == 0 && !_settled.contains("Teaser")) {
            if (const InterfaceView::Element* teaser = view.FindPrefix("AdTeaser/Watch")) {
                // Settled before the tap, so the teaser is tried once a break whatever the tap
                // brings. The bare word cannot clash with a plan's key, which starts with a
                // number.
                _settled.insert("Teaser");
                return BotAction::Tap(teaser->rect.Centre());
            }
        }
    }
    // Whatever popup is still open (an upgrade just bought, a reward) has been read.
    if (!view.popups.empty()) {
        return GuidanceBot::ClosePopup(view);
    }
    if (ReadyForWave(view)) {
        if (BotAction press = GuidanceBot::Press(view, "WaveButton/Start"); press.Acts()) {
            ++_wavesStarted;
            // Drawn anew with each wave started here: ReadyForWave holds the following break open
            // for at least these 4 to 8 seconds.
            _pause = std::uniform_real_distribution<float>(4.0f, 8.0f)(_random);
            return press;
        }
    }
    return {};
}

bool PlayerBot::ReadyForWave(const InterfaceView& view) const {
    if (mode == Mode::Passive) {
        return _sinceWaveEnd > 3.0f;
    }
    if (_sinceWaveEnd < _pause) {
        return false;
    }
    bool building = false;
    for (const Building& each : view.buildings) {
        building = building || each.state == "Building";
    }
    // Every tower's workers inside it (those out for loot come back first).
    const std::vector<const Building*> towers = Standing(view, "Tower");
    // An empty list counts as not manned, because the loop would otherwise leave this true;
    // without towers the wave starts only after the 45 seconds.
    bool manned = !towers.empty();
    for (const Building* tower : towers) {
        manned = manned && tower->state == "Active" && tower->workersInside >= tower->workers;
    }
    // A beginner waits for the workers out collecting loot, but not for ever.
    return (!building && manned) || _sinceWaveEnd > 45.0f;
}

void PlayerBot::Begin(Intent::Kind kind, int32_t slot, std::string what) {
    _intent = {kind, slot, std::move(what), 0};
}

// Unlike Done, this settles an upgrade too, so one that could not be reached is not planned again
// in this break. The key has to be taken before _intent is reset.
void PlayerBot::GiveUp() {
    _settled.insert(_intent.Key());
    _intent = {};
}

void PlayerBot::Done() {
    // An upgrade may be bought again; every other plan is done for this break.
    if (_intent.kind != Intent::Kind::Upgrade) {
        _settled.insert(_intent.Key());
    }
    _intent = {};
}

// Starts the first plan that is possible, in the order of the tests below. The caller reads
// _intent and not the result.
bool PlayerBot::ChooseIntent(const InterfaceView& view) {
    // The key is built from the same kind, slot and text that Begin receives below; if they
    // differed, a settled plan would not be recognised.
    const auto fresh = [this](Intent::Kind kind, int32_t slot, const std::string& what) {
        return !_settled.contains(Intent{kind, slot, what, 0}.Key());
    };
    if (view.notifications.tasks && fresh(Intent::Kind::Tasks, -1, "")) {
        Begin(Intent::Kind::Tasks, -1, "");
        return true;
    }
    if (view.notifications.daily && fresh(Intent::Kind::Daily, -1, "")) {
        Begin(Intent::Kind::Daily, -1, "");
        return true;
    }
    if (ChooseUpgrade(view)) {
        return true;
    }
    // Drops on a specialisation: the next of the bot's own order of the three that the drops
    // cover, so they never wait on a dear one.
    for (int32_t offset = 0; offset < 3 && _menus.contains("Towers"); ++offset) {
        // The starting point moves on with each finished specialisation. With _firstSpecialisation
        // 2 and one done, (2 + 1 + 0) % 3 is 0, so Gunner is tried first, then Sniper, then
        // Bomber.
        static const char* const kOrder[] = {"Gunner", "Sniper", "Bomber"};
        const std::string type = kOrder[(_firstSpecialisation + _specialisations + offset) % 3];
        const float price = type == "Sniper"   ? view.specialisationPrices.sniper
                            : type == "Gunner" ? view.specialisationPrices.gunner
                                               : view.specialisationPrices.bomber;
        if (view.wallet.drops >= price) {
            for (const Building* tower : Standing(view, "Tower")) {
                if (tower->towerType == "Normal" && tower->state == "Active" &&
                    fresh(Intent::Kind::Specialise, tower->slot, type)) {
                    Begin(Intent::Kind::Specialise, tower->slot, type);
                    return true;
                }
            }
        }
    }
    // The special abilities a specialised tower's popup offers, once a break.
    for (const Building* tower : Standing(view, "Tower")) {
        if (tower->towerType != "Normal" && tower->state == "Active" &&
            fresh(Intent::Kind::Abilities, tower->slot, "")) {
            Begin(Intent::Kind::Abilities, tower->slot, "");
            return true;
        }
    }
    if (ChooseBuilding(view)) {
        return true;
    }
    // This succeeds only when no worker is free: with one free, ChooseBuilding takes any spot that
    // BestSpot still offers, and both searches skip the same spots. The three towers also give
    // BestSpot a height to measure from.
    if (view.wave.wallsRemaining > 0 && Standing(view, "Tower").size() >= 3) {
        if (const InterfaceView::Spot* spot = BestSpot(view, true)) {
            Begin(Intent::Kind::Build, spot->slot, "Wall");
            return true;
        }
    }
    return false;
}

bool PlayerBot::ChooseUpgrade(const InterfaceView& view) {
    // In the order a beginner values them: more hands first, then what makes towers hit harder.
    std::vector<const char*> wanted;
    // Upgrades are listed only once their menu's button has been seen, since InUpgradeList opens
    // the list through that button.
    if (_menus.contains("Troops")) {
        wanted.push_back("workers");
    }
    if (_menus.contains("Library")) {
        for (const char* id :
             {"tower_damage", "upgrade_rate_of_fire", "tower_hp", "tower_range", "upgrade_critical_hit"}) {
            wanted.push_back(id);
        }
    }
    if (_menus.contains("Towers")) {
        for (const char* id : {"tower_max_workers", "upgrade_enemy_bolts", "wall_hp"}) {
            wanted.push_back(id);
        }
    }
    if (_menus.contains("Troops")) {
        for (const char* id : {"worker_speed", "worker_capacity"}) {
            wanted.push_back(id);
        }
    }
    bool basicTowers = false;
    for (const Building* tower : Standing(view, "Tower")) {
        basicTowers = basicTowers || tower->towerType == "Normal";
    }
    // Whatever the wallet covers, the cheapest in bolts first.
    const InterfaceView::Upgrade* cheapest = nullptr;
    for (const char* id : wanted) {
        const InterfaceView::Upgrade* upgrade = view.UpgradeOf(id);
        if (upgrade == nullptr || !upgrade->affordable || MenuOf(upgrade->category) == nullptr ||
            _settled.contains(Intent{Intent::Kind::Upgrade, -1, id, 0}.Key())) {
            continue;
        }
        // Drops are kept for the towers' specialisations while a basic tower is left.
        if (upgrade->drops > 0 && basicTowers) {
            continue;
        }
        // Strictly less keeps the earlier id on a tie, so the order of `wanted` decides only
        // between equal prices: with workers and tower_damage both at 50 bolts, workers wins.
        if (cheapest == nullptr || upgrade->bolts < cheapest->bolts) {
            cheapest = upgrade;
        }
    }
    if (cheapest == nullptr) {
        return false;
    }
    Begin(Intent::Kind::Upgrade, -1, cheapest->id);
    return true;
}

bool PlayerBot::ChooseBuilding(const InterfaceView& view) {
    if (view.workers.free <= 0) {
        return false;
    }
    const std::vector<const Building*> towers = Standing(view, "Tower");
    // A hut once there are towers to defend it, so workers have somewhere to hide.
    const int32_t hutsWanted = towers.size() >= 2 ? 1 + view.workers.total / 8 : 0;
    // The division adds a hut per full eight workers: with two towers, 7 workers want one hut and
    // 8 want two.
    if (static_cast<int32_t>(Standing(view, "Hut").size()) < hutsWanted) {
        if (const InterfaceView::Spot* spot = BestSpot(view, false)) {
            Begin(Intent::Kind::Build, spot->slot, "Hut");
            return true;
        }
    }
    // Fill the towers up before building more, keeping one new tower per few waves.
    const int32_t towersWanted = 2 + view.wave.number / 2;
    const InterfaceView::Spot* spot = BestSpot(view, false);
    // The target orders the choices and is no cap. At wave number 4 it is 4: three towers and a
    // free spot lead straight to a new tower, while four are filled with workers first, and a
    // fifth follows when no worker plan is left.
    if (static_cast<int32_t>(towers.size()) >= towersWanted || spot == nullptr) {
        for (const Building* tower : towers) {
            if (tower->workers < tower->maxWorkers && tower->state != "Building" &&
                !_settled.contains(Intent{Intent::Kind::Workers, tower->slot, "", 0}.Key())) {
                Begin(Intent::Kind::Workers, tower->slot, "");
                return true;
            }
        }
    }
    if (spot != nullptr) {
        Begin(Intent::Kind::Build, spot->slot, "Tower");
        return true;
    }
    return false;
}

// Gives the spot with the lowest score, or null when none is left. Height weighs four times as
// much as the distance from the middle: for a tower, y 1 and x 3 score 7 and beat y 2 and x 0 with
// 8. For a wall above a highest tower at y 3, y 4 and x 2 score 2.
const InterfaceView::Spot* PlayerBot::BestSpot(const InterfaceView& view, bool forWall) const {
    const InterfaceView::Spot* best = nullptr;
    float bestScore = 0;
    float highestTower = -1e9f;
    for (const Building* tower : Standing(view, "Tower")) {
        highestTower = std::max(highestTower, tower->world.y);
    }
    for (const InterfaceView::Spot& spot : view.spots) {
        if (!spot.canBuild) {
            continue;
        }
        // A spot settled for one type is skipped for all three, so a place where a building was
        // just ordered or refused is not offered again in this break.
        bool settled = false;
        for (const char* type : {"Tower", "Hut", "Wall"}) {
            settled = settled || _settled.contains(Intent{Intent::Kind::Build, spot.slot, type, 0}.Key());
        }
        if (settled) {
            continue;
        }
        // Towers low and central; walls just above the highest tower.
        const float score = forWall
                                ? std::abs(spot.world.y - (highestTower + 1.0f)) * 4 + std::abs(spot.world.x)
                                : spot.world.y * 4 + std::abs(spot.world.x);
        if (best == nullptr || score < bestScore) {
            best = &spot;
            bestScore = score;
        }
    }
    return best;
}

BotAction PlayerBot::Continue(const InterfaceView& view) {
    switch (_intent.kind) {
        case Intent::Kind::None:
            return {};
        case Intent::Kind::Build:
            return ToSpot(view, _intent.slot, _intent.what);
        case Intent::Kind::Workers:
        case Intent::Kind::Specialise:
        case Intent::Kind::Abilities:
            return InTowerPopup(view);
        case Intent::Kind::Upgrade:
            return InUpgradeList(view);
        case Intent::Kind::Daily:
        case Intent::Kind::Tasks: {
            const bool daily = _intent.kind == Intent::Kind::Daily;
            const std::string popup = daily ? "PopupDailyReward" : "PopupTasks";
            if (view.TopPopup() == popup) {
                // Doubled by an advertisement every other time, when one is offered.
                const std::string button =
                    !daily ? "PopupTasks/Claim:"
                    : _decisions % 2 == 0 && view.Find("PopupDailyReward/Double") != nullptr
                        ? "PopupDailyReward/Double"
                        : "PopupDailyReward/Claim";
                if (const InterfaceView::Element* claim = view.FindPrefix(button);
                    claim != nullptr && (!daily || _intent.what.empty())) {
                    // The daily reward is claimed once: with the text set, the next look goes on
                    // to close the popup. Tasks keep an empty text and are claimed one per look
                    // until no claim button is left or the turns run out.
                    _intent.what = daily ? "claimed" : "";
                    return BotAction::Tap(claim->rect.Centre());
                }
                const BotAction close = GuidanceBot::ClosePopup(view);
                Done();
                return close;
            }
            if (!view.popups.empty()) {
                return GuidanceBot::ClosePopup(view);
            }
            BotAction open = GuidanceBot::Press(view, daily ? "BottomBar/Rewards" : "BottomBar/Tasks");
            if (!open.Acts()) {
                GiveUp();
            }
            return open;
        }
    }
    return {};
}

// Checks from the goal backwards, so each look enters at the step the screen has reached: the
// choice in the open menu, then a popup in the way, then the spot itself.
BotAction PlayerBot::ToSpot(const InterfaceView& view, int32_t slot, const std::string& choice) {
    if (view.buildMenuSlot == slot) {
        BotAction press = GuidanceBot::Press(view, "BuildMenu/" + choice);
        // Pressed, or refused by the menu: either way the plan is over.
        Done();
        return press;
    }
    if (!view.popups.empty()) {
        return GuidanceBot::ClosePopup(view);
    }
    const InterfaceView::Spot* spot = view.SpotAt(slot);
    // The spot may have been taken since the plan was made, so it is checked again in the new
    // view.
    if (spot == nullptr || !spot->canBuild) {
        GiveUp();
        return {};
    }
    return spot->tappable ? BotAction::Tap(spot->rect.Centre()) : BringIntoView(view, spot->rect.Centre());
}

BotAction PlayerBot::InTowerPopup(const InterfaceView& view) {
    const Building* tower = view.BuildingAt(_intent.slot);
    if (tower == nullptr || tower->state == "Destroyed" || tower->state == "Building") {
        GiveUp();
        return {};
    }
    // The popup must belong to the planned tower, but it may lie under another one, which is
    // closed first.
    const bool open = view.towerPopupSlot == _intent.slot && view.PopupOpen("TowerPopup");
    if (!open) {
        if (!view.popups.empty()) {
            return GuidanceBot::ClosePopup(view);
        }
        return tower->tappable ? BotAction::Tap(tower->rect.Centre())
                               : BringIntoView(view, tower->rect.Centre());
    }
    // What a purchase opens over the tower's popup has been read.
    if (view.TopPopup() != "TowerPopup") {
        return GuidanceBot::ClosePopup(view);
    }
    switch (_intent.kind) {
        case Intent::Kind::Workers:
            // One press per look, repeated until the tower is full, no worker is free or the
            // plan's turns are used up.
            if (tower->workers < tower->maxWorkers && view.workers.free > 0) {
                if (BotAction plus = GuidanceBot::Press(view, "TowerPopup/Plus"); plus.Acts()) {
                    return plus;
                }
            }
            Done();
            return {};
        case Intent::Kind::Specialise:
            // Success is read from the tower on a later look, and only then does the bot's order
            // of types move on.
            if (tower->towerType != "Normal") {
                ++_specialisations;
                Done();
                return {};
            }
            // Buy is looked for before the type: if the type came first, its button, while still
            // showing, would be pressed again and the purchase never confirmed.
            if (BotAction confirm = GuidanceBot::Press(view, "TowerPopup/Buy"); confirm.Acts()) {
                return confirm;
            }
            if (BotAction choose = GuidanceBot::Press(view, "TowerPopup/" + _intent.what); choose.Acts()) {
                return choose;
            }
            GiveUp();
            return {};
        case Intent::Kind::Abilities:
            if (const InterfaceView::Element* ability = view.FindPrefix("TowerPopup/Ability:")) {
                return BotAction::Tap(ability->rect.Centre());
            }
            Done();
            return {};
        default:
            return {};
    }
}

BotAction PlayerBot::InUpgradeList(const InterfaceView& view) {
    const InterfaceView::Upgrade* upgrade = view.UpgradeOf(_intent.what);
    // The wallet may have changed since the choice. Done leaves the upgrade unsettled, so it can
    // be planned again once it is affordable.
    if (upgrade == nullptr || !upgrade->affordable) {
        Done();
        return {};
    }
    const std::string cell = "/Upgrade:" + upgrade->id;
    if (PopupShows(view, cell)) {
        // PopupShows has just found this prefix in the same view, so the result is not null.
        const BotAction buy = BotAction::Tap(view.FindPrefix(view.TopPopup() + cell)->rect.Centre());
        Done();
        return buy;
    }
    if (PopupShows(view, "/Upgrade:")) {
        // The list is open but the cell lies outside its window: scroll down, then back up.
        const InterfaceView::Element* any = view.FindPrefix(view.TopPopup() + "/Upgrade:");
        const platform::Vector2 from = any->rect.Centre();
        // The turn count picks the direction: if turn 1 opened the list, turns 2 to 5 drag by -400
        // and turns 6 to 10 by +400.
        const float step = _intent.presses <= kMostPresses / 2 ? -400.0f : 400.0f;
        return BotAction::Drag(from, {from.x, from.y + step});
    }
    if (!view.popups.empty()) {
        return GuidanceBot::ClosePopup(view);
    }
    BotAction open = GuidanceBot::Press(view, std::string("BottomBar/") + MenuOf(upgrade->category));
    if (!open.Acts()) {
        GiveUp();
    }
    return open;
}

// Gives one vertical drag that narrows the gap, or none when the point is within 20 of the middle.
// A far point takes several looks, each counted as a turn of the plan.
BotAction PlayerBot::BringIntoView(const InterfaceView& view, platform::Vector2 point) const {
    const InterfaceView::ScreenRect& area = view.battlefieldArea;
    const platform::Vector2 centre = area.Centre();
    // The strip follows the finger: a drag by the gap between the point and the middle.
    const float gap = std::clamp(centre.y - point.y, -0.4f * area.height, 0.4f * area.height);
    if (std::abs(gap) < 20.0f) {
        return {};
    }
    // Half the gap lies on each side of the middle, which keeps both ends inside the area. With
    // height 1000, the middle at 500 and the point at 1000, the gap of -500 is cut to -400 and the
    // drag runs from 700 to 300.
    const platform::Vector2 from{centre.x, centre.y - gap * 0.5f};
    return BotAction::Drag(from, {from.x, from.y + gap});
}

}  // namespace morvale
