/*
 * Builds the field guide popup, a list of enemy and tower cards with a page for one entry, and the
 * round button that opens it. Show makes the cards from the game data and brings up the list;
 * UpdateList then asks FieldGuide which entries have been met and shows the others as dark
 * outlines. OpenPage and Browse set _open, the index of the open card or -1 for the list, and
 * FillPage writes the page of that card. The texts come from static helpers that turn an entry and
 * the game data into a name, a hint and lines. A change of language rewrites both views.
 */
#include "ui/ui_popup_field_guide.h"

#include <algorithm>
#include <cmath>

#include "battlefield/wave_seam.h"
#include "combat/enemy_movement.h"
#include "combat/enemy_type.h"
#include "combat/tower_attack_type.h"
#include "combat/tower_shooting.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/misc.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "data/visual_ids.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "ui/popup_manager.h"
#include "ui/ui_layout.h"
#include "ui/ui_popup_tower.h"
#include "ui/ui_style.h"
#include "ui/ui_widgets.h"

namespace morvale {
namespace {

using namespace ui_layout;
using namespace ui_style;
using platform::ui::RectTransform;

constexpr float kDialogHeight = 1580.0f;
constexpr float kListWidth = kPopupWidth - 60;
// Three cards and the two gaps between them take 3 * 284 + 2 * 24 = 900 units of the list's width.
constexpr Vector2 kCardSize{284, 340};
constexpr float kCardSpacing = 24.0f;
constexpr float kLineHeight = 92.0f;
// An enemy's page uses all eight lines, a specialised tower's six and the boss's three. FillPage
// fills only the rows built from this count, so a ninth line in LinesOf would not be shown until
// this is raised.
constexpr size_t kMaxLines = 8;
// A page not met yet: the figure's outline in the dark, nothing of its colours.
constexpr Color kSilhouette{14, 17, 23, 255};

const FieldGuideEntry::Kind kEnemy = FieldGuideEntry::Kind::Enemy;
const FieldGuideEntry::Kind kBoss = FieldGuideEntry::Kind::Boss;

// Gives null for a boss, a tower or an id outside the enemy table. NameOf and LinesOf rely on that
// null to go on to the other kinds.
const EnemyData* EnemyOf(const FieldGuideEntry& entry, const GameData& gameData) {
    if (entry.kind != kEnemy || entry.enemyId < 0 ||
        static_cast<size_t>(entry.enemyId) >= gameData.enemies.size()) {
        return nullptr;
    }
    return &gameData.enemies[static_cast<size_t>(entry.enemyId)];
}

std::string FirstWaveText(const FieldGuideEntry& entry, const GameData& gameData) {
    const int32_t wave = FieldGuide::FirstWave(gameData, entry);
    // A first wave of 0 or less means there is none to name, and a dash stands in its place.
    return wave > 0 ? GameTranslations::t("Wave {0}", wave) : std::string("-");
}

std::string TargetsText(TowerTypes type) {
    // Any attack type other than All is described as ground only.
    return GameTranslations::t(AttackTypeOf(type) == TowerAttackType::All ? "Ground and air" : "Ground only");
}

// A heading over a group of cards, as a row of the list.
void Heading(GameObject& list, std::string_view key) {
    GameObject* row = GameObject::Create("Heading", &list);
    row->AddComponent<RectTransform>()->sizeDelta = {kListWidth, 70};
    Label* label = Text(*row, kHeadingSize, kAccent, true, HorizontalAlignment::Left);
    Translate(*label, key);
}

// A grid of cards, three to a row, as a row of the list; it takes the height of its cards.
GameObject* CardGrid(GameObject& list, std::string_view name) {
    GameObject* grid = GameObject::Create(std::string(name), &list);
    // One row high to begin with; FitGrid sets the real height once BuildCards has added the
    // cards.
    grid->AddComponent<RectTransform>()->sizeDelta = {kListWidth, kCardSize.y};
    auto* layout = grid->AddComponent<platform::ui::GridLayoutGroup>();
    layout->cellSize = kCardSize;
    layout->columns = 3;
    layout->spacing = kCardSpacing;
    layout->spacingY = kCardSpacing;
    layout->childAlignmentX = HorizontalAlignment::Left;
    return grid;
}

// Sets the height from the number of cards, and the 3 below must match the columns in CardGrid.
// Seven cards make 3 rows: 3 * 340 + 2 * 24 = 1068 units. An empty grid keeps the height of one
// row.
void FitGrid(GameObject* grid) {
    if (grid == nullptr) {
        return;
    }
    const auto count = static_cast<float>(std::max<size_t>(1, grid->children().size()));
    const float rows = std::ceil(count / 3.0f);
    grid->GetComponent<RectTransform>()->sizeDelta = {kListWidth,
                                                      rows * kCardSize.y + (rows - 1) * kCardSpacing};
}

}  // namespace

// ---- building

UIPopupFieldGuide* UIPopupFieldGuide::Create(GameObject& canvas, PopupManager& manager) {
    GameObject* body = nullptr;
    auto* popup =
        MakePopup<UIPopupFieldGuide>(canvas, "FieldGuidePopup", "Field guide", kDialogHeight, &body);
    manager.fieldGuidePopup = popup;

    GameObject* content = ScrollingList(*body, 140, kDialogHeight - 170, 14.0f);
    // The content's parent is kept, because ShowList and OpenPage show and hide the list as a
    // whole, not its rows.
    popup->list = content->parent();
    Heading(*content, "Enemies");
    popup->enemyCards = CardGrid(*content, "EnemyCards");
    Heading(*content, "Towers");
    popup->towerCards = CardGrid(*content, "TowerCards");

    // An entry's page, over the list's place.
    GameObject* page = Stretched("Page", *body, 0, 120, 0, 0);
    popup->page = page;
    // The enemies' sprites leave room around the figure: the picture reaches past its place.
    popup->pagePicture = Picture(*page, "", kTopLeft, {10, -20}, {380, 380});
    popup->pageName = TextAt(*page, "Name", kTopLeft, {390, 20}, {530, 90}, kTitleSize, kAccent, true,
                             HorizontalAlignment::Left);
    popup->pageWave = TextAt(*page, "Wave", kTopLeft, {390, 116}, {530, 56}, kBodySize, kText, false,
                             HorizontalAlignment::Left);
    popup->pageDescription = TextAt(*page, "Description", kTopLeft, {390, 178}, {530, 160}, kSmallSize,
                                    kMuted, false, HorizontalAlignment::Left);
    GameObject* lines = At("Lines", *page, kTop, {0, 350}, {kListWidth, kLineHeight * kMaxLines + 20});
    Fill(*lines, kCard, kCardRadius, false);
    // The rows are made once and reused for each entry; FillPage changes their contents and
    // switches off the ones it does not need. They start 92 units apart and are 84 high, which
    // leaves 8 between them.
    for (size_t i = 0; i < kMaxLines; ++i) {
        GameObject* line = At("Line", *lines, kTopLeft, {20, 10 + kLineHeight * static_cast<float>(i)},
                              {kListWidth - 40, 84});
        Picture(*line, "", kLeft, {0, 0}, {64, 64});
        // Caption has to be made before Value: FillPage tells the two labels apart by their order
        // in the row.
        TextAt(*line, "Caption", kLeft, {84, 0}, {400, 80}, kBodySize, kMuted, false,
               HorizontalAlignment::Left);
        TextAt(*line, "Value", kRight, {0, 0}, {380, 80}, kBodySize, kText, true, HorizontalAlignment::Right);
    }
    popup->pageLines = lines;
    Button* previous = MakeButton(*page, "Previous", kBottomLeft, {30, -30}, {170, 120}, kCard,
                                  [popup] { popup->Browse(-1); });
    Picture(*previous->gameObject(), visual_ids::kUiArrowLeft, kCentre, {0, 0}, {80, 80});
    Button* next =
        MakeButton(*page, "Next", kBottomRight, {-30, -30}, {170, 120}, kCard, [popup] { popup->Browse(1); });
    Picture(*next->gameObject(), visual_ids::kUiArrow, kCentre, {0, 0}, {80, 80});
    Button* back = CaptionButton(*page, "Back", "Back", kBottom, {0, -30}, {400, 120}, kAccent,
                                 [popup] { popup->ShowList(); });
    manager.BindKey("Left", previous, "Previous");
    manager.BindKey("Right", next, "Next");
    manager.BindKey("Backspace", back, "Back");
    page->SetActive(false);

    // The round button that opens it, under the top bar at the left edge; it holds the guide.
    GameObject* holder =
        Node("FieldGuideButton", canvas, kTopLeft, kTopLeft, UIFieldGuideButton::kPlace, {100, 100});
    // The holder hangs from the canvas and not from the popup, so the button stays in view and the
    // guide stays in place while the popup is hidden.
    holder->AddComponent<UIFieldGuideButton>();
    holder->AddComponent<FieldGuide>();
    Button* open = MakeButton(
        *holder, "Button", kCentre, {0, 0}, {100, 100}, kCard, [popup] { popup->Show(); }, 50.0f);
    Picture(*open->gameObject(), visual_ids::kUiFieldGuide, kCentre, {0, 0}, {72, 72});
    manager.BindKey("I", open, "Field guide");
    return popup;
}

// Makes one card for each entry, in the order FieldGuide gives them, which is also the order
// Browse follows. Enemies and bosses share the first grid.
void UIPopupFieldGuide::BuildCards() {
    const GameData* gameData = DataManager::CurrentGameData();
    if (gameData == nullptr || !enemyCards || !towerCards) {
        return;
    }
    const std::vector<FieldGuideEntry> entries = FieldGuide::Entries(*gameData);
    // An equal count is taken to mean that the cards are up to date, so opening the popup again
    // does not rebuild them. What changes between openings is written by UpdateList.
    if (cards.size() == entries.size()) {
        return;
    }
    ClearChildren(enemyCards.Get());
    ClearChildren(towerCards.Get());
    // An _open index from before no longer means anything after this; Show calls ShowList right
    // afterwards, which resets it to -1.
    cards.clear();
    for (const FieldGuideEntry& entry : entries) {
        GameObject* grid = entry.kind == FieldGuideEntry::Kind::Tower ? towerCards.Get() : enemyCards.Get();
        GameObject* root = GameObject::Create("Card", grid);
        root->AddComponent<RectTransform>()->sizeDelta = kCardSize;
        Image* face = Fill(*root, kCard, kCardRadius);
        auto* button = root->AddComponent<Button>();
        button->targetGraphic = face;
        // The entry is captured by value, since the entries vector is gone by the time the card is
        // pressed.
        button->onClick.AddListener([this, entry] { OpenPage(entry); });
        Card card;
        card.entry = entry;
        card.button = button;
        // The enemies' sprites leave room around the figure: the picture reaches past the face.
        card.picture = Picture(*root, PictureOf(entry), kTop, {0, 0}, {230, 230});
        GameObject* unknown = At("Unknown", *root, kTop, {0, 30}, {200, 180});
        Text(*unknown, 120.0f, kMuted);
        unknown->GetComponent<Label>()->SetText("?");
        // The parts that depend on whether the entry has been met are kept in the card, so
        // UpdateList can change them without building it again.
        card.unknown = unknown;
        card.name = TextAt(*root, "Name", kTop, {0, 226}, {264, 52}, kButtonSize, kText);
        card.hint = TextAt(*root, "Hint", kTop, {0, 278}, {264, 56}, kSmallSize, kMuted, false);
        cards.push_back(card);
    }
    FitGrid(enemyCards.Get());
    FitGrid(towerCards.Get());
}

// ---- showing

void UIPopupFieldGuide::OnEnable() {
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &UIPopupFieldGuide::OnLanguageChanged);
}

void UIPopupFieldGuide::OnDisable() {
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &UIPopupFieldGuide::OnLanguageChanged);
    UIPopup::OnDisable();
}

// The cards must exist before ShowList, which goes through them to fill in their names, hints and
// pictures.
void UIPopupFieldGuide::Show() {
    UIPopup::Show();
    BuildCards();
    ShowList();
}

// Both views are rewritten whichever one is showing, so going back from a page does not bring up
// old words. FillPage returns at once if no page is open.
void UIPopupFieldGuide::OnLanguageChanged() {
    UpdateList();
    FillPage();
}

void UIPopupFieldGuide::UpdateList() {
    const GameData* gameData = DataManager::CurrentGameData();
    FieldGuide* guide = FieldGuide::Instance.Get();
    if (gameData == nullptr) {
        return;
    }
    for (Card& card : cards) {
        // Without a guide every entry counts as not met, so the list still appears, but with each
        // card locked.
        const bool met = guide != nullptr && guide->IsMet(card.entry);
        if (card.picture) {
            card.picture->color = met ? Color::White() : kSilhouette;
        }
        SetShown(card.unknown, !met);
        if (card.button) {
            // A card not met yet cannot be pressed; OpenPage makes the same check for calls that
            // do not come from a card.
            card.button->interactable = met;
        }
        SetText(card.name, met ? NameOf(card.entry, *gameData) : std::string("???"));
        // The hint on how to unlock the entry is the default. Once it is met, a tower shows what
        // it can hit and an enemy or boss its first wave.
        std::string hint = UnlockHintOf(card.entry);
        if (met) {
            hint = card.entry.kind == FieldGuideEntry::Kind::Tower ? TargetsText(card.entry.towerType)
                                                                   : FirstWaveText(card.entry, *gameData);
        }
        SetText(card.hint, hint);
    }
}

// Clears _open before anything else, so OpenEntry gives null while the list is up. The cards are
// refreshed each time, because entries may have been met since the list was last shown.
void UIPopupFieldGuide::ShowList() {
    _open = -1;
    UpdateList();
    SetShown(page, false);
    SetShown(list, true);
}

// Returns false and leaves the view as it was if the entry has no card, there is no guide or the
// entry has not been met.
bool UIPopupFieldGuide::OpenPage(const FieldGuideEntry& entry) {
    FieldGuide* guide = FieldGuide::Instance.Get();
    const auto it =
        std::find_if(cards.begin(), cards.end(), [&entry](const Card& card) { return card.entry == entry; });
    if (it == cards.end() || guide == nullptr || !guide->IsMet(entry)) {
        return false;
    }
    // Must be set before FillPage, which finds its entry through this index.
    _open = static_cast<int>(it - cards.begin());
    SetShown(list, false);
    SetShown(page, true);
    FillPage();
    return true;
}

// Moves the page to the nearest met entry in the direction of step, 1 or -1, going round at the
// ends and passing over entries not met. If no other entry has been met, the page stays as it is.
void UIPopupFieldGuide::Browse(int step) {
    FieldGuide* guide = FieldGuide::Instance.Get();
    if (_open < 0 || guide == nullptr || cards.empty()) {
        return;
    }
    const auto count = static_cast<int>(cards.size());
    for (int i = 1; i < count; ++i) {
        // The remainder of a negative number is negative in C++, so count is added before the
        // second one. From card 0 of 5 with step -1: -1 % 5 is -1, plus 5 is 4, the last card.
        const int index = ((_open + step * i) % count + count) % count;
        if (guide->IsMet(cards[static_cast<size_t>(index)].entry)) {
            _open = index;
            FillPage();
            return;
        }
    }
}

// Points into cards, so the result must not be kept past a BuildCards that clears them. Null means
// that no page is open.
const FieldGuideEntry* UIPopupFieldGuide::OpenEntry() const {
    return _open >= 0 && static_cast<size_t>(_open) < cards.size() ? &cards[static_cast<size_t>(_open)].entry
                                                                   : nullptr;
}

void UIPopupFieldGuide::FillPage() {
    const GameData* gameData = DataManager::CurrentGameData();
    const FieldGuideEntry* entry = OpenEntry();
    if (gameData == nullptr || entry == nullptr) {
        return;
    }
    const int32_t wave = WaveSeam::WaveNumber();
    if (pagePicture) {
        pagePicture->sprite = PictureOf(*entry);
    }
    SetText(pageName, NameOf(*entry, *gameData));
    const bool tower = entry->kind == FieldGuideEntry::Kind::Tower;
    // WaveNumber counts from 0 and the player from 1, so a value of 4 reads as wave 5. The
    // uncorrected number goes to LinesOf, so the health shown is for the wave named here. A
    // tower's numbers do not depend on the wave.
    SetText(pageWave, tower ? GameTranslations::t("With your library upgrades")
                            : GameTranslations::t("At wave {0}", wave + 1));
    // Stays empty for an ordinary enemy, and writing it even so wipes the description left by the
    // entry shown before.
    std::string description;
    if (entry->kind == kBoss) {
        description = GameTranslations::t("Its nuke destroys the lowest building spot for good.");
    } else if (tower && entry->towerType == TowerTypes::Normal) {
        // The normal tower has its own sentence and must be tested before the other towers, whose
        // text is looked up by specialisation.
        description = GameTranslations::t("Shoots at ground and air enemies in range while workers man it.");
    } else if (tower) {
        description =
            GameTranslations::t(UIPopupTower::GetSpecializationDescription(ToString(entry->towerType)));
    }
    SetText(pageDescription, description);
    GameObject* lines = pageLines.Get();
    if (lines == nullptr) {
        return;
    }
    const std::vector<FieldGuideLine> shown = LinesOf(*entry, *gameData, wave);
    const auto& rows = lines->children();
    for (size_t i = 0; i < rows.size(); ++i) {
        GameObject* row = rows[i];
        // Rows beyond the entry's lines are hidden, not removed, because the next entry may need
        // them. For the boss, rows 0 to 2 stay on and 3 to 7 go off.
        row->SetActive(i < shown.size());
        if (i >= shown.size()) {
            continue;
        }
        if (auto* icon = row->GetComponentInChildren<Image>(true)) {
            icon->sprite = shown[i].icon;
        }
        const auto labels = row->GetComponentsInChildren<Label>(true);
        if (labels.size() >= 2) {
            // LinesOf gives the caption as a translation key but the value as finished text, so
            // only the caption is translated here.
            labels[0]->SetText(GameTranslations::t(shown[i].caption));
            labels[1]->SetText(shown[i].value);
        }
    }
    // The panel shrinks to the rows in use: three lines need 3 * 92 + 20 = 296 units, eight need
    // 756.
    lines->GetComponent<RectTransform>()->sizeDelta = {kListWidth,
                                                       kLineHeight * static_cast<float>(shown.size()) + 20};
}

// ---- what a page shows

std::string UIPopupFieldGuide::PictureOf(const FieldGuideEntry& entry) {
    switch (entry.kind) {
        case FieldGuideEntry::Kind::Enemy:
            // Enemy pictures are filed by type and not by id, so the id is turned into its type
            // first.
            return visual_ids::EnemyId(static_cast<int>(EnemyTypeOfId(entry.enemyId)));
        case FieldGuideEntry::Kind::Boss:
            return std::string(visual_ids::kBossBomber);
        case FieldGuideEntry::Kind::Tower:
            break;
    }
    return visual_ids::TowerId(entry.towerType, visual_ids::TowerLook::Active);
}

// Tries the enemy table first, then the boss and the towers. An enemy whose id is outside the
// table matches none of them and gets an empty name.
std::string UIPopupFieldGuide::NameOf(const FieldGuideEntry& entry, const GameData& gameData) {
    if (const EnemyData* enemy = EnemyOf(entry, gameData)) {
        return GameTranslations::t(enemy->name);
    }
    if (entry.kind == kBoss) {
        return GameTranslations::t("Boss bomber");
    }
    if (entry.kind == FieldGuideEntry::Kind::Tower) {
        return GameTranslations::t(entry.towerType == TowerTypes::Normal ? "Tower"
                                                                         : ToString(entry.towerType));
    }
    return {};
}

std::string UIPopupFieldGuide::UnlockHintOf(const FieldGuideEntry& entry) {
    if (entry.kind != FieldGuideEntry::Kind::Tower) {
        return GameTranslations::t("Meet it in a wave");
    }
    if (entry.towerType == TowerTypes::Normal) {
        return GameTranslations::t("Build a tower");
    }
    // The tower's name is translated on its own first and then put into the translated sentence,
    // so both parts are in the player's language.
    return GameTranslations::t("Specialise a tower as {0}", GameTranslations::t(ToString(entry.towerType)));
}

// The order of the calls below is the order of the rows on the page. The wave matters only to an
// enemy's health; the other values do not change with it.
std::vector<FieldGuideLine> UIPopupFieldGuide::LinesOf(const FieldGuideEntry& entry, const GameData& gameData,
                                                       int32_t wave) {
    // Turns the game's units into metres for an enemy's speed and range.
    constexpr float m = TowerShooting::kMetresPerUnit;
    std::vector<FieldGuideLine> lines;
    const auto line = [&lines](std::string_view caption, std::string value, std::string_view icon) {
        lines.push_back({std::string(caption), std::move(value), std::string(icon)});
    };
    if (const EnemyData* enemy = EnemyOf(entry, gameData)) {
        // Decides both the Moves and the Attacks line, so the two cannot disagree.
        const bool flies = MovementOf(EnemyTypeOfId(entry.enemyId)) == EnemyMovement::Air;
        line("Health", GameTranslations::t("{0} HP", Misc::ToNumber(enemy->HealthAt(wave), 0)),
             visual_ids::kIconTowerHp);
        line("Per wave", GameTranslations::t("+{0} HP", Misc::ToNumber(enemy->rate, 0)),
             visual_ids::kIconTowerHp);
        line("Speed", GameTranslations::t("{0} m/s", Misc::ToNumber(enemy->speed * m, 2)),
             visual_ids::kIconWorkerSpeed);
        line("Damage", Misc::ToNumber(enemy->attackDamage, 1), visual_ids::kIconTowerDamage);
        line("Range", GameTranslations::t("{0} m", Misc::ToNumber(enemy->attackRange * m, 2)),
             visual_ids::kIconTowerRange);
        line("Moves", GameTranslations::t(flies ? "Flies" : "Walks"), visual_ids::kUiSpeed);
        line("Attacks", GameTranslations::t(flies ? "Buildings, flying over walls" : "Buildings and walls"),
             visual_ids::kUiThreat);
        line("First wave", FirstWaveText(entry, gameData), visual_ids::kUiStartWave);
    } else if (entry.kind == kBoss) {
        line("Moves", GameTranslations::t("Flies"), visual_ids::kUiSpeed);
        line("Attacks", GameTranslations::t("The lowest building spot"), visual_ids::kUiThreat);
        line("First wave", FirstWaveText(entry, gameData), visual_ids::kUiStartWave);
    } else if (entry.kind == FieldGuideEntry::Kind::Tower) {
        // A tower's range is printed as NumbersOf gives it, without the factor m that the enemy's
        // distances take.
        const TowerShooting::Numbers numbers = TowerShooting::NumbersOf(entry.towerType);
        line("Damage", Misc::ToNumber(numbers.damage, 1), visual_ids::kIconTowerDamage);
        line("Rate of Fire", GameTranslations::t("{0} s", Misc::ToNumber(numbers.rof, 2)),
             visual_ids::kIconRateOfFire);
        line("Range", GameTranslations::t("{0} m", Misc::ToNumber(numbers.range, 2)),
             visual_ids::kIconTowerRange);
        line("Critical Hit", GameTranslations::t("{0} %", Misc::ToNumber(numbers.critical, 1)),
             visual_ids::kIconCriticalHit);
        line("Targets", TargetsText(entry.towerType), visual_ids::kUiRange);
        // Only a specialised tower has a price line, since the price is looked up by the name of
        // the specialisation.
        if (entry.towerType != TowerTypes::Normal) {
            const float price = UIPopupTower::GetSpecializationPrice(ToString(entry.towerType));
            line("Price", GameTranslations::t("{0} Drops", Misc::ToNumber(price, 0)), visual_ids::kUiDrop);
        }
    }
    return lines;
}

// ---- the button

void UIFieldGuideButton::LateUpdate() {
    auto* canvas = gameObject()->GetComponentInParent<platform::ui::Canvas>();
    auto* rect = gameObject()->GetComponent<RectTransform>();
    if (canvas == nullptr || rect == nullptr) {
        return;
    }
    // Worked out on each LateUpdate, so the button follows when the canvas changes width: below
    // kRoomyWidth it moves to kPlaceBelowHint, and from that width on it returns to kPlace.
    const platform::Vector2 place = canvas->rootRect().width < kRoomyWidth ? kPlaceBelowHint : kPlace;
    // The position is written only when it differs, so a button already in place is not set again
    // every frame.
    if (rect->anchoredPosition.x != place.x || rect->anchoredPosition.y != place.y) {
        rect->anchoredPosition = place;
    }
}

}  // namespace morvale
