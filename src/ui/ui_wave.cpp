#include "ui/ui_wave.h"

#include <algorithm>
#include <cmath>

#include "battlefield/wave_seam.h"
#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "core/game_translations.h"
#include "core/sound_seam.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "meta/tutorial_manager.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/wait.h"
#include "ui/field_guide.h"
#include "ui/ui_widgets.h"
#include "workers/worker_manager.h"

namespace morvale {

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
void ButtonWave::Awake() {
    EventBroker::RegisterEvent("Wave.End", this, &ButtonWave::ShowWaveButton);
    EventBroker::RegisterEvent("Wave.Ready", this, &ButtonWave::ShowWaveButton);
    EventBroker::RegisterEvent("Tutorial.Mode", this, &ButtonWave::ShowWaveButton);
}

void ButtonWave::OnDestroy() {
    EventBroker::UnregisterEvent("Wave.End", this, &ButtonWave::ShowWaveButton);
    EventBroker::UnregisterEvent("Wave.Ready", this, &ButtonWave::ShowWaveButton);
    EventBroker::UnregisterEvent("Tutorial.Mode", this, &ButtonWave::ShowWaveButton);
}

void ButtonWave::OnEnable() {
    EventBroker::RegisterEvent("Workers.Change", this, &ButtonWave::HideToolTip);
    EventBroker::RegisterEvent("Language.Changed", this, &ButtonWave::UpdateData);
    UpdateData();
}

void ButtonWave::OnDisable() {
    EventBroker::UnregisterEvent("Workers.Change", this, &ButtonWave::HideToolTip);
    EventBroker::UnregisterEvent("Language.Changed", this, &ButtonWave::UpdateData);
}

void ButtonWave::UpdateData() {
    SetText(textWave, GameTranslations::t("Wave {0}", WaveSeam::WaveNumber() + 1));
    UpdatePreview();
}

void ButtonWave::UpdatePreview() {
    platform::GameObject* rows = previewRows.Get();
    const WaveManager* waves = WaveManager::Instance.Get();
    if (rows == nullptr) {
        return;
    }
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
        const auto id = static_cast<size_t>(preview.kinds[i].enemyId);
        if (auto* picture = row->GetComponentInChildren<platform::ui::Image>(true)) {
            picture->sprite = id < enemyPictures.size() ? enemyPictures[id] : std::string();
        }
        if (auto* count = row->GetComponentInChildren<platform::ui::Label>(true)) {
            count->SetText(GameTranslations::t("x{0}", preview.kinds[i].count));
        }
        if (platform::GameObject* mark = NewMark(*row)) {
            FieldGuide* guide = FieldGuide::Instance.Get();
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
    SetText(textBoss, GameTranslations::t("Boss bomber"));
}

void ButtonWave::ShowWaveButton() {
    if (WaveSeam::WaveActive()) {
        return;
    }
    gameObject()->SetActive(true);
    // The tutorial shows the wave button from its wave step on (the holder stays, to hear it).
    const TutorialManager* tutorial = TutorialManager::Instance.Get();
    const bool shown = tutorial == nullptr || !tutorial->TutorialMode() || tutorial->CurStep() > 3;
    if (button) {
        button->gameObject()->SetActive(shown);
    }
    if (previewRows && previewRows->parent() != nullptr) {
        previewRows->parent()->SetActive(shown);
    }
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
    if (freeWorker && !IsShown(toolTip)) {
        SetShown(toolTip, true);
        const GameData* data = DataManager::CurrentGameData();
        SetText(textToolTip,
                GameTranslations::t(data != nullptr ? data->settings.tooltipWave : std::string()));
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
    HideToolTip();
    gameObject()->SetActive(false);
}

platform::Routine ButtonWave::DelayHideToolTip() {
    co_await platform::WaitForSecondsRealtime(2.5f);
    HideToolTip();
}

void ButtonWave::HideToolTip() {
    SetShown(toolTip, false);
}

// ---- banners

void UIStartEndWave::OnEnable() {
    EventBroker::RegisterEvent("Wave.Start", this, &UIStartEndWave::OnWaveStart);
    EventBroker::RegisterEvent("Wave.End", this, &UIStartEndWave::OnWaveEnd);
}

void UIStartEndWave::OnDisable() {
    EventBroker::UnregisterEvent("Wave.Start", this, &UIStartEndWave::OnWaveStart);
    EventBroker::UnregisterEvent("Wave.End", this, &UIStartEndWave::OnWaveEnd);
}

void UIStartEndWave::OnWaveStart() {
    SetText(textStartWave, GameTranslations::t("<incr>{0}</incr>", WaveSeam::WaveNumber() + 1));
    SetShown(startWave, true);
    _startLeft = bannerTime;
}

void UIStartEndWave::OnWaveEnd() {
    SetText(textEndWave, GameTranslations::t("<incr>{0}</incr>", WaveSeam::WaveNumber()));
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
    if (_startLeft > 0 && (_startLeft -= step) <= 0) {
        SetShown(startWave, false);
    }
    if (_endLeft > 0 && (_endLeft -= step) <= 0) {
        SetShown(endWave, false);
    }
}

// ---- threat bar

void UIThreatLevel::OnEnable() {
    EventBroker::RegisterEvent("Wave.Start", this, &UIThreatLevel::OnWaveStart);
    EventBroker::RegisterEvent("Wave.End", this, &UIThreatLevel::OnWaveEnd);
    EventBroker::RegisterEvent("Wave.Progress", this, &UIThreatLevel::OnWaveProgress);
}

void UIThreatLevel::OnDisable() {
    EventBroker::UnregisterEvent("Wave.Start", this, &UIThreatLevel::OnWaveStart);
    EventBroker::UnregisterEvent("Wave.End", this, &UIThreatLevel::OnWaveEnd);
    EventBroker::UnregisterEvent("Wave.Progress", this, &UIThreatLevel::OnWaveProgress);
}

void UIThreatLevel::OnWaveStart() {
    Setup();
}

void UIThreatLevel::OnWaveEnd() {
    StopCoroutine(_fillAnimation);
    SetShown(bar, false);
}

void UIThreatLevel::Setup() {
    SetShown(bar, true);
    closed = false;
    _progress = 1.0f;
    SetProgress(1.0f);
}

void UIThreatLevel::OnWaveProgress(float progress) {
    _progress = progress;
    StopCoroutine(_fillAnimation);
    _fillAnimation = StartCoroutine(AnimateProgress());
}

platform::Routine UIThreatLevel::AnimateProgress() {
    float elapsed = 0;
    while (elapsed < _animationTime) {
        const float fill = progressBar ? progressBar->fillAmount : _progress;
        const float next = fill + std::clamp(elapsed / _animationTime, 0.0f, 1.0f) * (_progress - fill);
        elapsed += platform::Time::deltaTime();
        SetProgress(next);
        co_await platform::NextFrame();
    }
    SetProgress(_progress);
}

void UIThreatLevel::SetProgress(float progress) {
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
