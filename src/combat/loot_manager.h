#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/vector.h"
#include "workers/loot_seam.h"

namespace morvale {

class LootBag;

// The bags on the ground: drops new ones by the enemies' loot rules, tells workers which free
// bag is closest, and shows the coin indicator where bolts were earned. A single instance of
// the game scene; the workers reach it through the loot seam.
class LootManager : public platform::Component, public LootSeam {
  public:
    static platform::Ref<LootManager> Instance;

    std::string lootBagTemplate = "LootBag";
    std::string coinIndicatorTemplate = "CoinIndicator";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    LootBag* DropBag(platform::Vector3 position, float boltReward, float lootChance, float lootDropChance,
                     float lootBoltValueMin, float lootBoltValueMax);
    void DropRandomBag();
    LootBag* FindClosestBag(platform::Vector3 t) const;
    void RemoveBag(LootBag* bag);
    void SetupCoinIndicator(platform::Vector3 position, float bolts) override;

    const std::vector<platform::Ref<LootBag>>& lootBags() const { return _lootBags; }

    // What workers ask (the loot seam); a bag is named by its scene object.
    platform::GameObject* FindClosestLootBag(platform::Vector3 position) override;
    void SetWorker(platform::GameObject& bag, Worker& worker) override;
    void RemoveWorker(platform::GameObject& bag) override;
    float Bolts(const platform::GameObject& bag) const override;
    float Drops(const platform::GameObject& bag) const override;
    void FinishedLooting(platform::GameObject& bag) override;
    void Hide(platform::GameObject& bag) override;

  private:
    LootBag* PlaceBag(float bolts, float drops, platform::Vector3 position);

    std::vector<platform::Ref<LootBag>> _lootBags;
};

}  // namespace morvale
