/*
 * Turns a snapshot of the interface into one JSON document and writes it to a fixed path. Update
 * is the per-frame entry and only limits the rate; Write takes the snapshot, has ToJson lay it
 * out, adds the clock's values and replaces the file. ToJson takes everything from the view it is
 * given except the language, which it asks of the translations.
 */
#include "app/view_file.h"

#include <nlohmann/json.hpp>

#include "core/game_translations.h"
#include "platform/engine.h"
#include "platform/file_io.h"
#include "platform/time.h"
#include "ui/interface_view.h"

namespace morvale {
namespace {

// The nested braces become a JSON object because each inner pair begins with a string. The screen
// size goes through here too, so its width and height are written as x and y: 540 by 960 gives
// {"x": 540, "y": 960}.
nlohmann::json Point(platform::Vector2 point) {
    return {{"x", point.x}, {"y", point.y}};
}

nlohmann::json Rect(const InterfaceView::ScreenRect& rect) {
    return {{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
}

}  // namespace

ViewFile::ViewFile(std::string path) : _path(std::move(path)) {}

// With frames of about 16.7 ms, the 200 ms interval lets through roughly every twelfth call.
void ViewFile::Update() {
    const auto now = std::chrono::steady_clock::now();
    if (now - _last < kInterval) {
        return;
    }
    // Set before the write and whatever its result, so a file that cannot be written is tried
    // again after a full interval, not at every frame.
    _last = now;
    Write();
}

// Pays no heed to the interval and leaves `_last` alone, so it can be called at any moment between
// updates.
bool ViewFile::Write() {
    nlohmann::json document = ToJson(InterfaceView::Capture());
    // Without a current engine both keys are left out, so a reader has to allow for their absence.
    if (platform::Engine::HasCurrent()) {
        document["time"] = platform::Time::unscaledTime();
        document["frame"] = platform::Time::frameCount();
    }
    // The argument is the indent, one space a level. dump throws on a string that is not valid
    // UTF-8, so the texts and names in the view have to be UTF-8.
    return platform::FileIo::WriteAllText(_path, document.dump(1));
}

// The key names are what outside scripts look up, so renaming one breaks them. Their order here
// does not matter: nlohmann::json keeps an object's keys sorted.
nlohmann::json ViewFile::ToJson(const InterfaceView& view) {
    // Begun as an explicit array, as the three lists below are: with nothing to list it is written
    // as [], where a default json value would be null.
    nlohmann::json elements = nlohmann::json::array();
    for (const InterfaceView::Element& element : view.elements) {
        elements.push_back({{"name", element.name},
                            {"rect", Rect(element.rect)},
                            {"pressable", element.pressable},
                            {"text", element.text}});
    }
    nlohmann::json spots = nlohmann::json::array();
    for (const InterfaceView::Spot& spot : view.spots) {
        spots.push_back({{"slot", spot.slot},
                         {"status", spot.status},
                         {"unlocked", spot.unlocked},
                         {"canBuild", spot.canBuild},
                         {"world", Point(spot.world)},
                         {"rect", Rect(spot.rect)},
                         {"tappable", spot.tappable}});
    }
    nlohmann::json buildings = nlohmann::json::array();
    for (const InterfaceView::Building& building : view.buildings) {
        buildings.push_back({{"slot", building.slot},
                             {"type", building.type},
                             {"state", building.state},
                             {"towerType", building.towerType},
                             {"health", building.health},
                             {"maxHealth", building.maxHealth},
                             {"workers", building.workers},
                             {"workersInside", building.workersInside},
                             {"maxWorkers", building.maxWorkers},
                             {"abilityReady", building.abilityReady},
                             {"world", Point(building.world)},
                             {"rect", Rect(building.rect)},
                             {"tappable", building.tappable}});
    }
    nlohmann::json upgrades = nlohmann::json::array();
    for (const InterfaceView::Upgrade& upgrade : view.upgrades) {
        upgrades.push_back({{"id", upgrade.id},
                            {"category", upgrade.category},
                            {"level", upgrade.level},
                            {"max", upgrade.max},
                            {"bolts", upgrade.bolts},
                            {"drops", upgrade.drops},
                            {"badges", upgrade.badges},
                            {"affordable", upgrade.affordable}});
    }
    // Step 3 gives the text key "tutorial3"; at step 0 or below the key is still present, with an
    // empty string, so readers need not test for it.
    const InterfaceView::Tutorial& tutorial = view.tutorial;
    // The four lists are moved into the result, which spares copying them; they must not be used
    // after this.
    return {
        {"available", view.available},
        {"screenSize", Point(view.screenSize)},
        {"battlefieldArea", Rect(view.battlefieldArea)},
        {"language", GameTranslations::CurrentLanguage()},
        {"wave",
         {{"number", view.wave.number},
          {"active", view.wave.active},
          {"gameOver", view.wave.gameOver},
          {"wallsRemaining", view.wave.wallsRemaining},
          {"enemiesLeft", view.wave.enemiesLeft},
          {"threat", view.wave.threat}}},
        {"wallet",
         {{"bolts", view.wallet.bolts}, {"drops", view.wallet.drops}, {"badges", view.wallet.badges}}},
        {"workers", {{"free", view.workers.free}, {"total", view.workers.total}}},
        // The bubble's text is the translation of "tutorial" and the step's number.
        {"tutorial",
         {{"active", tutorial.active},
          {"step", tutorial.step},
          {"finishedSteps", tutorial.finishedSteps},
          {"textKey", tutorial.step > 0 ? "tutorial" + std::to_string(tutorial.step) : std::string()}}},
        {"specialisationPrices",
         {{"sniper", view.specialisationPrices.sniper},
          {"gunner", view.specialisationPrices.gunner},
          {"bomber", view.specialisationPrices.bomber}}},
        {"gameSpeed", view.gameSpeed},
        {"boostRunning", view.boostRunning},
        {"watchingAd", view.watchingAd},
        {"popups", view.popups},
        {"towerPopupSlot", view.towerPopupSlot},
        {"buildMenuSlot", view.buildMenuSlot},
        {"spots", std::move(spots)},
        {"buildings", std::move(buildings)},
        {"upgrades", std::move(upgrades)},
        {"elements", std::move(elements)},
    };
}

}  // namespace morvale
