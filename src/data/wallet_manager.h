#pragma once

#include "data/cost.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

// The only place where the player's bolts, drops and badges change. It keeps no balances of its
// own: they live in the data manager's save game. Every change is announced ("Wallet.Update",
// then "Wallet.Bolts", "Wallet.Drops" or "Wallet.Badges") so that the wallet display and every
// price button follow. Without a data manager it has nothing to hold: it affords nothing and
// changes nothing. A single instance of the game scene.
class WalletManager : public platform::Component {
  public:
    static platform::Ref<WalletManager> Instance;

    // No balance rises above this, nor falls below nothing: every change keeps the save game's
    // balances finite numbers that the wallet display can show.
    static constexpr float kMaxBalance = 1e12f;

    void Awake() override;

    bool HasBolts(float amount) const;
    bool HasDrops(float amount) const;
    bool HasBadges(float amount) const;
    bool CanAfford(const Cost& cost) const;

    void AddBolts(float amount);
    void AddDrops(float amount);
    void AddBadges(float amount);

    // A spend the balance does not cover, or of a negative amount, changes nothing and announces
    // nothing.
    void SpendBolts(float amount);
    void SpendDrops(float amount);
    void SpendBadges(float amount);
    // Each currency is spent on its own; callers check CanAfford first, so a cost is paid whole.
    void Spend(const Cost& cost);

    // Raises "Library.Upgrade" with whether some library upgrade can be bought now.
    void CanAffordLibraryUpgrade();
};

}  // namespace morvale
