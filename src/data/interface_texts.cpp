#include "data/interface_texts.h"

namespace morvale {
namespace {

// Many keys are the English texts themselves, so a missing translation still reads as English.
// Static labels (button captions, headings) carry their key as editor text and are translated as
// they are shown; the others are filled by code with the values in their "{0}" places.
constexpr std::string_view kInterfaceTextKeys[] = {
    // The advertisement teaser that pops up between waves; the watch button's caption is its key.
    "Get Worker",
    "Get +{0}",
    "WATCH AD",

    // Bottom bar: the lock overlay of a menu not yet open, and the five menu buttons.
    "Complete WAVE {0}",
    "Troops",
    "Towers",
    "Tasks",
    "Rewards",
    "Library",

    // Build menu of a building spot: the three choices and the hint shown when no worker is free.
    "Tower",
    "Hut",
    "Wall",
    "No free workers",

    // The badge of a recorded run playing back in the window.
    "Replay",

    // A short line where the player tried what the game does not allow now.
    "Build between waves",
    "Towers open between waves",
    "Ready again in {0}s",
    "Ability running",
    "Still being built",
    "No boost time left",
    "Not during a wave",

    // Tower popup: the capacity hints, tower titles by specialisation, statistics, ability cells and buttons.
    "Buy more Workers",
    "Upgrade Capacity",
    "Basic",
    "Sniper",
    "Gunner",
    "Bomber",
    "{0} Abilities",
    "{0} HP",
    "{0} s",
    "{0} m",
    "{0} %",
    "{0}s",
    "Specialize",
    "Buy",
    "Delete",

    // Confirmation before a building is demolished.
    "Demolish this building?",
    "Yes",
    "Cancel",

    // Upgrade rows of every upgrade list, the purchase confirmation and the library's badge offer.
    "Lvl {0}",
    "Upgrade",
    "Special Ability",
    "Get a free Badge",

    // Wave button and the banners at the start and end of a wave.
    "Wave {0}",
    "WAVE",
    "COMPLETED",
    "Walls",

    // Settings popup.
    "Settings",
    "Music",
    "Sounds",
    "Show shooting range",
    // The wave panel's switch of the coming wave's route on the battlefield (and its key's tip).
    "Route preview",
    "Performance",
    "Language",
    "ON",
    "OFF",
    "High",
    "Normal",

    // The saves kept at the start of each wave: the list, its rows, and the question before going back.
    "Saves",
    "Wave start",
    "Before going back",
    "No saves yet. One is kept at the start of every wave.",
    "Go back to wave {0}?",
    "Your game as it is now stays among the saves.",
    "Go back",
    "The game in play cannot be kept now; nothing changed",

    // Reward popup and the seven-day calendar.
    "Reward",
    "{0} Drops",
    "{0} Bolts",
    "{0} Badge",
    "Time Boost",
    "mins",
    "Tap to continue",
    "Daily Rewards",
    "Day {0}",
    "Claim",
    "Double it!",
    "Next reward in",

    // Time-speed sidebar and the popup that sells boost time.
    "Boost",
    "Double Battle Speed for <color=yellow>{0} mins</color> Do you wish to purchase it?",
    "Free",

    // Troops popup: the free-worker offer.
    "Get Free Worker",
    "Ready for duty",

    // Game-over popup and the store-rating prompt.
    "Game Over",
    "The enemy broke through!",
    "Try Again",
    "Enjoying Morvale?",
    "Rate us",
    "Later",

    // Field guide: its title and sections, the enemy kinds by their names in the game data, a
    // page's lines and values, how to meet what is not met yet, the wave preview's mark of a kind
    // never met, and the page's buttons.
    "Field guide",
    "Enemies",
    "Meatball",
    "Punk",
    "JetMan",
    "Pyroman",
    "Truck",
    "Health",
    "Per wave",
    "+{0} HP",
    "Speed",
    "Damage",
    "Range",
    "Moves",
    "Attacks",
    "Targets",
    "First wave",
    "Price",
    "Walks",
    "Flies",
    "Buildings and walls",
    "Buildings, flying over walls",
    "The lowest building spot",
    "Ground and air",
    "Ground only",
    "At wave {0}",
    "With your library upgrades",
    "{0} m/s",
    "Meet it in a wave",
    "Build a tower",
    "Specialise a tower as {0}",
    "NEW",
    "Back",
    "Previous",
    "Next",
    "Its nuke destroys the lowest building spot for good.",
    "Shoots at ground and air enemies in range while workers man it.",

    // Statistics popup (and the run's summary in the game-over popup): the switch between this
    // run and all time, the six measures, the charts' axes and lines, the enemy kinds' and the
    // towers' names in the bars.
    "Statistics",
    "This run",
    "All time",
    "Kills",
    "Damage dealt",
    "Damage taken",
    "Loot",
    "Bolts",
    "Drops",
    "Time",
    "Wave",
    "Run",
    "Run {0}",
    "{0}, row {1}",
    "Meatballs",
    "Punks",
    "Jetmen",
    "Pyromen",
    "Trucks",
    "Earned",
    "Spent",
    "Total: {0}",
    "No waves played yet",
    "Reached wave {0}",
    "Kills per wave",
    "By enemy kind",
    "Top towers",
    "By tower type",
    "Hardest waves",
    "Hardest runs",
    "Longest waves",
    "Longest runs",

    // Tutorial panel: the text of step N is the key "tutorial" followed by N.
    "tutorial1",
    "tutorial2",
    "tutorial3",
    "tutorial4",
    "tutorial5",
    "tutorial6",
    "tutorial7",
};

}  // namespace

std::span<const std::string_view> InterfaceTextKeys() {
    return kInterfaceTextKeys;
}

}  // namespace morvale
