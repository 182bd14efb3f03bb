#pragma once

namespace morvale {

// Whether a rewarded advertisement is on screen. The advertisement manager registers one with
// the data manager while it exists (DataManager::RegisterAdvertisementStatus): going to the
// background while an advertisement shows is the advertisement's doing, not the player leaving,
// so no "quit" report is sent then. With none registered, pausing sends no report.
class AdvertisementStatus {
  public:
    virtual ~AdvertisementStatus() = default;
    virtual bool IsShowingAd() const = 0;
};

}  // namespace morvale
