/*
 * Registers a factory for each kind of battlefield object: rows with their obstacles and
 * decorations, building spots, tower, hut, wall and worker. Each factory takes a root object, adds
 * components, sprites, colliders and children to it, and hands the children to the game component
 * that will drive them. Child, Box and Sprite carry out the repeated steps. Rows refer to their
 * obstacles and decorations by template name, so both sides take the name from the same function.
 * Some child names are also looked up elsewhere, as BuildingHitLook does to find the figures it
 * tints.
 */
#include "game/battlefield_templates.h"

#include <string>

#include "battlefield/build_selection.h"
#include "battlefield/building_spot.h"
#include "battlefield/hut.h"
#include "battlefield/segment.h"
#include "battlefield/tower.h"
#include "battlefield/wall.h"
#include "data/visual_ids.h"
#include "game/battlefield_looks.h"
#include "game/building_hit_look.h"
#include "game/game_trees.h"
#include "game/range_look.h"
#include "platform/animator.h"
#include "platform/behaviour_tree/behavior_tree.h"
#include "platform/game_object.h"
#include "platform/navigation/path_agent.h"
#include "platform/navigation/path_mover.h"
#include "platform/physics/collider2d.h"
#include "platform/sprite_renderer.h"
#include "platform/templates.h"
#include "platform/world_bar.h"
#include "workers/worker.h"

namespace morvale {

namespace {

using platform::GameObject;

// Draw order: ground, spots, buildings, figures.
constexpr int kGroundOrder = 0;
// The gaps between these values leave room for layers in between: decorations at 1 and the tower's
// range at 2 stay under the spots, wall cracks at 11 lie over their wall, and delete buttons at 25
// lie over the figures.
constexpr int kSpotOrder = 5;
constexpr int kObjectOrder = 10;
constexpr int kFigureOrder = 20;

// The parent is given at creation, so `local` is an offset from it. With `active` false the child
// is still built in full and only waits to be switched on.
GameObject* Child(GameObject& parent, const char* name, platform::Vector3 local = {}, bool active = true) {
    GameObject* child = GameObject::Create(name, &parent);
    child->SetLocalPosition(local);
    child->SetActive(active);
    return child;
}

// Returns the collider so that the caller can go on adjusting it, as the tower's tap area does
// with its offset.
platform::Collider2D* Box(GameObject& object, platform::Vector2 size, platform::PhysicsLayer layer,
                          bool trigger = false) {
    auto* collider = object.AddComponent<platform::Collider2D>();
    collider->SetShape(platform::Collider2D::Shape::Box);
    collider->SetSize(size);
    collider->SetLayer(layer);
    collider->SetTrigger(trigger);
    return collider;
}

// Copies the sprite name into the renderer, so the view need not outlive the call. The renderer is
// returned for callers that also set a size or colour.
platform::SpriteRenderer* Sprite(GameObject& object, std::string_view sprite, int order) {
    auto* renderer = object.AddComponent<platform::SpriteRenderer>();
    renderer->sprite = std::string(sprite);
    renderer->sortingOrder = order;
    return renderer;
}

// Template 2 with width 1 gives "Obstacle2x1". RegisterSegment uses this both to register the
// template and to list it in the row, which keeps the two in step.
std::string ObstacleTemplate(int segmentTemplate, int width) {
    return "Obstacle" + std::to_string(segmentTemplate) + "x" + std::to_string(width);
}

std::string DecorationTemplate(int segmentTemplate, int width) {
    return "Decoration" + std::to_string(segmentTemplate) + "x" + std::to_string(width);
}

// Adds six templates for one style of row: two obstacles, three decorations and the row itself.
// The factories capture their numbers by value, because they are used after the loops that made
// them have ended.
void RegisterSegment(int segmentTemplate) {
    // Obstacles of one and two tiles, decorations of one to three; longer runs stay bare.
    for (int width = 1; width <= 2; ++width) {
        platform::Templates::Register(
            ObstacleTemplate(segmentTemplate, width), [segmentTemplate, width](GameObject& root) {
                // Visual ids count the widths from zero while the templates count tiles from one,
                // hence `width - 1`.
                Sprite(root, visual_ids::ObstacleId(segmentTemplate, width - 1), kObjectOrder);
                // A little smaller than the tiles it covers: two tiles are 1.6 wide, but the box
                // is 1.44 wide and 0.6 high in a row of 1.0, which leaves a margin around the
                // obstacle.
                Box(root, {kTileWidth * static_cast<float>(width) * 0.9f, kSegmentHeight * 0.6f},
                    platform::PhysicsLayer::Obstacle);
            });
    }
    for (int width = 1; width <= 3; ++width) {
        platform::Templates::Register(
            DecorationTemplate(segmentTemplate, width), [segmentTemplate, width](GameObject& root) {
                // Decorations get no collider, so they stand in nobody's way, and they are drawn
                // just over the ground and under the spots.
                Sprite(root, visual_ids::DecorationId(segmentTemplate, width - 1), kGroundOrder + 1);
            });
    }
    platform::Templates::Register(
        "Segment" + std::to_string(segmentTemplate), [segmentTemplate](GameObject& root) {
            auto* segment = root.AddComponent<Segment>();
            segment->height = kSegmentHeight;
            root.AddComponent<SpotLook>();
            // The ground of the whole row in one piece, across the strip's full width; a hair taller
            // than the row, so that rounding never opens a seam between two rows.
            Sprite(root, visual_ids::GroundRowId(segmentTemplate), kGroundOrder)->size = {
                kStripWidth, kSegmentHeight * 1.02f};
            root.SetLocalScale({1, 1, 1});
            GameObject* container = Child(root, "Objects");
            segment->containerObjects = container;
            for (int i = 0; i < kTilesPerRow; ++i) {
                // Centres the tiles on the row's root. With seven tiles the middle index 3 lands
                // on 0, and the outer ones on -2.4 and 2.4. Dividing by 2.0f keeps the half step
                // that an even number of tiles would need.
                const float x = (static_cast<float>(i) - (kTilesPerRow - 1) / 2.0f) * kTileWidth;
                Child(*container, "Tile", {x, 0, 0});
            }
            // The row stores template names, not objects. The width itself is cast to TileSize, so
            // the values of that enum have to agree with the tile counts. The bounds here must
            // match the registration loops above, or the row would name a template that does not
            // exist.
            for (int width = 1; width <= 2; ++width) {
                segment->obstacleObjects.push_back({static_cast<TileSize>(width), TileType::Obstacle,
                                                    ObstacleTemplate(segmentTemplate, width)});
            }
            for (int width = 1; width <= 3; ++width) {
                segment->obstacleObjects.push_back({static_cast<TileSize>(width), TileType::Empty,
                                                    DecorationTemplate(segmentTemplate, width)});
            }
        });
}

// Builds one hidden menu above the spot and links it back to that spot. Inside it only "Selection"
// starts active, so a menu that is switched on shows neither disabled marks nor a tooltip until
// something turns them on.
GameObject* Menu(GameObject& spotObject, BuildingSpot& spot, const char* name, float offsetX) {
    GameObject* menuObject = Child(spotObject, name, {offsetX, 0.6f, 0}, false);
    auto* menu = menuObject->AddComponent<BuildSelection>();
    menu->spot = &spot;
    menu->selection = Child(*menuObject, "Selection");
    menu->towerDisabled = Child(*menuObject, "TowerDisabled", {}, false);
    menu->hutDisabled = Child(*menuObject, "HutDisabled", {}, false);
    menu->wallDisabled = Child(*menuObject, "WallDisabled", {}, false);
    menu->objTooltip = Child(*menuObject, "Tooltip", {}, false);
    return menuObject;
}

void RegisterSpot() {
    platform::Templates::Register("BuildingSpot", [](GameObject& root) {
        auto* spot = root.AddComponent<BuildingSpot>();
        root.AddComponent<platform::Animator>();
        Sprite(root, visual_ids::kSpotFree, kSpotOrder);
        // Taken by taps only: the ground under a spot stays walkable.
        Box(root, {kTileWidth * 0.9f, kSegmentHeight * 0.8f}, platform::PhysicsLayer::Spot);
        // The left menu is shifted one tile (0.8) to the right and the right menu one tile to the
        // left, so each opens towards the middle when it serves a spot on its own side.
        spot->buildingSelection = Menu(root, *spot, "BuildSelection", 0);
        spot->buildingSelectionLeft = Menu(root, *spot, "BuildSelectionLeft", 0.8f);
        spot->buildingSelectionRight = Menu(root, *spot, "BuildSelectionRight", -0.8f);
    });
}

// The bars every building carries, just above its roof (`height` over its footprint): health
// while it is hurt, build progress while it goes up.
void Bars(GameObject& root, Building& building, float height) {
    // BuildingHitLook searches upwards for its Building and shows the damage numbers at this
    // object's position, so the bars must stay below the building's root and above its roof.
    GameObject* bars = Child(root, "Bars", {0, height, 0});
    bars->AddComponent<BuildingBars>();
    bars->AddComponent<BuildingHitLook>();
    // Two switches over the health bar: the display shows while the building is hurt, the
    // frame inside it while the building stands (not under construction, deserted or fallen).
    building.hpContainer = Child(*bars, "HealthDisplay", {}, false);
    GameObject* frame = Child(*building.hpContainer, "HealthFrame");
    building.hpBar.gameObject = Child(*frame, "HealthBar");
    auto* health = building.hpBar.gameObject->AddComponent<platform::WorldBar>();
    health->size = {0.56f, 0.08f};
    // A sibling of the health display, not a child, so that either bar can show without the other.
    // It starts hidden and empty.
    building.progressSlider.gameObject = Child(*bars, "Progress", {}, false);
    auto* progress = building.progressSlider.gameObject->AddComponent<platform::WorldBar>();
    progress->size = {0.56f, 0.08f};
    progress->fillColor = BuildingBars::kProgressColor;
    progress->fillAmount = 0;
}

// Builds the tower without weapons. RegisterCombatTemplates later wraps this factory to add them,
// and finds it by the name "Tower".
void RegisterTower() {
    platform::Templates::Register("Tower", [](GameObject& root) {
        auto* tower = root.AddComponent<Tower>();
        Box(root, {0.5f, 0.5f}, platform::PhysicsLayer::Building);
        // The tower stands taller than its footprint: a press anywhere on its body reaches it (the
        // tap goes on to the tower's own components). A trigger on the default layer blocks no path.
        Box(*Child(root, "TapArea"), {0.7f, 1.0f}, platform::PhysicsLayer::Default, true)
            ->SetOffset({0.0f, 0.25f});
        Bars(root, *tower, 0.88f);
        // BuildingHitLook picks the renderers to tint by the object name "Look"; under another
        // name the tower would no longer flash when hit.
        GameObject* look = Child(root, "Look");
        Sprite(*look, visual_ids::kTowerNormalBuilding, kObjectOrder);
        look->AddComponent<BuildingLook>();
        GameObject* area = Child(root, "ShootingArea");
        Sprite(*area, visual_ids::kTowerRange, kGroundOrder + 2);
        area->AddComponent<RangeLook>();
        tower->shootingArea = area;
        // The detection area: a unit circle that the tower's range scales.
        auto* range = area->AddComponent<platform::Collider2D>();
        range->SetShape(platform::Collider2D::Shape::Circle);
        range->SetRadius(1.0f);
        range->SetTrigger(true);
        range->SetLayer(platform::PhysicsLayer::TowerRange);
        // With a radius of 1 the scale is the reach itself: 1.6 here means 1.6 units. The range
        // sprite sits on the same object, so the drawn circle and the detection circle grow
        // together.
        area->SetLocalScale({1.6f, 1.6f, 1});
    });
}

void RegisterHut() {
    platform::Templates::Register("Hut", [](GameObject& root) {
        auto* hut = root.AddComponent<Hut>();
        hut->animator = root.AddComponent<platform::Animator>();
        Box(root, {0.5f, 0.4f}, platform::PhysicsLayer::Building);
        Bars(root, *hut, 0.7f);
        GameObject* look = Child(root, "Look");
        Sprite(*look, visual_ids::kHutBuilding, kObjectOrder);
        look->AddComponent<BuildingLook>();
        // The points are children, so they move with the hut. The box is 0.4 high and reaches 0.2
        // below the centre: the outside, drop and wait points lie below that edge, the inside
        // point within it.
        hut->pointOutside = Child(root, "PointOutside", {0, -0.3f, 0});
        hut->pointInside = Child(root, "PointInside", {0, 0.05f, 0});
        hut->pointDrop = Child(root, "PointDrop", {0.25f, -0.3f, 0});
        hut->pointWait = Child(root, "PointWait", {-0.2f, -0.4f, 0});
        hut->deleteObject = Child(root, "Delete", {0, 0.5f, 0}, false);
        Sprite(*hut->deleteObject, visual_ids::kBuildingDeleteButton, kFigureOrder + 5);
    });
}

// The root has no collider of its own; each piece brings one, so what blocks the way follows the
// piece that is switched on.
void RegisterWall() {
    platform::Templates::Register("Wall", [](GameObject& root) {
        auto* wall = root.AddComponent<Wall>();
        wall->animator = root.AddComponent<platform::Animator>();
        Bars(root, *wall, 0.62f);
        // One piece for each of the sixteen patterns of neighbours; the lone piece sits at the
        // fallback index, so a wall without neighbours shows it.
        std::vector<int> masks;
        // Gives the masks 1 to 15, then slips 0 in at the fallback index. Pieces before that index
        // hold mask index + 1, those after it hold mask index. The list position is therefore not
        // the mask in general, and the fallback index may be at most 15 for the insertion to be
        // valid.
        for (int mask = 1; mask < visual_ids::kWallMaskCount; ++mask) {
            masks.push_back(mask);
        }
        masks.insert(masks.begin() + static_cast<long>(Wall::kFallbackPiece), 0);
        for (const int mask : masks) {
            WallObject piece;
            // All pieces start hidden. The names "Piece" and "Cracks" are the ones BuildingHitLook
            // looks for when it gathers the figures to tint.
            piece.wallObject = Child(root, "Piece", {}, false);
            Sprite(*piece.wallObject, visual_ids::WallId(mask), kObjectOrder);
            auto* look = piece.wallObject->AddComponent<WallLook>();
            look->mask = mask;
            look->cracks = Child(*piece.wallObject, "Cracks", {}, false);
            Sprite(*look->cracks, visual_ids::kWallCracks, kObjectOrder + 1);
            piece.animator = piece.wallObject->AddComponent<platform::Animator>();
            // On an object of its own, so it can be switched without hiding the piece. It is a
            // full tile wide, which leaves no gap between walls side by side.
            piece.collider = Child(*piece.wallObject, "Collider");
            Box(*piece.collider, {kTileWidth, kSegmentHeight * 0.7f}, platform::PhysicsLayer::Wall);
            // Unpacks the mask into one flag for each side: a mask with the left and right bits
            // sets just those two connections, and mask 0 sets none.
            piece.connectionLeft = (mask & visual_ids::kWallLeft) != 0;
            piece.connectionRight = (mask & visual_ids::kWallRight) != 0;
            piece.connectionTop = (mask & visual_ids::kWallUp) != 0;
            piece.connectionBottom = (mask & visual_ids::kWallDown) != 0;
            // Stores a copy, so every field of `piece` has to be filled in before this line.
            wall->walls.push_back(piece);
        }
        wall->deleteObject = Child(root, "Delete", {0, 0.5f, 0}, false);
        Sprite(*wall->deleteObject, visual_ids::kBuildingDeleteButton, kFigureOrder + 5);
    });
}

void RegisterWorker() {
    platform::Templates::Register("Worker", [](GameObject& root) {
        auto* worker = root.AddComponent<Worker>();
        worker->animator = root.AddComponent<platform::Animator>();
        Sprite(root, visual_ids::kWorkerIdle, kFigureOrder);
        root.AddComponent<WorkerLook>();
        worker->boltContent = Child(root, "BoltContent", {0, -0.4f, 0});
        root.AddComponent<platform::PathAgent>();
        root.AddComponent<platform::PathMover>();
        auto* tree = root.AddComponent<platform::BehaviorTree>();
        tree->SetLayout(GameTree("worker"));
        tree->variables().Set("worker", platform::Ref<Worker>(worker));
        // Reads the pointer set on the worker above, so the animator has to be added before the
        // tree's variables are filled.
        tree->variables().Set("animator", worker->animator);
    });
}

}  // namespace

// None of these registrations looks up another, so their order among themselves is free. They must
// come before RegisterCombatTemplates, which extends the "Tower" template.
void RegisterBattlefieldTemplates() {
    for (int segmentTemplate = 0; segmentTemplate < visual_ids::kSegmentTemplateCount; ++segmentTemplate) {
        RegisterSegment(segmentTemplate);
    }
    RegisterSpot();
    RegisterTower();
    RegisterHut();
    RegisterWall();
    RegisterWorker();
}

}  // namespace morvale
