/*
 * Lists the kept wave snapshots and lets the player go back to one of them. Show reads the
 * snapshots from the data manager's folder and passes them to ShowSnapshots, which builds one row
 * for each. A tap on a row goes through AskToRewind, which swaps the list for a question, and
 * ConfirmRewind then hands the chosen snapshot to the data manager. List and question share the
 * dialog, so each step shows one and hides the other. The row buttons, _rows and _chosen all refer
 * to snapshots by their index in _snapshots, so these must be renewed together.
 */
#include "ui/ui_popup_saves.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "battlefield/wave_seam.h"
#include "core/game_translations.h"
#include "core/misc.h"
#include "core/sound_seam.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "data/visual_ids.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "ui/popup_manager.h"
#include "ui/ui_battlefield_miniature.h"
#include "ui/ui_layout.h"
#include "ui/ui_popup_settings.h"
#include "ui/ui_refusal.h"
#include "ui/ui_style.h"
#include "ui/ui_widgets.h"

namespace morvale {
namespace {

using namespace ui_layout;
using namespace ui_style;

constexpr float kDialogHeight = 1420.0f;
constexpr float kRowWidth = kPopupWidth - 60;
constexpr float kRowHeight = 190.0f;
// The miniature: the whole strip, seven tiles a segment across its height.
constexpr float kPictureCell = 20.0f;
// Seven cells of 20 make 140, so a segment fits the height of 150.
constexpr Vector2 kPictureSize{300, 150};
// Larger above the question.
constexpr float kConfirmWidth = 840.0f;
constexpr float kConfirmCell = 34.0f;
// Seven cells of 34 make 238, within the height of 250.
constexpr Vector2 kConfirmPicture{600, 250};
// Where the settings popup has room for the button that leads here: under the interface size.
constexpr float kSettingsRowY = 1160.0f;

// The result is a reference, so the case without game data needs an empty list that lives on after
// the call; the static one serves for that.
const std::vector<SegmentData>& Segments() {
    static const std::vector<SegmentData> none;
    const GameData* gameData = DataManager::CurrentGameData();
    return gameData != nullptr ? gameData->segments : none;
}

std::string KindText(const WaveSnapshot& snapshot) {
    return GameTranslations::t(snapshot.kind == WaveSnapshot::Kind::BeforeRewind ? "Before going back"
                                                                                 : "Wave start");
}

// The wallet in a row: the three currencies side by side.
void Wallet(GameObject& parent, Vector2 position, const SaveData& save) {
    GameObject* row = At("Wallet", parent, kTopLeft, position, {540, 56});
    // One reference serves all three prices in turn: Price points it at the label it has just
    // made. Each amount must therefore be written before the next Price call.
    platform::Ref<Label> amount;
    Price(*row, visual_ids::kUiBolt, 0, amount);
    SetText(amount, Misc::ToMoney(save.bolts, false));
    Price(*row, visual_ids::kUiDrop, 180, amount);
    SetText(amount, Misc::ToMoney(save.drops, false));
    Price(*row, visual_ids::kUiBadge, 360, amount);
    SetText(amount, Misc::ToMoney(save.badges, false));
}

// Gone at once, not only at the end of the frame: a list filled again in the same frame shows
// only its new rows.
void RemoveChildren(GameObject& parent) {
    // A copy is taken so that the loop does not walk the parent's own list while its children are
    // being destroyed.
    const std::vector<GameObject*> children = parent.children();
    for (GameObject* child : children) {
        child->SetActive(false);
        platform::Destroy(child);
    }
}

// The settings popup's row that opens the saves.
void SettingsButton(PopupManager& manager, UIPopupSaves* saves) {
    UIPopupSettings* settings = manager.settingsPopup.Get();
    // The settings popup must be built before this one, or its row is left out without notice. The
    // saves popup can then still be opened by its key.
    if (settings == nullptr || settings->gameObject()->childCount() == 0) {
        return;
    }
    // The first child is taken to be the dialog, so nothing may be put before it in the settings
    // popup.
    GameObject* dialog = settings->gameObject()->GetChild(0);
    Button* button = MakeButton(
        *dialog, "Saves", kTop, {0, kSettingsRowY}, {kPopupWidth - 80, 120}, kCard,
        [saves] { saves->Show(); }, kCardRadius);
    GameObject* face = button->gameObject();
    Picture(*face, visual_ids::kUiSaves, kLeft, {16, 0}, {80, 80});
    Caption(*face, "Saves", kLeft, {110, 0}, {600, 100}, kButtonSize, kText, HorizontalAlignment::Left);
    Picture(*face, visual_ids::kUiArrow, kRight, {-24, 0}, {60, 50});
    manager.BindKey("F9", button, "Saves");
}

}  // namespace

UIPopupSaves* UIPopupSaves::Create(GameObject& canvas, PopupManager& manager) {
    GameObject* body = nullptr;
    auto* popup = MakePopup<UIPopupSaves>(canvas, "SavesPopup", "Saves", kDialogHeight, &body);
    manager.savesPopup = popup;
    GameObject* content = ScrollingList(*body, 140, kDialogHeight - 170, 16);
    popup->containerSaves = content;
    // The parent of the scrolling content is what gets hidden and shown as the list, while the
    // rows go into the content itself.
    popup->list = content->parent();
    popup->textEmpty = Caption(*body, "No saves yet. One is kept at the start of every wave.", kTop, {0, 300},
                               {kPopupWidth - 120, 200}, kBodySize, kMuted);
    popup->textEmpty->wrap = true;

    // The question over the list, in the confirmation style of the game's other questions.
    GameObject* confirm = At("Confirm", *body, kTop, {0, 140}, {kRowWidth, 840});
    Fill(*confirm, kCard, kCardRadius);
    popup->textQuestion = TextAt(*confirm, "Question", kTop, {0, 30}, {kRowWidth - 60, 90}, kHeadingSize);
    popup->confirmPicture = At("Picture", *confirm, kTop, {0, 130}, {kConfirmWidth, 330});
    popup->textDetails = TextAt(*confirm, "Details", kTop, {0, 392}, {kRowWidth - 60, 60}, kBodySize, kMuted);
    Label* note = Caption(*confirm, "Your game as it is now stays among the saves.", kTop, {0, 530},
                          {kRowWidth - 100, 120}, kSmallSize, kMuted);
    note->wrap = true;
    CaptionButton(*confirm, "Cancel", "Cancel", kBottom, {-200, -50}, {340, 130}, kMuted,
                  [popup] { popup->CancelRewind(); });
    Button* rewind = CaptionButton(*confirm, "Rewind", "Go back", kBottom, {200, -50}, {340, 130}, kAccent,
                                   [popup] { popup->ConfirmRewind(); });
    manager.BindKey("Return", rewind, "Go back");
    popup->confirmation = confirm;
    confirm->SetActive(false);

    SettingsButton(manager, popup);
    // A key reaches the popup only while it is there.
    manager.BindOpeningKey("F9", [saves = platform::Ref<UIPopupSaves>(popup)] {
        if (saves) {
            saves->Show();
        }
    });
    return popup;
}

// The folder is read again at every opening, so snapshots kept since the last one appear. Without
// a data manager or a folder the popup still opens, with the note that there are no saves.
void UIPopupSaves::Show() {
    std::vector<WaveSnapshot> read;
    if (DataManager::Instance && !DataManager::Instance->snapshotFolder.empty()) {
        read = WaveSnapshots(DataManager::Instance->snapshotFolder).List();
    }
    ShowSnapshots(std::move(read));
}

void UIPopupSaves::ShowSnapshots(std::vector<WaveSnapshot> snapshots) {
    // The base version is named on purpose: this class's own Show calls ShowSnapshots, so a plain
    // call would never end.
    UIPopup::Show();
    _snapshots = std::move(snapshots);
    // A question left standing from before is dropped, since its index belongs to the old
    // snapshots.
    SetShown(confirmation, false);
    SetShown(list, true);
    GameObject* container = containerSaves.Get();
    if (container == nullptr) {
        return;
    }
    RemoveChildren(*container);
    _rows.clear();
    for (size_t i = 0; i < _snapshots.size(); ++i) {
        const WaveSnapshot& snapshot = _snapshots[i];
        GameObject* row = GameObject::Create("Save", container);
        row->AddComponent<platform::ui::RectTransform>()->sizeDelta = {kRowWidth, kRowHeight};
        Image* face = Fill(*row, kCard, kCardRadius);
        auto* button = row->AddComponent<Button>();
        button->targetGraphic = face;
        // The button holds the index, not a reference to the snapshot, and AskToRewind checks it
        // against the list when pressed.
        button->onClick.AddListener([this, i] { AskToRewind(i); });
        _rows.emplace_back(button);
        UIBattlefieldMiniature::Draw(*row, "Picture", kLeft, {18, 0}, kPictureSize, kPictureCell,
                                     snapshot.data, Segments());
        // The texts start at 300 + 40 = 340. The picture begins at 18 and ends at 318, which
        // leaves a gap of 22.
        const float x = kPictureSize.x + 40;
        // The stored wave counts from 0, so index 0 reads as wave 1.
        TextAt(*row, "Wave", kTopLeft, {x, 14}, {kRowWidth - x - 20, 56}, kHeadingSize, kAccent, true,
               HorizontalAlignment::Left)
            ->SetText(GameTranslations::t("Wave {0}", snapshot.data.wave + 1));
        TextAt(*row, "When", kTopLeft, {x, 72}, {kRowWidth - x - 20, 44}, kSmallSize, kMuted, false,
               HorizontalAlignment::Left)
            ->SetText(KindText(snapshot) + " · " + FormatDate(snapshot.taken));
        Wallet(*row, {x, 122}, snapshot.data);
    }
    ShowEmptyNote(_snapshots.empty());
}

void UIPopupSaves::ShowEmptyNote(bool shown) const {
    if (textEmpty) {
        textEmpty->gameObject()->SetActive(shown);
    }
}

bool UIPopupSaves::IsAsking() const {
    // The question's own active flag is the record of which view is up. Close, ConfirmRewind and
    // Refuse all go by it.
    return confirmation && confirmation->activeSelf();
}

platform::ui::Button* UIPopupSaves::RowButton(size_t index) const {
    return index < _rows.size() ? _rows[index].Get() : nullptr;
}

void UIPopupSaves::AskToRewind(size_t index) {
    if (index >= _snapshots.size()) {
        return;
    }
    // Checked before anything changes, so a refusal leaves the list on screen and _chosen as it
    // was.
    if (WaveSeam::WaveActive()) {
        Refuse("Not during a wave");
        return;
    }
    _chosen = index;
    const WaveSnapshot& snapshot = _snapshots[index];
    SetText(textQuestion, GameTranslations::t("Go back to wave {0}?", snapshot.data.wave + 1));
    SetText(textDetails, KindText(snapshot) + " · " + FormatDate(snapshot.taken));
    if (GameObject* holder = confirmPicture.Get()) {
        // The holder still has the picture and wallet of the last question, and they would lie
        // under the new ones.
        RemoveChildren(*holder);
        UIBattlefieldMiniature::Draw(*holder, "Miniature", kTop, {0, 0}, kConfirmPicture, kConfirmCell,
                                     snapshot.data, Segments());
        // Centres a width of 510 in the holder: (840 - 510) * 0.5 = 165. The wallet starts at the
        // holder's lower edge, 130 + 330 = 460 in the question, just below the details, which end
        // at 392 + 60 = 452.
        Wallet(*holder, {(kConfirmWidth - 510) * 0.5f, 330}, snapshot.data);
    }
    SetShown(list, false);
    ShowEmptyNote(false);
    SetShown(confirmation, true);
}

void UIPopupSaves::CancelRewind() {
    SetShown(confirmation, false);
    SetShown(list, true);
    ShowEmptyNote(_snapshots.empty());
}

// Closing takes two steps while the question is up: the first goes back to the list and the second
// closes the popup.
void UIPopupSaves::Close() {
    if (IsAsking()) {
        CancelRewind();
        return;
    }
    UIPopup::Close();
}

void UIPopupSaves::ConfirmRewind() {
    // The Return key is bound to this action too, so it must do nothing unless the question is up
    // and its index still fits the list.
    if (!IsAsking() || _chosen >= _snapshots.size()) {
        return;
    }
    // Asked again, because a wave may have begun since the question was opened.
    if (WaveSeam::WaveActive()) {
        Refuse("Not during a wave");
        return;
    }
    // A failed rewind leaves the question standing with the refusal over it. On success only the
    // sound is left to do here.
    if (!DataManager::Instance || !DataManager::Instance->RewindTo(_snapshots[_chosen])) {
        Refuse("The game in play cannot be kept now; nothing changed");
        return;
    }
    SoundSeam::PlaySoundClip("ui-popup-confirm");
}

// The line where the player pressed: over the question when asking, else over the list.
void UIPopupSaves::Refuse(const std::string& key) const {
    const GameObject* over = IsAsking() ? confirmation.Get() : list.Get();
    auto* rect = over != nullptr ? over->GetComponent<platform::ui::RectTransform>() : nullptr;
    auto* canvas = over != nullptr ? over->GetComponentInParent<platform::ui::Canvas>() : nullptr;
    if (rect == nullptr || canvas == nullptr) {
        return;
    }
    // The middle of the view is turned from canvas units into screen units by the scale. With x
    // 40, width 1000 and scale 0.5, that gives (40 + 500) * 0.5 = 270.
    const platform::ui::Rect area = rect->rect();
    const float scale = canvas->scaleFactor();
    UIRefusal::AtScreen(GameTranslations::t(key),
                        {(area.x + area.width * 0.5f) * scale, (area.y + area.height * 0.5f) * scale});
}

std::string UIPopupSaves::FormatDate(platform::DateTime date) {
    using namespace std::chrono;
    // Ticks are counted from the Unix epoch and cut to whole seconds. The time is written as the
    // date holds it, with no change of time zone.
    const int64_t seconds =
        (date.Ticks() - platform::DateTime::UnixEpochTicks) / platform::DateTime::TicksPerSecond;
    const sys_seconds at{std::chrono::seconds{seconds}};
    // Splits off the whole days, and what remains is the time of day. 90061 seconds give day 1 and
    // 3661 seconds, written "1970-01-02 01:01". Rounding down rather than towards zero keeps that
    // remainder from going negative for dates before 1970.
    const sys_days day = floor<days>(at);
    const year_month_day ymd{day};
    const hh_mm_ss time{at - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
    return text;
}

}  // namespace morvale
