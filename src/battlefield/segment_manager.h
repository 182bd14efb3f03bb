#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/segment_data.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

class Segment;

// A record of the strip together with the segment built for it.
struct SegmentRecord : SegmentData {
    platform::Ref<Segment> s;
};

// Builds the strip of segments from the game data, grows it as waves pass and the land fills,
// and numbers the building spots. Listens to "Data.Loaded", "Wave.End" and "Building.Built";
// raises "Segment.Change" after every build and "Segment.Inited" after the first.
class SegmentManager : public platform::Component {
  public:
    static platform::Ref<SegmentManager> Instance;

    // Segment templates by `SegmentData.segmentId`.
    std::vector<std::string> segmentTemplates = {"Segment0", "Segment1", "Segment2"};
    std::vector<SegmentRecord> segments;
    platform::Ref<platform::GameObject> segmentContainer;
    float startY = -3.8f;
    // The path-finding graph covers x in ±graphHalfWidth, y from graphBottom to the strip's top.
    float graphHalfWidth = 3.2f;
    float graphBottom = -9.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void CloneSegments();
    void CreateSegments();
    float FindTopY() const;
    float FindLowestY() const;
    // The look-ahead height of locked segments above the unlocked land.
    float RangeSniper() const;

    float posY() const { return _posY; }
    float lastUnlockedY() const { return _lastUnlockedY; }
    bool inited() const { return _inited; }

  private:
    void SpawnSegment(SegmentRecord& record, int32_t index, bool unlockNow);
    void UnlockSegment(SegmentRecord& record, int32_t index);
    void RescanGraph() const;

    float _posY = 0;
    float _lastUnlockedY = 0;
    bool _inited = false;
    bool _started = false;
};

}  // namespace morvale
