#pragma once

#include <cstdint>
#include <vector>

#include "battlefield/building.h"
#include "battlefield/wall_type.h"
#include "platform/ref.h"

namespace morvale {

namespace platform {
class Animator;
}

// One piece of a wall, drawn for one pattern of neighbouring walls.
struct WallObject {
    platform::Ref<platform::GameObject> wallObject;
    WallType wallType = WallType::Wall4;
    platform::Ref<platform::Animator> animator;
    // The piece's blocking collider.
    platform::Ref<platform::GameObject> collider;
    bool connectionLeft = false;
    bool connectionTop = false;
    bool connectionRight = false;
    bool connectionBottom = false;
};

// A wall: taken from the stock, stands at once, blocks the enemies' way and draws their
// attacks. Adjacent walls join: each shows the piece for its neighbours.
class Wall : public Building {
  public:
    Wall() {
        _type = BuildingType::Wall;
        buildTime = 0;
    }

    static constexpr size_t kFallbackPiece = 6;

    std::vector<WallObject> walls;
    // Index into `walls`, -1 before the first choice.
    int32_t activeWallObject = -1;
    platform::Ref<platform::GameObject> deleteObject;
    platform::Ref<platform::Animator> animator;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnTap() override;

    void Hit(float damage) override;
    void BuildingDestroyed(bool removeSpecials, bool workerPanic, bool updateStatus,
                           bool playDestroyedSound) override;
    void RemoveBuilding(bool removeSpecials) override;
    // A deleted wall goes back to the stock.
    void ConfirmDelete() override;

    void SetWallHealth();
    void SetMaxHealth();
    void SetActiveState();
    void FindCorrectWall();
    void SetCorrectNeighboursWall();
    void CheckNeighbours();
    void HideDeleteObject();
    void DestroyWall();

    const WallObject* ActivePiece() const;
    // The neighbours by the grid test (left, top, right, bottom); dying walls do not count.
    std::vector<Wall*> Neighbours() const;

  private:
    platform::Routine DelayHideDeleteObject();
    bool IsNeighbour(const Wall& other, int32_t dCol, int32_t dSeg) const;
};

}  // namespace morvale
