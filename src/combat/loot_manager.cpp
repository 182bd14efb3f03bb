/*
 * Keeps the list of bags on the ground and answers the workers' questions about it. DropBag rolls
 * for loot and DropRandomBag scatters bolts; both go through PlaceBag, which takes a pooled
 * object, sets it up and lists it. A bag leaves the list when its own Hide calls RemoveBag. The
 * seam methods take a scene object and pass the request to the LootBag on it, doing nothing or
 * returning zero if it has none.
 */
#include "combat/loot_manager.h"

#include <algorithm>
#include <cmath>

#include "combat/coin_indicator.h"
#include "combat/loot_bag.h"
#include "combat/object_pool_manager.h"
#include "core/singleton.h"
#include "platform/game_object.h"
#include "platform/random.h"

namespace morvale {
namespace {

float Distance2D(platform::Vector3 a, platform::Vector3 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

LootBag* BagOf(const platform::GameObject& object) {
    return object.GetComponent<LootBag>();
}

}  // namespace

platform::Ref<LootManager> LootManager::Instance;

void LootManager::Awake() {
    SetupSingleton(this, Instance, false);
}

void LootManager::OnEnable() {
    // A seam that is already installed stays in place; this manager steps in only when there is
    // none.
    if (LootSeam::Current() == nullptr) {
        LootSeam::Install(this);
    }
}

void LootManager::OnDisable() {
    LootSeam::Uninstall(this);
}

// Makes one to three random draws: whether anything falls, whether it is a drop, and for bolts the
// share of the reward. A bag therefore holds either one drop or bolts, not both. Returns null when
// the roll fails or no bag could be placed.
LootBag* LootManager::DropBag(platform::Vector3 position, float boltReward, float lootChance,
                              float lootDropChance, float lootBoltValueMin, float lootBoltValueMax) {
    const float r1 = platform::Random::Range(0.0f, 1.0f);
    // A chance of zero drops nothing, since r1 is not below zero; written this way round, a NaN
    // chance drops nothing either.
    if (!(lootChance > r1)) {
        return nullptr;
    }
    float bolts = 0;
    float drops = 0;
    const float r2 = platform::Random::Range(0.0f, 1.0f);
    if (r2 < lootDropChance) {
        drops = 1;
    } else {
        const float r3 = platform::Random::Range(lootBoltValueMin, lootBoltValueMax);
        // With a reward of 10, a share of 0.25 gives 2.5 and so 2 bolts, while 0.75 gives 7.5 and
        // so 8.
        bolts = std::nearbyint(r3 * boltReward);  // halves to the even integer
    }
    return PlaceBag(bolts, drops, {position.x, position.y, 0.0f});
}

void LootManager::DropRandomBag() {
    for (int i = 0; i < 3; ++i) {
        const float x = platform::Random::Range(-2.5f, 2.5f);
        const float y = platform::Random::Range(-1.5f, 0.0f);
        const auto bolts = static_cast<float>(platform::Random::Range(10, 50));
        PlaceBag(bolts, 0, {x, y, 0.0f});
    }
}

// Lists the bag only after it is set up. If the pool gives nothing, or an object without a
// LootBag, the list stays as it was and the result is null.
LootBag* LootManager::PlaceBag(float bolts, float drops, platform::Vector3 position) {
    platform::GameObject* object = ObjectPoolManager::Instance->GetPooledObject(lootBagTemplate);
    LootBag* bag = object != nullptr ? BagOf(*object) : nullptr;
    if (bag == nullptr) {
        return nullptr;
    }
    bag->Setup(bolts, drops, position);
    _lootBags.emplace_back(bag);
    return bag;
}

LootBag* LootManager::FindClosestBag(platform::Vector3 t) const {
    LootBag* closest = nullptr;
    float best = 0;
    for (const auto& ref : _lootBags) {
        LootBag* bag = ref.Get();
        // Skipping assigned bags keeps two workers from being sent to the same one.
        if (bag == nullptr || bag->IsAssigned()) {
            continue;
        }
        const float distance = Distance2D(bag->gameObject()->position(), t);
        // The null test lets the first free bag in whatever `best` holds; the strict comparison
        // then leaves a tie with the bag listed earlier.
        if (closest == nullptr || distance < best) {
            closest = bag;
            best = distance;
        }
    }
    return closest;
}

// Removing a bag that is not listed does nothing, so hiding one twice does not harm the list.
// Erasing shifts the later entries, so code walking lootBags() must not hide bags on the way.
void LootManager::RemoveBag(LootBag* bag) {
    const auto found = std::find(_lootBags.begin(), _lootBags.end(), platform::Ref<LootBag>(bag));
    if (found != _lootBags.end()) {
        _lootBags.erase(found);
    }
}

void LootManager::SetupCoinIndicator(platform::Vector3 position, float bolts) {
    platform::GameObject* object = ObjectPoolManager::Instance->GetPooledObject(coinIndicatorTemplate);
    if (auto* indicator = object != nullptr ? object->GetComponent<CoinIndicator>() : nullptr) {
        indicator->Setup(position, bolts);
    }
}

platform::GameObject* LootManager::FindClosestLootBag(platform::Vector3 position) {
    LootBag* bag = FindClosestBag(position);
    return bag != nullptr ? bag->gameObject() : nullptr;
}

// Records only the bag's side of the pairing; IsAssigned stays false until the worker's own
// lootBag points back at this object.
void LootManager::SetWorker(platform::GameObject& bag, Worker& worker) {
    if (LootBag* lootBag = BagOf(bag)) {
        lootBag->SetWorker(&worker);
    }
}

void LootManager::RemoveWorker(platform::GameObject& bag) {
    if (LootBag* lootBag = BagOf(bag)) {
        lootBag->RemoveWorker();
    }
}

float LootManager::Bolts(const platform::GameObject& bag) const {
    const LootBag* lootBag = BagOf(bag);
    return lootBag != nullptr ? lootBag->Bolts() : 0.0f;
}

float LootManager::Drops(const platform::GameObject& bag) const {
    const LootBag* lootBag = BagOf(bag);
    return lootBag != nullptr ? lootBag->Drops() : 0.0f;
}

// Ends in LootBag::Hide, which calls back into RemoveBag, so the bag is off the list when this
// returns.
void LootManager::FinishedLooting(platform::GameObject& bag) {
    if (LootBag* lootBag = BagOf(bag)) {
        lootBag->FinishedLooting();
    }
}

void LootManager::Hide(platform::GameObject& bag) {
    if (LootBag* lootBag = BagOf(bag)) {
        lootBag->Hide();
    }
}

}  // namespace morvale
