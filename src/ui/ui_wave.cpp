/*
 * Accompanies a wave from its preview to its end: the start button with the coming enemies, the
 * start and end banners, and the threat bar. WavePreview sums up the wave's groups, ButtonWave
 * draws them, and a press passes the tutorial and idle worker checks before StartTheWave runs the
 * wave and hides the button. Banners and bar have no link to the button; they follow the start,
 * end and progress events. Each component sits on an object apart from the parts it hides during
 * its work, except ButtonWave, which switches off its own.
 */
#include "ui/ui_wave.h"

#include <algorithm>
#include <cmath>

#include "battlefield/wave_seam.h"
#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/sound_seam.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "data/visual_ids.h"
#include "meta/tutorial_manager.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/wait.h"
#include "ui/field_guide.h"
#include "ui/popup_manager.h"
#include "ui/ui_layout.h"
#include "ui/ui_route_toggle.h"
#include "ui/ui_style.h"
#include "ui/ui_widgets.h"
#include "workers/worker_manager.h"

namespace morvale {

// Reads each group as an enemy id and a count, both cut to whole numbers, and adds up groups of
// one id at the place where it first came: {2, 5}, {0, 3}, {2, 4} gives kind 2 with 9, then kind 0
// with 3. Groups with fewer than two numbers or a count below one are passed over. The boss
// depends on the wave number, not on the groups.
WavePreview WavePreview::Of(const std::vector<std::vector<float>>& groups, int32_t wave) {
    WavePreview preview;
    for (const auto& group : groups) {
        if (group.size() < 2) {
            continue;
        }
        const auto id = static_cast<int32_t>(group[0]);
        const auto count = static_cast<int32_t>(group[1]);
        if (count <= 0) {
            continue;
        }
        auto it = std::find_if(preview.kinds.begin(), preview.kinds.end(),
                               [id](const Kind& kind) { return kind.enemyId == id; });
        if (it == preview.kinds.end()) {
            preview.kinds.push_back({id, count});
        } else {
            it->count += count;
        }
    }
    preview.bossBomber = WaveManager::SpawnBossBomber(wave);
    return preview;
}

// ---- wave button

namespace {

// The mark of a kind in the preview that the player has not met yet.
platform::GameObject* NewMark(platform::GameObject& row) {
    // Looks among the direct children by name, so the name must stay the one Create gives the
    // mark.
    for (platform::GameObject* child : row.children()) {
        if (child->name == "New") {
            return child;
        }
    }
    return nullptr;
}

}  // namespace

// The button hides itself for the wave, so the events that bring it back are heard from its
// first start to its end, not only while it shows.
ButtonWave* ButtonWave::Create(platform::GameObject& canvas, PopupManager& manager) {
    using namespace ui_layout;
    using namespace ui_style;
    // As wide as its preview and tooltip, which stay on the screen with it.
    GameObject* holder = KeptInside(Node("WaveButton", canvas, kBottom, kBottom, {0, -224}, {760, 300}));
    auto* wave = holder->AddComponent<ButtonWave>();
    // The coming wave: its enemy kinds with their counts, and the boss. The panel stands on the
    // button; when the boss ends the wave its line shares the panel with a smaller row.
    GameObject* preview =
        Node("Preview", *holder, kTop, kBottom, {0, 138}, {740, ButtonWave::kPreviewHeight});
    Fill(*preview, kPanel, 26.0f, false);
    GameObject* rows = At("Kinds", *preview, kTop, {0, 8}, {724, 96});
    auto* line = rows->AddComponent<platform::ui::HorizontalLayoutGroup>();
    line->spacing = 4.0f;
    line->childAlignmentX = HorizontalAlignment::Center;
    line->controlChildSize = false;
    // The five cells are made once and reused: UpdatePreview fills them in order and hides the
    // rest, so the panel shows at most the first five kinds.
    for (int i = 0; i < 5; ++i) {
        // UpdatePreview finds the picture and the count by type alone, and the mark brings a fill
        // and a caption of its own, so the order in which the three are added matters.
        GameObject* kind = GameObject::Create("Kind", rows);
        kind->AddComponent<platform::ui::RectTransform>()->sizeDelta = {141, 96};
        // The enemies' sprites leave room around the figure: the picture reaches past the cell.
        Picture(*kind, "", kLeft, {-16, 0}, {124, 124});
        TextAt(*kind, "Count", kRight, {0, 0}, {52, 70}, kBodySize, kText, true, HorizontalAlignment::Left);
        // A kind the player has never met is marked as new, above the figure on the panel's
        // edge, so it covers nothing of it.
        GameObject* mark = At("New", *kind, kTopLeft, {4, -48}, {96, 36});
        Fill(*mark, kAccent, 18.0f, false);
        Caption(*mark, "NEW", kCentre, {0, 0}, {92, 34}, 26.0f, kDark);
        mark->SetActive(false);
        kind->SetActive(false);
    }
    wave->previewRows = rows;
    // Indexed by enemy id, so the order here must follow the ids.
    wave->enemyPictures = {std::string(visual_ids::kEnemyMeatball), std::string(visual_ids::kEnemyPunk),
                           std::string(visual_ids::kEnemyJetMan), std::string(visual_ids::kEnemyPyroman),
                           std::string(visual_ids::kEnemyTruck)};
    wave->textBoss = TextAt(*preview, "Boss", kBottom, {0, -4}, {700, 34}, kSmallSize, kRed);

    Label* caption = nullptr;
    Button* button = CaptionButton(
        *holder, "Start", "", kBottom, {0, 0}, {460, 150}, kAccent, [wave] { wave->StartWave(); }, &caption);
    caption->fontSize = 56.0f;
    // The caption leaves the button's right end to the route preview's switch, which sits on the
    // button (a new face beside it would take taps the battlefield had).
    caption->gameObject()->GetComponent<platform::ui::RectTransform>()->Stretch(120, 4, 124, 4);
    Picture(*button->gameObject(), visual_ids::kUiStartWave, kLeft, {18, 0}, {100, 100});
    wave->button = button;
    wave->textWave = caption;
    manager.BindKey("Space", button, "Start the wave");
    manager.BindKey("P", UIRouteToggle::Create(*button->gameObject())->button.Get(), "Route preview");

    GameObject* tip = Node("Tooltip", *holder, kTop, kBottom, {0, -34}, {760, 110});
    Fill(*tip, kCard, 24.0f, false);
    wave->textToolTip = Text(*Stretched("Text", *tip, 20, 4, 20, 4), 34.0f);
    wave->toolTip = tip;
    tip->SetActive(false);
    return wave;
}

void ButtonWave::Awake() {
    EventBroker::RegisterEvent(events::kWaveEnd, this, &ButtonWave::ShowWaveButton);
    EventBroker::RegisterEvent(events::kWaveReady, this, &ButtonWave::ShowWaveButton);
    EventBroker::RegisterEvent(events::kTutorialMode, this, &ButtonWave::ShowWaveButton);
}

void ButtonWave::OnDestroy() {
    EventBroker::UnregisterEvent(events::kWaveEnd, this, &ButtonWave::ShowWaveButton);
    EventBroker::UnregisterEvent(events::kWaveReady, this, &ButtonWave::ShowWaveButton);
    EventBroker::UnregisterEvent(events::kTutorialMode, this, &ButtonWave::ShowWaveButton);
}

// These events matter only while the button shows; a language change missed in the meantime is
// made up by the UpdateData at the end.
void ButtonWave::OnEnable() {
    EventBroker::RegisterEvent(events::kWorkersChange, this, &ButtonWave::HideToolTip);
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &ButtonWave::UpdateData);
    UpdateData();
}

void ButtonWave::OnDisable() {
    EventBroker::UnregisterEvent(events::kWorkersChange, this, &ButtonWave::HideToolTip);
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &ButtonWave::UpdateData);
}

void ButtonWave::UpdateData() {
    // The wave number counts from zero: 0 reads as wave 1.
    SetText(textWave, GameTranslations::t("Wave {0}", WaveSeam::WaveNumber() + 1));
    UpdatePreview();
}

void ButtonWave::UpdatePreview() {
    platform::GameObject* rows = previewRows.Get();
    const WaveManager* waves = WaveManager::Instance.Get();
    if (rows == nullptr) {
        return;
    }
    // Without a wave manager the groups are empty and every cell is hidden, while the boss line
    // still follows the wave number.
    const WavePreview preview = WavePreview::Of(
        waves != nullptr ? waves->WaveData() : std::vector<std::vector<float>>{}, WaveSeam::WaveNumber());
    const auto& children = rows->children();
    for (size_t i = 0; i < children.size(); ++i) {
        platform::GameObject* row = children[i];
        const bool used = i < preview.kinds.size();
        row->SetActive(used);
        if (!used) {
            continue;
        }
        // A negative id becomes a huge unsigned number, so the one bound check below catches it
        // along with an id past the end; both leave the picture empty.
        const auto id = static_cast<size_t>(preview.kinds[i].enemyId);
        if (auto* picture = row->GetComponentInChildren<platform::ui::Image>(true)) {
            picture->sprite = id < enemyPictures.size() ? enemyPictures[id] : std::string();
        }
        if (auto* count = row->GetComponentInChildren<platform::ui::Label>(true)) {
            count->SetText(GameTranslations::t("x{0}", preview.kinds[i].count));
        }
        if (platform::GameObject* mark = NewMark(*row)) {
            FieldGuide* guide = FieldGuide::Instance.Get();
            // Without a field guide nothing counts as new.
            mark->SetActive(guide != nullptr &&
                            !guide->IsMet(FieldGuideEntry::Enemy(preview.kinds[i].enemyId)));
        }
    }
    SetShown(platform::Ref<platform::GameObject>(textBoss ? textBoss->gameObject() : nullptr),
             preview.bossBomber);
    // The panel keeps its height, so it never reaches up over the strip's lowest row: with the
    // boss the kinds' row grows smaller to leave the boss line room below it.
    const float rowScale = preview.bossBomber ? kBossRowScale : 1.0f;
    rows->SetLocalScale({rowScale, rowScale, 1.0f});
    // A boss never met is as new as any kind.
    FieldGuide* guide = FieldGuide::Instance.Get();
    const bool newBoss = preview.bossBomber && guide != nullptr && !guide->IsMet(FieldGuideEntry::Boss());
    // The boss has no mark object of its own, so the word goes in front of its name in the same
    // label.
    SetText(textBoss, newBoss ? GameTranslations::t("NEW") + "  " + GameTranslations::t("Boss bomber")
                              : GameTranslations::t("Boss bomber"));
}

void ButtonWave::ShowWaveButton() {
    // The tutorial event can also arrive during a wave, when the button has to stay away.
    if (WaveSeam::WaveActive()) {
        return;
    }
    gameObject()->SetActive(true);
    // The tutorial shows the wave button from its wave step on (the holder stays, to hear it).
    const TutorialManager* tutorial = TutorialManager::Instance.Get();
    // Steps up to 3 hide the button; step 4, the one at which StartWave accepts a press, is the
    // first to show it.
    const bool shown = tutorial == nullptr || !tutorial->TutorialMode() || tutorial->CurStep() > 3;
    if (button) {
        button->gameObject()->SetActive(shown);
    }
    if (previewRows && previewRows->parent() != nullptr) {
        // The parent is the whole panel, so its background and the boss line go with the kinds.
        previewRows->parent()->SetActive(shown);
    }
    // If the holder was active already, switching it on has not run OnEnable, so the refresh is
    // needed here.
    UpdateData();
}

void ButtonWave::StartWave() {
    // While the tutorial runs only its wave step starts a wave, at the first press: the idle
    // workers it leaves are no reason to hold the player back.
    if (TutorialManager* tutorial = TutorialManager::Instance.Get();
        tutorial != nullptr && tutorial->TutorialMode()) {
        if (tutorial->CurStep() != 4) {
            return;
        }
        HideToolTip();
        tutorial->FinishStep(0);
        StartTheWave();
        return;
    }
    const bool freeWorker = WorkerManager::Instance && WorkerManager::Instance->IsFreeWorker();
    // With an idle worker the first press only shows the tooltip, and a second press while it is
    // up starts the wave. Once it is hidden, by its timer or by a change of workers, the next
    // press warns again.
    if (freeWorker && !IsShown(toolTip)) {
        SetShown(toolTip, true);
        const GameData* data = DataManager::CurrentGameData();
        SetText(textToolTip,
                GameTranslations::t(data != nullptr ? data->settings.tooltipWave : std::string()));
        // The tooltip may have been hidden early with its timer still running. If that came after
        // 1 second, the old timer would close a tooltip shown right then after 1.5 seconds instead
        // of 2.5.
        StopCoroutine(_hideRoutine);
        _hideRoutine = StartCoroutine(DelayHideToolTip());
        return;
    }
    StartTheWave();
}

void ButtonWave::StartTheWave() {
    if (WaveManager::Instance) {
        WaveManager::Instance->StartWave();
    }
    // Hidden in its own right, because it would otherwise come back with the holder after the
    // wave, and StartWave would take it for a warning already given.
    HideToolTip();
    // This switches off the object the component sits on, so OnDisable drops the worker and
    // language events; those registered in Awake remain and bring it back.
    gameObject()->SetActive(false);
}

platform::Routine ButtonWave::DelayHideToolTip() {
    // Real time keeps the tooltip up equally long at any game speed.
    co_await platform::WaitForSecondsRealtime(2.5f);
    HideToolTip();
}

void ButtonWave::HideToolTip() {
    SetShown(toolTip, false);
}

// ---- banners

UIStartEndWave* UIStartEndWave::Create(platform::GameObject& canvas) {
    using namespace ui_layout;
    using namespace ui_style;
    // The component has its own object beside the banners, which hang on the canvas, so hiding a
    // banner does not stop Update.
    auto* banners = Stretched("Banners", canvas)->AddComponent<UIStartEndWave>();
    // The number label comes in as a reference to the component's field, so one lambda can fill
    // either banner's.
    const auto banner = [&canvas](std::string_view name, std::string_view key, platform::Ref<Label>& number) {
        GameObject* object = Node(name, canvas, kCentre, kCentre, {0, -360}, {700, 220});
        Fill(*object, kPanel, 40.0f, false);
        Caption(*object, key, kTop, {0, 16}, {660, 80}, 56.0f, kAccent);
        number = TextAt(*object, "Number", kBottom, {0, -12}, {660, 110}, 96.0f);
        object->SetActive(false);
        return object;
    };
    banners->startWave = banner("WaveStart", "WAVE", banners->textStartWave);
    banners->endWave = banner("WaveEnd", "WAVE COMPLETED", banners->textEndWave);
    // A child of the end banner, so it appears only together with it.
    GameObject* walls = At("Walls", *banners->endWave, kBottom, {0, 96}, {300, 80});
    Fill(*walls, kCard, 30.0f, false);
    Picture(*walls, visual_ids::kUiWallStock, kLeft, {10, 0}, {64, 64});
    banners->textWallsGained = TextAt(*walls, "Gained", kRight, {-10, 0}, {200, 70}, kHeadingSize, kGreen);
    banners->walls = walls;
    return banners;
}

void UIStartEndWave::OnEnable() {
    EventBroker::RegisterEvent(events::kWaveStart, this, &UIStartEndWave::OnWaveStart);
    EventBroker::RegisterEvent(events::kWaveEnd, this, &UIStartEndWave::OnWaveEnd);
}

void UIStartEndWave::OnDisable() {
    EventBroker::UnregisterEvent(events::kWaveStart, this, &UIStartEndWave::OnWaveStart);
    EventBroker::UnregisterEvent(events::kWaveEnd, this, &UIStartEndWave::OnWaveEnd);
}

void UIStartEndWave::OnWaveStart() {
    SetText(textStartWave, GameTranslations::t("<incr>{0}</incr>", WaveSeam::WaveNumber() + 1));
    SetShown(startWave, true);
    // Sets the full time anew, even if the banner is still up.
    _startLeft = bannerTime;
}

void UIStartEndWave::OnWaveEnd() {
    // Nothing is added here, so the two banners agree only if the number has gone up before this
    // event: a wave begun at 4 reads 4 + 1 = 5 at its start and plain 5 here.
    SetText(textEndWave, GameTranslations::t("<incr>{0}</incr>", WaveSeam::WaveNumber()));
    // Read at once, so the gain must be settled before the event goes out. With none, the walls
    // line is hidden and its old text does not matter.
    const int32_t gained = WaveManager::Instance ? WaveManager::Instance->WallsGained : 0;
    if (gained > 0) {
        SetText(textWallsGained, GameTranslations::t("+{0}", gained));
    }
    SetShown(walls, gained > 0);
    SetShown(endWave, true);
    _endLeft = bannerTime;
    PlayDropSound();
}

void UIStartEndWave::PlayDropSound() {
    SoundSeam::PlaySoundClip("drop-reward");
}

void UIStartEndWave::Update() {
    const float step = platform::Time::unscaledDeltaTime();
    // Time is taken off only while some is left, so the banner is hidden once, in the frame that
    // uses it up: 0.02 left less a step of 0.03 gives -0.01 and hides it. Unscaled time keeps the
    // banner's stay free of the game speed.
    if (_startLeft > 0 && (_startLeft -= step) <= 0) {
        SetShown(startWave, false);
    }
    if (_endLeft > 0 && (_endLeft -= step) <= 0) {
        SetShown(endWave, false);
    }
}

// ---- threat bar

UIThreatLevel* UIThreatLevel::Create(platform::GameObject& canvas) {
    using namespace ui_layout;
    using namespace ui_style;
    GameObject* threatHolder = KeptInside(Node("Threat", canvas, kTop, kTop, {0, 212}, {760, 80}));
    auto* threat = threatHolder->AddComponent<UIThreatLevel>();
    // The visible bar is a child, so the component on the holder still hears the next wave's start
    // while the bar is hidden.
    GameObject* bar = Stretched("Bar", *threatHolder);
    Fill(*bar, kPanel, 30.0f, false);
    Picture(*bar, visual_ids::kUiThreat, kLeft, {10, 0}, {64, 64});
    GameObject* track = Stretched("Track", *bar, 90, 16, 110, 16);
    Fill(*track, kCard, 20.0f, false);
    GameObject* fill = Stretched("Fill", *track);
    Image* fillImage = Fill(*fill, kRed, 20.0f, false);
    // The fill amount set in SetProgress decides how much of the image is drawn only with this
    // type.
    fillImage->type = Image::Type::Filled;
    threat->progressBar = fillImage;
    threat->textProgress = TextAt(*bar, "Percent", kRight, {-10, 0}, {96, 70}, kButtonSize);
    threat->bar = bar;
    bar->SetActive(false);
    return threat;
}

void UIThreatLevel::OnEnable() {
    EventBroker::RegisterEvent(events::kWaveStart, this, &UIThreatLevel::OnWaveStart);
    EventBroker::RegisterEvent(events::kWaveEnd, this, &UIThreatLevel::OnWaveEnd);
    EventBroker::RegisterEvent(events::kWaveProgress, this, &UIThreatLevel::OnWaveProgress);
}

void UIThreatLevel::OnDisable() {
    EventBroker::UnregisterEvent(events::kWaveStart, this, &UIThreatLevel::OnWaveStart);
    EventBroker::UnregisterEvent(events::kWaveEnd, this, &UIThreatLevel::OnWaveEnd);
    EventBroker::UnregisterEvent(events::kWaveProgress, this, &UIThreatLevel::OnWaveProgress);
}

void UIThreatLevel::OnWaveStart() {
    Setup();
}

void UIThreatLevel::OnWaveEnd() {
    // Otherwise a running animation would go on writing to the hidden bar.
    StopCoroutine(_fillAnimation);
    SetShown(bar, false);
}

void UIThreatLevel::Setup() {
    SetShown(bar, true);
    closed = false;
    // The target is set along with the shown value, so both start the wave at full.
    _progress = 1.0f;
    SetProgress(1.0f);
}

void UIThreatLevel::OnWaveProgress(float progress) {
    _progress = progress;
    // Only one routine may move the bar. The new one sets out from the fill shown at that moment,
    // so a progress event in the middle of an animation causes no jump.
    StopCoroutine(_fillAnimation);
    _fillAnimation = StartCoroutine(AnimateProgress());
}

platform::Routine UIThreatLevel::AnimateProgress() {
    float elapsed = 0;
    while (elapsed < _animationTime) {
        const float fill = progressBar ? progressBar->fillAmount : _progress;
        // Each frame covers a growing share of the distance still left, not of the whole way. From
        // 1 to 0.5, with an animation time of 1 and frames of 0.25, the shares 0, 0.25, 0.5 and
        // 0.75 give 1, 0.875, 0.6875 and about 0.547. Without an image the fill already equals the
        // target, so the text jumps to it.
        const float next = fill + std::clamp(elapsed / _animationTime, 0.0f, 1.0f) * (_progress - fill);
        elapsed += platform::Time::deltaTime();
        SetProgress(next);
        co_await platform::NextFrame();
    }
    // The loop can end short of the target, as at 0.547 above, so the exact value is set last.
    // This also covers an animation time of zero, when the loop is not entered.
    SetProgress(_progress);
}

void UIThreatLevel::SetProgress(float progress) {
    // The percentage is cut, not rounded: 0.999 shows 99, and 0.009 shows 0 and closes the bar
    // although a little is left. Nothing here shows the bar again; that takes the Setup of the
    // next wave.
    const auto percent = static_cast<int32_t>(progress * 100.0f);
    SetText(textProgress, GameTranslations::t("{0}", percent));
    if (progressBar) {
        progressBar->SetFillAmount(progress);
    }
    if (percent <= 0) {
        closed = true;
        SetShown(bar, false);
    }
}

}  // namespace morvale
