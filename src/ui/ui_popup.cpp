/*
 * Runs a popup's opening and closing as a small phase machine. Show and Close set the phase and
 * restart the clock; Update then moves the scale each frame and finishes in Shown or Hide. The
 * object stays active while it shrinks, so IsOpen remains true until Hide. PopupManager hears of
 * the opening from Show and of the end from OnDisable.
 */
#include "ui/ui_popup.h"

#include <algorithm>

#include "core/sound_seam.h"
#include "data/data_manager.h"
#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "ui/popup_manager.h"

namespace morvale {
namespace {

void RestoreFrameRate() {
    if (DataManager::Instance) {
        DataManager::Instance->SetFrameRate();
    } else {
        platform::Application::SetTargetFrameRate(-1);
    }
}

float EaseOut(float t) {
    // The clamp keeps a late frame from overshooting: t = 0.5 gives 0.875, and t = 1.2 gives 1.
    const float inverse = 1.0f - std::clamp(t, 0.0f, 1.0f);
    return 1.0f - inverse * inverse * inverse;
}

}  // namespace

bool UIPopup::IsOpen() const {
    return gameObject()->activeSelf();
}

void UIPopup::Show() {
    gameObject()->SetActive(true);
    platform::Application::SetTargetFrameRate(60);
    _phase = Phase::Opening;
    _elapsed = 0.0f;
    // Sets the starting scale now, so the dialog is not seen at full size before the first Update.
    ApplyLook(0.0f);
    if (PopupManager::Instance) {
        PopupManager::Instance->Opened(*this);
    }
    PlayOpenSound();
}

void UIPopup::PlayOpenSound() {
    SoundSeam::PlaySoundClip("ui-popup-open");
}

void UIPopup::Close() {
    if (!IsOpen()) {
        return;
    }
    platform::Application::SetTargetFrameRate(60);
    // A repeated call while closing must not restart the shrink.
    if (_phase != Phase::Closing) {
        _phase = Phase::Closing;
        _elapsed = 0.0f;
    }
    SoundSeam::PlaySoundClip("ui-popup-close");
}

void UIPopup::Shown() {
    _phase = Phase::Still;
    ApplyLook(1.0f);
    RestoreFrameRate();
}

void UIPopup::Hide() {
    // Going Still before deactivation keeps OnDisable from ending the animation a second time.
    _phase = Phase::Still;
    ApplyLook(1.0f);
    gameObject()->SetActive(false);
    RestoreFrameRate();
}

void UIPopup::Update() {
    if (_phase == Phase::Still) {
        return;
    }
    _elapsed += platform::Time::unscaledDeltaTime();
    const float t = _elapsed / kAnimationTime;
    if (_phase == Phase::Opening) {
        ApplyLook(EaseOut(t));
        if (t >= 1.0f) {
            Shown();
        }
    } else {
        ApplyLook(1.0f - EaseOut(t));
        if (t >= 1.0f) {
            Hide();
        }
    }
}

void UIPopup::OnDisable() {
    // Covers a popup deactivated mid-animation, which would otherwise keep its partial scale and
    // the 60 frame target.
    if (_phase != Phase::Still) {
        _phase = Phase::Still;
        ApplyLook(1.0f);
        RestoreFrameRate();
    }
    if (PopupManager::Instance) {
        PopupManager::Instance->Closed(*this);
    }
}

// The dialog grows from 90 % to its size as it opens, and shrinks back as it closes.
void UIPopup::ApplyLook(float amount) {
    const float scale = 0.9f + 0.1f * amount;
    // Only the first child scales, not the root; a popup without children is left alone.
    if (platform::GameObject* body = gameObject()->childCount() > 0 ? gameObject()->GetChild(0) : nullptr) {
        body->SetLocalScale({scale, scale, 1.0f});
    }
}

}  // namespace morvale
