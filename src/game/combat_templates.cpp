/*
 * Registers the templates of the fight (enemies, projectiles, the boss bomber, loot and floating
 * indicators), arms the tower template, and sets up the managers that use them. BuildCombat is the
 * entry point: it registers first, then lists the templates by name and amount for the object
 * pool, then creates the enemy, wave and loot managers. An enemy id is an index shared by
 * kEnemyTemplates and kEnemyLooks, so both tables must keep the same order. Much of the timing
 * lies in animator states, whose named events trigger blows, explosions and hiding.
 */
#include "game/combat_templates.h"

#include <algorithm>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>
#include <utility>

#include "battlefield/building.h"
#include "battlefield/tower.h"
#include "combat/boss_bomber.h"
#include "combat/bullet.h"
#include "combat/bullet_projectile.h"
#include "combat/coin_indicator.h"
#include "combat/critical_indicator.h"
#include "combat/enemy.h"
#include "combat/enemy_jet_man.h"
#include "combat/enemy_manager.h"
#include "combat/enemy_truck.h"
#include "combat/floating_number.h"
#include "combat/loot_bag.h"
#include "combat/loot_manager.h"
#include "combat/nuke_bomb.h"
#include "combat/object_pool_manager.h"
#include "combat/projectile.h"
#include "combat/rubble_burst.h"
#include "combat/tower_shooting.h"
#include "combat/wave_manager.h"
#include "data/visual_ids.h"
#include "game/battlefield_looks.h"
#include "game/enemy_hit_flash.h"
#include "game/game_trees.h"
#include "game/scene_dump.h"
#include "platform/animator.h"
#include "platform/behaviour_tree/behavior_tree.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/navigation/path_agent.h"
#include "platform/navigation/path_mover.h"
#include "platform/sprite_renderer.h"
#include "platform/templates.h"
#include "platform/world_bar.h"
#include "platform/world_circle.h"

namespace morvale {
namespace {

using platform::GameObject;

// Projectiles fly over the figures, and markers lie over both. Loot bags use 19 to stay under the
// figures, and floating numbers use 41 to stay over the other markers.
constexpr int kProjectileOrder = 30;
constexpr int kFigureOrder = 20;
constexpr int kMarkerOrder = 40;

GameObject* Child(GameObject& parent, const char* name, platform::Vector3 local = {}, bool active = true) {
    GameObject* child = GameObject::Create(name, &parent);
    child->SetLocalPosition(local);
    child->SetActive(active);
    return child;
}

// Copies the name into the renderer and returns it, so that callers can go on to set size or
// alpha.
platform::SpriteRenderer* Sprite(GameObject& object, std::string_view sprite, int order) {
    auto* renderer = object.AddComponent<platform::SpriteRenderer>();
    renderer->sprite = std::string(sprite);
    renderer->sortingOrder = order;
    return renderer;
}

// Walking, attacking (a blow or shot in the middle of each swing) and dying (back to the pool
// at its end).
platform::Animator* EnemyAnimator(GameObject& root, float swing) {
    auto* animator = root.AddComponent<platform::Animator>();
    animator->AddState("Move", 0.5f, true);
    // The event sits at half the swing: a swing of 0.8 seconds strikes at 0.4. A change of `swing`
    // therefore moves the blow along with the animation.
    animator->AddState("Attack", swing, true).AddEvent(swing * 0.5f, "Attack");
    // The event falls on the very end of the state, so the death is shown in full before the enemy
    // is hidden.
    animator->AddState("Death", 0.4f).AddEvent(0.4f, "Hide");
    // The two transitions mirror each other: the "Attack" flag alone moves the enemy between
    // walking and attacking, and clearing it is enough to make it walk again.
    animator->AddBoolTransition("Move", "Attack", "Attack", true);
    animator->AddBoolTransition("Attack", "Move", "Attack", false);
    animator->AddTriggerTransition("", "Death", "Death");
    return animator;
}

// The numbers in which one kind of enemy differs from another. Each factory captures its own copy.
struct EnemyLook {
    EnemyType type;
    float size;   // radius of its figure
    float top;    // height of the figure's head above its footprint, where its health bar floats
    float swing;  // seconds per attack
};

// `Kind` is the component class to add, so the jet man and the truck share this set-up with the
// plain enemies and differ only in their class and their look.
template <class Kind>
void RegisterEnemy(const char* name, EnemyLook look) {
    platform::Templates::Register(name, [look](GameObject& root) {
        root.tag = "Enemy";
        auto* enemy = root.AddComponent<Kind>();
        enemy->enemyType = look.type;
        // Movement is derived from the type here, for the path graph and for the jet flame alike,
        // so the three cannot disagree.
        enemy->enemyMovement = MovementOf(look.type);
        Sprite(root, visual_ids::EnemyId(static_cast<int>(look.type)), kFigureOrder);
        auto* flash = root.AddComponent<EnemyHitFlash>();
        flash->normalSprite = visual_ids::EnemyId(static_cast<int>(look.type));
        flash->hitSprite = visual_ids::EnemyId(static_cast<int>(look.type), visual_ids::EnemyPose::Hit);
        enemy->animator = EnemyAnimator(root, look.swing);
        // No collider: towers find their targets through the enemy manager's index, and an
        // enemy's body would only cost the physics a contact with every enemy beside it.
        // Flyers go straight over everything.
        root.AddComponent<platform::PathAgent>()->useGraph = MovementOf(look.type) == EnemyMovement::Ground;
        root.AddComponent<platform::PathMover>();
        auto* tree = root.AddComponent<platform::BehaviorTree>();
        tree->SetLayout(GameTree("enemy"));
        GameObject* healthBar = Child(root, "HealthBar", {0.0f, look.top + 0.08f, 0.0f}, false);
        // The bar grows with the figure but never gets narrower than 0.36: a size of 0.14 would
        // give 0.336 and is raised to 0.36, while the truck's 0.24 gives 0.576.
        healthBar->AddComponent<platform::WorldBar>()->size = {std::max(0.36f, look.size * 2.4f), 0.06f};
        healthBar->AddComponent<EnemyHealthBar>();
        enemy->hpContainer = healthBar;
        // Checked at compile time: only classes that have a `shootingPosition` member get the
        // muzzle object, and the others compile without it. A new shooting enemy needs just the
        // member.
        if constexpr (requires(Kind & kind) { kind.shootingPosition; }) {
            enemy->shootingPosition = Child(root, "ShootingPosition", {0.0f, look.size, 0.0f});
        }
        // Both effects start hidden. Flyers get the jet flame in addition to the dust, not in its
        // place.
        enemy->particles.push_back({ParticlesType::Walk, Child(root, "Dust", {}, false), true});
        if (MovementOf(look.type) == EnemyMovement::Air) {
            enemy->particles.push_back({ParticlesType::Jet, Child(root, "JetFlame", {}, false), true});
        }
    });
}

// The factory keeps the sprite name as a view, which does not own its text, so callers must pass a
// name that outlives the template, such as the visual_ids constants.
template <class Kind>
void RegisterProjectile(const char* name, std::string_view sprite, float speed) {
    platform::Templates::Register(name, [sprite, speed](GameObject& root) {
        auto* bullet = root.AddComponent<Kind>();
        bullet->speed = speed;
        Sprite(root, sprite, kProjectileOrder);
    });
}

// Differs from RegisterProjectile in that it sets the height of the arc and leaves the speed as
// the component has it. The sprite name must outlive the template here too.
void RegisterEnemyProjectile(const char* name, std::string_view sprite, float arcHeight) {
    platform::Templates::Register(name, [sprite, arcHeight](GameObject& root) {
        auto* projectile = root.AddComponent<BulletProjectile>();
        projectile->arcHeight = arcHeight;
        Sprite(root, sprite, kProjectileOrder);
    });
}

void RegisterBomber() {
    platform::Templates::Register("BossBomber", [](GameObject& root) {
        root.AddComponent<BossBomber>();
        Sprite(root, visual_ids::kBossBomber, kMarkerOrder);
        root.SetLocalScale({2.0f, 2.0f, 1.0f});
        auto* animator = root.AddComponent<platform::Animator>();
        // The nuke is activated at 1.2 seconds, while the plane still has 1.8 seconds of flight
        // left; it hides only when the state ends.
        animator->AddState("Fly", 3.0f)
            .AddEvent(0.3f, "PlayLaunchSound")
            .AddEvent(1.2f, "ActivateNuke")
            .AddEvent(3.0f, "Hide");
    });
    platform::Templates::Register("NukeBomb", [](GameObject& root) {
        root.AddComponent<NukeBomb>();
        Sprite(root, visual_ids::kNuke, kMarkerOrder);
        auto* animator = root.AddComponent<platform::Animator>();
        // Sound and explosion share the moment 1.5, so they have to be moved together. The
        // remaining half second passes before the bomb is hidden.
        animator->AddState("Fall", 2.0f)
            .AddEvent(1.5f, "PlayImpactSound")
            .AddEvent(1.5f, "Explode")
            .AddEvent(2.0f, "Hide");
    });
}

// A floating number's figures (glyph sprites on children) and its icon, over the markers.
void FloatingGlyphs(GameObject& root, std::string_view icon) {
    auto* number = root.AddComponent<FloatingNumber>();
    // The loop runs over the component's array, so kNumberGlyphs must have at least as many
    // entries.
    for (size_t i = 0; i < number->digitSprites.size(); ++i) {
        number->digitSprites[i] = std::string(visual_ids::kNumberGlyphs[i]);
    }
    number->plusSprite = std::string(visual_ids::kNumberPlus);
    number->thousandsSprite = std::string(visual_ids::kNumberThousands);
    // One child for each glyph the component can show, all built now, so that a pooled number
    // creates no objects when it appears. They start with alpha 0, not inactive, and the first
    // glyph only fills the place until a real figure is set.
    for (auto& glyph : number->glyphs) {
        glyph = Sprite(*Child(root, "Glyph"), visual_ids::kNumberGlyphs[0], kMarkerOrder + 1);
        glyph->color.a = 0;
    }
    // With an empty name no icon object is made and `icon` keeps its default, as for the coin
    // indicator.
    if (!icon.empty()) {
        auto* mark = Sprite(*Child(root, "Icon"), icon, kMarkerOrder + 1);
        mark->size = {FloatingNumber::kIconSize, FloatingNumber::kIconSize};
        mark->color.a = 0;
        number->icon = mark;
    }
}

void RegisterLoot() {
    platform::Templates::Register("LootBag", [](GameObject& root) {
        auto* bag = root.AddComponent<LootBag>();
        // One below the figures, so whoever walks across a bag is drawn over it.
        Sprite(root, visual_ids::kLootBagBolts, kFigureOrder - 1);
        bag->particleAppear = Child(root, "Appear", {}, false);
        bag->particleLoop = Child(root, "Glow", {}, false);
        auto* animator = root.AddComponent<platform::Animator>();
        animator->AddState("Lie", 1.0f, true).AddEvent(0.5f, "HideParticles");
        animator->AddState("Vanish", 0.3f).AddEvent(0.3f, "Hide");
        // The trigger "Hide" and the event "Hide" are two different things: the trigger starts the
        // "Vanish" state, and the event fires at its end, 0.3 seconds later.
        animator->AddTriggerTransition("", "Vanish", "Hide");
        bag->animator = animator;
    });
    platform::Templates::Register("CoinIndicator", [](GameObject& root) {
        root.AddComponent<CoinIndicator>();
        FloatingGlyphs(root, {});
    });
    platform::Templates::Register(
        "DamageNumber", [](GameObject& root) { FloatingGlyphs(root, visual_ids::kCriticalIndicator); });
    platform::Templates::Register("RubbleBurst", [](GameObject& root) {
        auto* burst = root.AddComponent<RubbleBurst>();
        // The first half of the pieces is dust, alternating between two smoke sprites, and the
        // rest is stone. With 8 pieces, 0 to 3 would be dust and 4 to 7 stone; with an odd number
        // the extra piece is a stone.
        for (size_t i = 0; i < burst->pieces.size(); ++i) {
            const bool dust = i < burst->pieces.size() / 2;
            std::string_view sprite =
                dust ? (i % 2 == 0 ? visual_ids::kSmoke0 : visual_ids::kSmoke1) : visual_ids::kRubbleChunk;
            burst->pieces[i] = Sprite(*Child(root, dust ? "Dust" : "Stone"), sprite, kMarkerOrder - 1);
        }
    });
    platform::Templates::Register("CriticalIndicator", [](GameObject& root) {
        root.AddComponent<CriticalIndicator>();
        Sprite(root, visual_ids::kCriticalIndicator, kMarkerOrder);
    });
}

// Bullets by tower type.
constexpr const char* kBulletTemplates[] = {"BulletNormal", "BulletSniper", "BulletGunner", "BomberShell"};

// Expects the root to be a finished tower: it only adds the shooting component, its settings and
// the ability markers.
void AddTowerShooting(GameObject& root) {
    auto* shooting = root.AddComponent<TowerShooting>();
    // The index serves both as the TowerTypes value and as the position in kBulletTemplates, so
    // that table must follow the order of the enum, and the bound 4 must equal its length.
    for (int type = 0; type < 4; ++type) {
        TowerSpecialization entry;
        entry.towerType = static_cast<TowerTypes>(type);
        entry.towerAttackType = AttackTypeOf(entry.towerType);
        entry.bullet = kBulletTemplates[type];
        shooting->towerSettings.push_back(entry);
    }
    // Over the tower while an ability waits for a tap; it pulses (SpecialAbilityLook).
    GameObject* ready = Child(root, "SpecialReady", {0.0f, 0.6f, 0.0f}, false);
    Sprite(*ready, visual_ids::kTowerSpecialReady, kMarkerOrder)->size = {0.5f, 0.5f};
    shooting->special = ready;
    // The abilities' container; its first child is the ring of a running or cooling ability.
    GameObject* abilities = Child(root, "SpecialAbilities", {0.0f, 0.6f, 0.0f});
    abilities->AddComponent<SpecialAbilityLook>();
    GameObject* ring = Child(*abilities, "CooldownRing", {}, false);
    auto* circle = ring->AddComponent<platform::WorldCircle>();
    circle->radius = 0.3f;
    circle->rimWidth = 0.07f;
    // Starts unfilled, so no ring is to be seen until an ability runs or cools down.
    circle->fillAmount = 0.0f;
    circle->sortingOrder = kMarkerOrder + 1;
    shooting->containerSpecialAbilities = abilities;
}

// The switch has no default case, so a compiler can warn when a behaviour is added without a name.
// A value outside the enum ends up as "Random".
const char* BehaviorName(EnemyBehavior behavior) {
    switch (behavior) {
        case EnemyBehavior::Random:
            return "Random";
        case EnemyBehavior::Passive:
            return "Passive";
        case EnemyBehavior::Attack:
            return "Attack";
        case EnemyBehavior::CenterPassive:
            return "CenterPassive";
        case EnemyBehavior::CenterAttack:
            return "CenterAttack";
    }
    return "Random";
}

// The enemies on the field (shown ones, dying included) and the bags on the ground, for
// --dump-scene.
void RegisterDumpLists() {
    // The function reads the manager when the list is asked for, not when it is registered. This
    // lets BuildCombat register the lists before the managers exist; without a manager the list is
    // an empty array.
    SceneDump::RegisterList("enemies", [] {
        nlohmann::json list = nlohmann::json::array();
        if (!EnemyManager::Instance) {
            return list;
        }
        for (const auto& ref : EnemyManager::Instance->enemies()) {
            const Enemy* enemy = ref.Get();
            // Skips references whose enemy is gone and enemies that are switched off. Dying ones
            // are still active, so they stay in the list with "died" set.
            if (enemy == nullptr || !enemy->gameObject()->activeInHierarchy()) {
                continue;
            }
            const platform::Vector3 p = enemy->gameObject()->position();
            // The JSON library turns a list of pairs that each begin with a string into an object,
            // so this adds one object for each enemy. "buildingTarget" is the slot of the
            // building, or -1 when there is none.
            list.push_back({{"type", enemy->gameObject()->name},
                            {"x", p.x},
                            {"y", p.y},
                            {"health", enemy->Health()},
                            {"maxHealth", enemy->MaxHealth()},
                            {"behavior", BehaviorName(enemy->behavior)},
                            {"movement", enemy->enemyMovement == EnemyMovement::Air ? "Air" : "Ground"},
                            {"died", enemy->Died()},
                            {"buildingTarget", enemy->buildingTarget ? enemy->buildingTarget->Slot() : -1}});
        }
        return list;
    });
    SceneDump::RegisterList("bags", [] {
        nlohmann::json list = nlohmann::json::array();
        if (!LootManager::Instance) {
            return list;
        }
        // Unlike the enemies, bags are not checked for being active: what the loot manager keeps
        // in its list is what gets written.
        for (const auto& ref : LootManager::Instance->lootBags()) {
            if (const LootBag* bag = ref.Get()) {
                const platform::Vector3 p = bag->gameObject()->position();
                list.push_back({{"x", p.x},
                                {"y", p.y},
                                {"bolts", bag->Bolts()},
                                {"drops", bag->Drops()},
                                {"wave", bag->droppedAtWave()},
                                {"assigned", bag->IsAssigned()}});
            }
        }
        return list;
    });
}

// The looks of the kinds of kEnemyTemplates, in the same order.
constexpr EnemyLook kEnemyLooks[] = {
    {EnemyType::Meatball, 0.14f, 0.28f, 0.8f}, {EnemyType::Punk, 0.14f, 0.56f, 0.7f},
    {EnemyType::JetMan, 0.15f, 0.6f, 1.4f},    {EnemyType::Pyroman, 0.17f, 0.5f, 1.0f},
    {EnemyType::Truck, 0.24f, 0.68f, 2.0f},
};
// Stops the build when a kind is added to one table only. It compares lengths, not order, so a
// swapped pair would pass unnoticed.
static_assert(std::size(kEnemyLooks) == std::size(kEnemyTemplates));

// Ids from 0 to 4 pick their own entry; anything else, such as -1 or 7, falls back to the first
// one, so the lookup never leaves the table.
const EnemyLook& LookOf(int32_t enemyId) {
    const bool known = enemyId >= 0 && static_cast<size_t>(enemyId) < std::size(kEnemyLooks);
    return kEnemyLooks[known ? static_cast<size_t>(enemyId) : 0];
}

ObjectPoolItem Pooled(const char* name, GameObject* parent, int32_t amount) {
    return ObjectPoolItem{name, platform::Ref<GameObject>(parent), amount};
}

}  // namespace

// Each line pairs a name and a look by the same index and chooses the class by hand, so a change
// in the order of the tables also means changing the classes here: index 2 is the jet man, 4 the
// truck. The "Tower" template must already be registered, or the towers get no weapons.
void RegisterCombatTemplates() {
    RegisterEnemy<Enemy>(kEnemyTemplates[0], kEnemyLooks[0]);
    RegisterEnemy<Enemy>(kEnemyTemplates[1], kEnemyLooks[1]);
    RegisterEnemy<EnemyJetMan>(kEnemyTemplates[2], kEnemyLooks[2]);
    RegisterEnemy<Enemy>(kEnemyTemplates[3], kEnemyLooks[3]);
    RegisterEnemy<EnemyTruck>(kEnemyTemplates[4], kEnemyLooks[4]);
    // These four names must match kBulletTemplates, through which the towers and the pool refer to
    // them.
    RegisterProjectile<Bullet>("BulletNormal", visual_ids::kBulletNormal, 3.0f);
    RegisterProjectile<Bullet>("BulletSniper", visual_ids::kBulletSniper, 7.0f);
    RegisterProjectile<Bullet>("BulletGunner", visual_ids::kBulletGunner, 4.5f);
    RegisterProjectile<Projectile>("BomberShell", visual_ids::kShell, 0.8f);
    RegisterEnemyProjectile("ProjectileJetPack", visual_ids::kJetPackBomb, 0.6f);
    RegisterEnemyProjectile("Truck Projectile", visual_ids::kTruckShell, 1.0f);
    RegisterBomber();
    RegisterLoot();
    // The tower of the battlefield, with its weapons.
    platform::Templates& templates = platform::Engine::Current().templates();
    // Replaces the tower's factory with one that calls the old one and then adds the weapons. The
    // old factory is captured as a copy, because the pointer leads to the very entry that Add
    // replaces. Running this again on the same templates would wrap the armed tower and arm it
    // twice.
    if (const platform::Templates::Factory* tower = templates.Find("Tower")) {
        templates.Add("Tower", [building = *tower](GameObject& root) {
            building(root);
            AddTowerShooting(root);
        });
    }
}

// An unknown id gives the type of the first look, since LookOf falls back to it.
EnemyType EnemyTypeOf(int32_t enemyId) {
    return LookOf(enemyId).type;
}

EnemyMovement EnemyMovementOf(int32_t enemyId) {
    return MovementOf(LookOf(enemyId).type);
}

// Needs the battlefield templates to be registered beforehand. Its own templates come first,
// because the pool and the enemy manager know them only by name.
void BuildCombat() {
    RegisterCombatTemplates();
    RegisterDumpLists();
    // Every pool entry below names this object as its parent, which keeps the pooled objects
    // together in the scene.
    GameObject* pooled = GameObject::Create("Pooled");
    auto* pool = GameObject::Create("ObjectPoolManager")->AddComponent<ObjectPoolManager>();
    // Ten of each kind makes 50 enemies, and the loop below adds 40 bullets. Taking the names from
    // the tables means a new kind is pooled without a change here.
    for (const char* name : kEnemyTemplates) {
        pool->itemsToPool.push_back(Pooled(name, pooled, 10));
    }
    for (const char* name : kBulletTemplates) {
        pool->itemsToPool.push_back(Pooled(name, pooled, 10));
    }
    pool->itemsToPool.push_back(Pooled("ProjectileJetPack", pooled, 4));
    pool->itemsToPool.push_back(Pooled("Truck Projectile", pooled, 2));
    pool->itemsToPool.push_back(Pooled("BossBomber", pooled, 1));
    pool->itemsToPool.push_back(Pooled("NukeBomb", pooled, 1));
    pool->itemsToPool.push_back(Pooled("LootBag", pooled, 6));
    pool->itemsToPool.push_back(Pooled("CoinIndicator", pooled, 10));
    pool->itemsToPool.push_back(Pooled("CriticalIndicator", pooled, 3));
    // Sized by the limit on numbers shown at once, so pool and limit change together.
    pool->itemsToPool.push_back(
        Pooled("DamageNumber", pooled, static_cast<int32_t>(FloatingNumber::kMostShown)));
    pool->itemsToPool.push_back(Pooled("RubbleBurst", pooled, 2));

    auto* enemies = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
    // Copies the names in table order, so an enemy id means the same kind to the manager as it
    // does to LookOf.
    enemies->enemyTemplates.assign(std::begin(kEnemyTemplates), std::end(kEnemyTemplates));
    GameObject* finalTarget = GameObject::Create("FinalTarget");
    finalTarget->SetPosition({0.0f, -6.6f, 0.0f});
    enemies->finalTarget = finalTarget;
    GameObject::Create("WaveManager")->AddComponent<WaveManager>();
    GameObject::Create("LootManager")->AddComponent<LootManager>();
}

}  // namespace morvale
