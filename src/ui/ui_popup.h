#pragma once

#include "platform/component.h"

namespace morvale {

// The base of every dialog. Showing activates the popup's object, plays its opening (a short
// ease-out grow and fade, counted in real time so the game speed does not stretch it) and its
// sound; closing plays the shrink and deactivates the object at its end. While either runs the
// game draws at 60 frames per second; at their end the player's performance setting returns.
class UIPopup : public platform::Component {
  public:
    // Length of the opening and of the closing, in real seconds.
    static constexpr float kAnimationTime = 0.16f;

    bool IsOpen() const;
    bool IsClosing() const { return _phase == Phase::Closing; }

    virtual void Show();
    virtual void PlayOpenSound();
    virtual void Close();
    // The ends of the opening and of the closing.
    void Shown();
    void Hide();

    void Update() override;
    void OnDisable() override;

  protected:
    enum class Phase { Still, Opening, Closing };
    Phase _phase = Phase::Still;
    float _elapsed = 0.0f;

  private:
    void ApplyLook(float scale);
};

}  // namespace morvale
