#include "bot/guidance_bot.h"

#include <vector>

#include "ui/interface_view.h"

namespace morvale {
namespace {

const InterfaceView::Building* FirstTower(const InterfaceView& view) {
    for (const InterfaceView::Building& building : view.buildings) {
        if (building.type == "Tower") {
            return &building;
        }
    }
    return nullptr;
}

bool Any(const InterfaceView& view, const char* type) {
    for (const InterfaceView::Building& building : view.buildings) {
        if (building.type == type) {
            return true;
        }
    }
    return false;
}

// A building step: the spot's menu opened, then its choice. The tower goes on the middle free
// spot (where the finger points), the hut on the first one, which keeps the middle for towers.
BotAction Build(const InterfaceView& view, const char* type, bool middle) {
    if (Any(view, type)) {
        return {};
    }
    if (view.buildMenuSlot >= 0) {
        if (BotAction press = GuidanceBot::Press(view, std::string("BuildMenu/") + type); press.Acts()) {
            return press;
        }
    }
    std::vector<const InterfaceView::Spot*> free;
    for (const InterfaceView::Spot& spot : view.spots) {
        if (spot.canBuild && spot.tappable) {
            free.push_back(&spot);
        }
    }
    if (free.empty()) {
        return {};
    }
    return BotAction::Tap(free[middle ? free.size() / 2 : 0]->rect.Centre());
}

// A step in the first tower's popup: opened by a tap on the tower, then the step's buttons.
BotAction InTowerPopup(const InterfaceView& view, const std::vector<std::string>& buttons) {
    const InterfaceView::Building* tower = FirstTower(view);
    if (tower == nullptr || tower->state != "Active") {
        return {};
    }
    if (view.TopPopup() == "TowerPopup" && view.towerPopupSlot == tower->slot) {
        for (const std::string& name : buttons) {
            if (BotAction press = GuidanceBot::Press(view, name); press.Acts()) {
                return press;
            }
        }
        return {};
    }
    if (!view.popups.empty()) {
        return GuidanceBot::ClosePopup(view);
    }
    return tower->tappable ? BotAction::Tap(tower->rect.Centre()) : BotAction{};
}

}  // namespace

BotAction GuidanceBot::Press(const InterfaceView& view, const std::string& name) {
    const InterfaceView::Element* element = view.Find(name);
    return element != nullptr ? BotAction::Tap(element->rect.Centre()) : BotAction{};
}

BotAction GuidanceBot::ClosePopup(const InterfaceView& view) {
    if (view.popups.empty()) {
        return {};
    }
    if (BotAction close = Press(view, view.TopPopup() + "/Close"); close.Acts()) {
        return close;
    }
    return BotAction::Key("Escape");
}

BotAction GuidanceBot::FollowTutorial(const InterfaceView& view) {
    const int32_t step = view.tutorial.step;
    // A popup the step has no use for is closed first.
    const bool needsTowerPopup = step == 3 || step == 5;
    if (!view.popups.empty() && !(needsTowerPopup && view.TopPopup() == "TowerPopup")) {
        return ClosePopup(view);
    }
    switch (step) {
        case 1:
            return Build(view, "Tower", true);
        case 2:
            return Build(view, "Hut", false);
        case 3:
            return InTowerPopup(view, {"TowerPopup/Plus"});
        case 4:
            return Press(view, "WaveButton/Start");
        case 5:
            return InTowerPopup(view, {"TowerPopup/Buy", "TowerPopup/Sniper"});
        case 6:
        case 7:
            return Press(view, "Tutorial/Finish");
        default:
            return {};
    }
}

}  // namespace morvale
