/*
 * Supplies the conditions and actions from which a behaviour tree steers a worker. A finding task
 * puts a place into the shared target or position, the walk goes there and sets the arrival flag,
 * and an acting task then builds, enters, loots or delivers. What must outlast a single task,
 * namely the building, the claimed bag and the home hut, lives on the worker. Tasks that take over
 * the body or claim a bag undo that in their end step when interrupted. The registration at the
 * bottom makes the tasks known by name.
 */
#include "workers/worker_tasks.h"

#include <cmath>

#include "battlefield/building.h"
#include "battlefield/building_manager.h"
#include "battlefield/hut.h"
#include "battlefield/wave_seam.h"
#include "core/misc.h"
#include "core/sound_seam.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "workers/loot_seam.h"
#include "workers/worker.h"
#include "workers/worker_manager.h"

namespace morvale {

using platform::TaskStatus;

namespace {

constexpr TaskStatus Result(bool success) {
    return success ? TaskStatus::Success : TaskStatus::Failure;
}

// Null counts as not under construction, so callers can pass a worker's building reference without
// checking it.
bool UnderConstruction(const Building* building) {
    return building != nullptr && building->State() == BuildingState::Building;
}

// Describe for a task that has only the shared variables.
#define WORKER_TASK_DESCRIBE(Type)                        \
    static void Describe(platform::TaskParams<Type>& p) { \
        DescribeShared(p);                                \
    }

// ---- Construction ----------------------------------------------------------------------------

class FindBuildingToBuild : public WorkerAction {
  public:
    WORKER_TASK_DESCRIBE(FindBuildingToBuild)

    void OnStart() override {
        // Cleared first, so a place left in the shared target by an earlier task cannot pass for a
        // result of this search.
        target = nullptr;
        Worker* self = Self();
        if (self == nullptr) {
            return;
        }
        // A worker with an unfinished building keeps it, which lets it resume after an
        // interruption. Otherwise it takes what the building manager offers; if that is nothing,
        // the target stays empty and the task fails.
        if (!self->building || !UnderConstruction(self->building.Get())) {
            Building* found = BuildingManager::Instance->FindBuildingToBuild();
            if (found != nullptr) {
                self->building = found;
                target = found->gameObject();
            }
        } else {
            target = self->building->gameObject();
        }
    }

    TaskStatus OnUpdate() override {
        Worker* self = Self();
        if (self == nullptr || !target.Target()) {
            return TaskStatus::Failure;
        }
        // The barrow is put away before the walk to the site. The load itself is not touched, so
        // it can still be delivered later.
        if (AnimatorBool("Wheel")) {
            SetAnimatorBool("Wheel", false);
            SetAnimatorBool("Dump", false);
        }
        // A builder gives up its home; it gets one again by finishing a hut or by looking for
        // shelter.
        self->homeHut.Reset();
        return TaskStatus::Success;
    }
};

class Build : public WorkerAction {
  public:
    WORKER_TASK_DESCRIBE(Build)

    void OnStart() override {
        // Stays false when there is no building, so the end step does not move the worker to a
        // position saved in an earlier run.
        _started = false;
        Worker* self = Self();
        if (self == nullptr || !self->building) {
            return;
        }
        _started = true;
        SetAnimatorBool("Building", true);
        // Path-finding goes off before the worker is placed on the site, so the mover does not
        // pull it away. The old position is saved first for the way back.
        self->DisablePathfinder();
        _originalPosition = self->gameObject()->position();
        platform::Vector3 site = self->building->gameObject()->position();
        // The worker keeps its own depth and takes just x and y from the site.
        site.z = _originalPosition.z;
        self->gameObject()->SetPosition(site);
        SoundSeam::PlaySoundClip("tower-building");
    }

    TaskStatus OnUpdate() override {
        Worker* self = Self();
        if (self == nullptr || !self->building) {
            return TaskStatus::Failure;
        }
        // Time is added before the check, so the frame that completes the building also ends the
        // task. If the building vanishes meanwhile, the task fails on its next update.
        self->AddBuildTime(platform::Time::deltaTime());
        if (!self->IsBuilt()) {
            return TaskStatus::Running;
        }
        // A finished hut becomes the builder's home and ends its job. Another building stays
        // assigned, so that the manning tasks can pick it up.
        if (self->building->Type() == BuildingType::Hut) {
            self->MakeHomeHut();
        }
        return TaskStatus::Success;
    }

    // Finished or called away (a wave, a lost building): the worker steps back and walks on.
    void OnEnd() override {
        Worker* self = Self();
        if (!_started || self == nullptr) {
            return;
        }
        _started = false;
        SetAnimatorBool("Building", false);
        // The worker steps back to where it stood before path-finding is switched on, so the next
        // path starts from there and not from inside the building's footprint.
        self->gameObject()->SetPosition(_originalPosition);
        self->EnablePathfinder();
        // The building loop ends with the work, finished or called away.
        SoundSeam::StopLoopingClip();
    }

  private:
    // Where the worker stood before stepping onto the site; meaningful while the started flag is
    // set.
    platform::Vector3 _originalPosition;
    bool _started = false;
};

// ---- Manning a tower -------------------------------------------------------------------------

class HasBuildingAssigned : public WorkerAction {
  public:
    WORKER_TASK_DESCRIBE(HasBuildingAssigned)

    void OnStart() override {
        target = nullptr;
        Worker* self = Self();
        if (self != nullptr && self->building) {
            target = self->building->gameObject();
            // Being posted to a building ends the claim on a home hut, even if that building is
            // still under construction and the task then fails.
            self->homeHut.Reset();
        }
    }

    TaskStatus OnUpdate() override {
        Worker* self = Self();
        // Unfinished buildings are left to the construction tasks; this one succeeds for a
        // building that can be entered or has been completed.
        return Result(self != nullptr && target.Target() && self->building &&
                      !UnderConstruction(self->building.Get()));
    }
};

class IsBuildingTower : public WorkerConditional {
  public:
    WORKER_TASK_DESCRIBE(IsBuildingTower)

    TaskStatus OnUpdate() override {
        Worker* self = Self();
        // Looks at the type alone, so a tower still under construction passes too.
        return Result(self != nullptr && self->building && self->building->Type() == BuildingType::Tower);
    }
};

class EnterBuilding : public WorkerAction {
  public:
    WORKER_TASK_DESCRIBE(EnterBuilding)

    TaskStatus OnUpdate() override {
        if (Worker* self = Self()) {
            self->EnterBuilding();
        }
        // Succeeds even when the worker stays outside, as it does for a wall or a building being
        // destroyed.
        return TaskStatus::Success;
    }
};

// ---- Collecting loot -------------------------------------------------------------------------

class FindLootbag : public WorkerAction {
  public:
    WORKER_TASK_DESCRIBE(FindLootbag)

    void OnStart() override {
        target = nullptr;
        Worker* self = Self();
        LootSeam* loot = LootSeam::Current();
        if (self == nullptr || loot == nullptr) {
            return;
        }
        platform::GameObject* bag = loot->FindClosestLootBag(self->gameObject()->position());
        if (bag == nullptr) {
            return;
        }
        // The claim is recorded on both sides: the worker remembers the bag, and the loot side
        // learns its holder, so that other workers are not sent to the same bag.
        self->lootBag = bag;
        target = bag;
        // Slightly above the bag: one at (2, 3) gives (2, 3.14). A walk that uses the target goes
        // to the bag itself instead.
        targetPosition = bag->position() + platform::Vector3{0, 0.14f, 0};
        loot->SetWorker(*bag, *self);
    }

    TaskStatus OnUpdate() override { return Result(target.Target() != nullptr); }
};

class HasLootCapacity : public WorkerConditional {
  public:
    WORKER_TASK_DESCRIBE(HasLootCapacity)
    TaskStatus OnUpdate() override { return Result(Self() != nullptr && Self()->HasLootCapacity()); }
};

class HasLoot : public WorkerConditional {
  public:
    WORKER_TASK_DESCRIBE(HasLoot)
    TaskStatus OnUpdate() override { return Result(Self() != nullptr && Self()->HasLoot()); }
};

class StartLooting : public WorkerAction {
  public:
    WORKER_TASK_DESCRIBE(StartLooting)
    void OnStart() override { SetAnimatorBool("Loot", true); }
    TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

// Stands at the claimed bag for 5 s and then moves its contents to the worker in one go. Nothing
// is gained from an interrupted attempt, and a later one starts again from zero.
class Looting : public WorkerAction {
  public:
    WORKER_TASK_DESCRIBE(Looting)

    static constexpr float kLootTime = 5.0f;

    void OnStart() override {
        SetAnimatorBool("Special", false);
        SetAnimatorBool("Loot", true);
        _timer = 0;
        _lootBolts = _lootDrops = 0;
        // The same task object can run again, so the flag from the last bag must be cleared, or an
        // interruption would leave the new bag reserved.
        _done = false;
        Worker* self = Self();
        LootSeam* loot = LootSeam::Current();
        if (self != nullptr && self->lootBag && loot != nullptr) {
            // The amounts are read at the start and paid out at the end. Without a bag or loot
            // provider they stay 0, and the task still runs its full time.
            _lootBolts = loot->Bolts(*self->lootBag);
            _lootDrops = loot->Drops(*self->lootBag);
        }
    }

    TaskStatus OnUpdate() override {
        Worker* self = Self();
        if (self == nullptr) {
            return TaskStatus::Failure;
        }
        // Frame times add up until they reach 5 s; at 0.02 s a frame that takes about 250 updates.
        _timer += platform::Time::deltaTime();
        if (_timer < kLootTime) {
            return TaskStatus::Running;
        }
        SetAnimatorBool("Loot", false);
        self->AddLootBolts(_lootBolts);
        self->AddLootDrops(_lootDrops);
        SoundSeam::PlaySoundClip("worker-looting");
        // Drops in the bag switch on the special animation; the next looting switches it off
        // again.
        if (_lootDrops > 0) {
            SetAnimatorBool("Special", true);
        }
        LootSeam* loot = LootSeam::Current();
        if (loot != nullptr && self->lootBag) {
            // The bag is reported as collected before the worker lets go of it, since the call
            // needs the reference.
            loot->FinishedLooting(*self->lootBag);
        }
        self->lootBag.Reset();
        // Tells the end step that the bag is gone and must not be offered to other workers again.
        _done = true;
        return TaskStatus::Success;
    }

    // Called away before the bag was collected: the bag is free for another worker.
    void OnEnd() override {
        Worker* self = Self();
        if (_done || self == nullptr) {
            return;
        }
        SetAnimatorBool("Loot", false);
        LootSeam* loot = LootSeam::Current();
        if (loot != nullptr && self->lootBag) {
            loot->RemoveWorker(*self->lootBag);
        }
        self->lootBag.Reset();
    }

  private:
    float _timer = 0;
    float _lootBolts = 0;
    float _lootDrops = 0;
    bool _done = false;
};

// ---- Delivering ------------------------------------------------------------------------------

class ActivateWheel : public WorkerAction {
  public:
    WORKER_TASK_DESCRIBE(ActivateWheel)
    void OnStart() override {
        if (Worker* self = Self()) {
            // The fill is set to the current load before the barrow appears, so it does not show
            // the level of an earlier trip.
            self->SetBoltContent();
        }
        SetAnimatorBool("Wheel", true);
    }
    TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

class HideWheel : public WorkerAction {
  public:
    WORKER_TASK_DESCRIBE(HideWheel)
    void OnStart() override {
        // Remembered before the flag is cleared, because the result depends on it: the task
        // succeeds if there was a barrow to put away and fails otherwise.
        _hadWheel = AnimatorBool("Wheel");
        if (_hadWheel) {
            SetAnimatorBool("Wheel", false);
            SetAnimatorBool("Dump", false);
        }
    }
    TaskStatus OnUpdate() override { return Result(_hadWheel); }

  private:
    bool _hadWheel = false;
};

class FindClosestHut : public WorkerAction {
  public:
    WORKER_TASK_DESCRIBE(FindClosestHut)
    void OnStart() override {
        target = nullptr;
        Worker* self = Self();
        Hut* hut = self != nullptr ? BuildingManager::Instance->FindClosestHut(self->gameObject()->position())
                                   : nullptr;
        // A hut without a drop point counts as no hut, and the task fails.
        if (hut != nullptr && hut->pointDrop) {
            target = hut->pointDrop;
        }
    }
    TaskStatus OnUpdate() override { return Result(target.Target() != nullptr); }
};

// Turns the worker towards the hut before the dump; the load is handed over by a later task, not
// here.
class DropLoot : public WorkerAction {
  public:
    WORKER_TASK_DESCRIBE(DropLoot)
    void OnStart() override {
        Worker* self = Self();
        platform::GameObject* point = target.Target();
        if (self == nullptr || point == nullptr) {
            return;
        }
        // The drop point's parent is taken as the hut, because the point itself may lie to one
        // side of it. A point without a parent stands in for the hut.
        const platform::GameObject* hut = point->parent() != nullptr ? point->parent() : point;
        const float dx = hut->position().x - self->gameObject()->position().x;
        platform::Vector3 scale = self->gameObject()->localScale();
        // A hut to the left gives a positive x scale, otherwise it is negative: worker at 5 and
        // hut at 3 gives +1 for a scale of 1, hut at 7 gives -1. The absolute value comes first,
        // so repeated turns do not flip it back.
        scale.x = dx < 0 ? std::fabs(scale.x) : -std::fabs(scale.x);
        self->gameObject()->SetLocalScale(scale);
    }
    TaskStatus OnUpdate() override { return TaskStatus::Success; }
};

// The dump at the hut: the load tips out of the barrow and goes into the wallet.
class DumpLoot : public WorkerAction {
  public:
    static void Describe(platform::TaskParams<DumpLoot>& p) {
        DescribeShared(p);
        p.Value("seconds", &DumpLoot::seconds);
    }

    // How long the tipping takes before the load is paid out; a tree can set it by this name.
    float seconds = 0.5f;

    void OnStart() override {
        _elapsed = 0;
        _dumped = false;
        SetAnimatorBool("Dump", true);
    }

    TaskStatus OnUpdate() override {
        Worker* self = Self();
        if (self == nullptr) {
            return TaskStatus::Failure;
        }
        _elapsed += platform::Time::deltaTime();
        // The load stays with the worker until the time is up, so an interruption before that
        // loses nothing and pays nothing.
        if (_elapsed < seconds) {
            return TaskStatus::Running;
        }
        self->DropLoot();
        _dumped = true;
        return TaskStatus::Success;
    }

  private:
    float _elapsed = 0;
    bool _dumped = false;
};

// ---- Sheltering ------------------------------------------------------------------------------

class HutExists : public WorkerConditional {
  public:
    WORKER_TASK_DESCRIBE(HutExists)
    TaskStatus OnUpdate() override { return Result(BuildingManager::Instance->HutExists()); }
};

class FindFreeHut : public WorkerAction {
  public:
    WORKER_TASK_DESCRIBE(FindFreeHut)
    void OnStart() override {
        target = nullptr;
        Worker* self = Self();
        if (self == nullptr) {
            return;
        }
        // An existing home is kept, so the worker returns to the same hut instead of looking for a
        // closer one.
        if (self->homeHut) {
            target = self->homeHut->pointWait;
            return;
        }
        Hut* hut = BuildingManager::Instance->FindClosestFreeHut(self->gameObject()->position());
        if (hut != nullptr) {
            // The home is claimed before the walk starts. The target is the hut's waiting point,
            // and a hut without one makes the task fail.
            self->homeHut = hut;
            target = hut->pointWait;
        }
    }
    TaskStatus OnUpdate() override {
        Worker* self = Self();
        // Unfinished construction goes before shelter, even when a hut was found.
        if (self == nullptr || UnderConstruction(self->building.Get())) {
            return TaskStatus::Failure;
        }
        return Result(target.Target() != nullptr);
    }
};

class FindOutsideHutPoint : public WorkerAction {
  public:
    WORKER_TASK_DESCRIBE(FindOutsideHutPoint)
    void OnStart() override {
        target = nullptr;
        Worker* self = Self();
        if (self != nullptr && self->homeHut && self->homeHut->pointOutside) {
            target = self->homeHut->pointOutside;
        }
    }
    TaskStatus OnUpdate() override {
        Worker* self = Self();
        // The home is checked again here, since it can be lost after the target was set.
        if (self == nullptr || !self->homeHut) {
            return TaskStatus::Failure;
        }
        return Result(target.Target() != nullptr);
    }
};

class MoveInsideHut : public WorkerAction {
  public:
    WORKER_TASK_DESCRIBE(MoveInsideHut)

    void OnStart() override {
        _pointInside.Reset();
        Worker* self = Self();
        if (self == nullptr) {
            return;
        }
        // The last stretch leads into the hut, where path-finding would stop at the door, so this
        // task moves the body itself.
        self->DisablePathfinder();
        if (self->homeHut && self->homeHut->pointInside) {
            _pointInside = self->homeHut->pointInside;
        }
        SetAnimatorBool("Enter", true);
    }

    TaskStatus OnUpdate() override {
        Worker* self = Self();
        if (self == nullptr || !self->homeHut) {
            return TaskStatus::Failure;
        }
        platform::GameObject* body = self->gameObject();
        // Without an inside point the goal is the worker's own position: the distance is 0 and it
        // hides on the first update.
        const platform::Vector3 goal = _pointInside ? _pointInside->position() : body->position();
        platform::Vector3 at = body->position();
        const float dx = goal.x - at.x;
        const float dy = goal.y - at.y;
        const float distance = std::hypot(dx, dy);
        // Close enough counts as inside. The early return also keeps a distance of 0 away from the
        // divisions below.
        if (distance < 0.01f) {
            SetAnimatorBool("Enter", false);
            // Path-finding stays off while the worker is hidden; it comes back when the worker
            // stops hiding.
            self->HideInHut();
            return TaskStatus::Success;
        }
        // The worker moves one unit per second whatever its upgrades, and the limit prevents
        // overshooting: with 0.3 left and a frame of 0.5 s the step is 0.3.
        const float step = std::min(platform::Time::deltaTime(), distance);
        at.x += dx / distance * step;
        at.y += dy / distance * step;
        at.z = 0;
        body->SetPosition(at);
        return TaskStatus::Running;
    }

    // Left before it got inside: the worker walks by path-finding again.
    void OnEnd() override {
        Worker* self = Self();
        // The end step also follows success, and the hiding flag tells the two cases apart: a
        // hidden worker must keep its path-finding off.
        if (self != nullptr && !self->IsHidingInHut()) {
            SetAnimatorBool("Enter", false);
            self->EnablePathfinder();
        }
    }

  private:
    platform::Ref<platform::GameObject> _pointInside;
};

// ---- Idling and the wave ---------------------------------------------------------------------

class FindIdlePlace : public WorkerAction {
  public:
    WORKER_TASK_DESCRIBE(FindIdlePlace)
    void OnStart() override {
        Worker* self = Self();
        if (self == nullptr || !WorkerManager::Instance->spotIdle) {
            return;
        }
        const platform::Vector3 spot = WorkerManager::Instance->spotIdle->position();
        // A worker within one unit of the spot gets no new place, so the shared position keeps its
        // earlier value and idle workers do not keep shuffling.
        if (platform::Vector3::Distance(self->gameObject()->position(), spot) > 1) {
            targetPosition = Misc::RandomizePosition(spot, 0.1f, 0.5f);
        }
    }
    TaskStatus OnUpdate() override {
        Worker* self = Self();
        if (self == nullptr || UnderConstruction(self->building.Get())) {
            return TaskStatus::Failure;
        }
        // The zero vector stands for "no place chosen yet", so a worker that starts near the spot
        // without a position fails here.
        return Result(!(targetPosition.Get() == platform::Vector3{}));
    }
};

class IsWaveActive : public WorkerConditional {
  public:
    WORKER_TASK_DESCRIBE(IsWaveActive)
    TaskStatus OnUpdate() override { return Result(WaveSeam::WaveActive()); }
};

class IsWaveNotActive : public WorkerConditional {
  public:
    WORKER_TASK_DESCRIBE(IsWaveNotActive)
    TaskStatus OnUpdate() override {
        if (WaveSeam::WaveActive()) {
            return TaskStatus::Failure;
        }
        Worker* self = Self();
        // Waiting construction also makes this fail, so the peacetime branch gives way to
        // building; the barrow is put away at the same moment.
        if (self != nullptr && UnderConstruction(self->building.Get())) {
            SetAnimatorBool("Wheel", false);
            SetAnimatorBool("Dump", false);
            return TaskStatus::Failure;
        }
        return TaskStatus::Success;
    }
};

class IsAtTarget : public WorkerConditional {
  public:
    // Reads the flag the walk writes: cleared when a walk starts, set when it arrives.
    WORKER_TASK_DESCRIBE(IsAtTarget)
    TaskStatus OnUpdate() override { return Result(isAtTarget.Get()); }
};

// The worker's walk: by path-finding to `target` (followed as it moves) or, without one or
// with `useTarget` off, to `targetPosition`. Success on arrival, with `isAtTarget` set.
class WalkToTarget : public WorkerAction {
  public:
    static void Describe(platform::TaskParams<WalkToTarget>& p) {
        DescribeShared(p);
        p.Value("useTarget", &WalkToTarget::useTarget);
    }

    bool useTarget = true;

    void OnStart() override {
        // Cleared before the new walk, so an earlier arrival does not count for this one.
        isAtTarget = false;
        if (Worker* self = Self()) {
            self->SetDestination(Goal());
        }
    }

    TaskStatus OnUpdate() override {
        Worker* self = Self();
        // A target that is set but no longer yields an object fails the walk. Without this check
        // the worker would head for the shared position, which may belong to something else.
        if (self == nullptr || (useTarget && target.Get() != nullptr && target.Target() == nullptr)) {
            return TaskStatus::Failure;
        }
        const platform::Vector3 goal = Goal();
        // A new path is requested just when the goal has moved, not on each frame. This comes
        // before the arrival test, so reaching the old goal does not count for the new one.
        if (!(goal == self->destination())) {
            self->SetDestination(goal);
        }
        if (!self->ReachedDestination()) {
            return TaskStatus::Running;
        }
        isAtTarget = true;
        return TaskStatus::Success;
    }

  private:
    platform::Vector3 Goal() const {
        platform::GameObject* goal = useTarget ? target.Target() : nullptr;
        return goal != nullptr ? goal->position() : targetPosition.Get();
    }
};

template <class T>
void Add(platform::TaskRegistry& registry, const char* name) {
    registry.Register<T>(name);
}

}  // namespace

void WorkerTaskVariables::SetAnimatorBool(const char* parameter, bool value) const {
    // A missing animator is ignored, so the tasks also run on a worker without animations.
    if (platform::Animator* target = animator.Target()) {
        target->SetBool(parameter, value);
    }
}

bool WorkerTaskVariables::AnimatorBool(const char* parameter) const {
    const platform::Animator* target = animator.Target();
    // Without an animator the answer is false, so a task that asks for the barrow behaves as if
    // there were none.
    return target != nullptr && target->GetBool(parameter);
}

void RegisterWorkerTasks(platform::TaskRegistry& registry) {
    // Lets tree data name the Worker component as "worker". Below, the tasks are entered under
    // their class names; a new task class needs its own line here before the registry knows it.
    registry.RegisterComponentKind<Worker>("worker");
    Add<FindBuildingToBuild>(registry, "FindBuildingToBuild");
    Add<Build>(registry, "Build");
    Add<HasBuildingAssigned>(registry, "HasBuildingAssigned");
    Add<IsBuildingTower>(registry, "IsBuildingTower");
    Add<EnterBuilding>(registry, "EnterBuilding");
    Add<FindLootbag>(registry, "FindLootbag");
    Add<HasLootCapacity>(registry, "HasLootCapacity");
    Add<HasLoot>(registry, "HasLoot");
    Add<StartLooting>(registry, "StartLooting");
    Add<Looting>(registry, "Looting");
    Add<ActivateWheel>(registry, "ActivateWheel");
    Add<HideWheel>(registry, "HideWheel");
    Add<FindClosestHut>(registry, "FindClosestHut");
    Add<DropLoot>(registry, "DropLoot");
    Add<DumpLoot>(registry, "DumpLoot");
    Add<HutExists>(registry, "HutExists");
    Add<FindFreeHut>(registry, "FindFreeHut");
    Add<FindOutsideHutPoint>(registry, "FindOutsideHutPoint");
    Add<MoveInsideHut>(registry, "MoveInsideHut");
    Add<FindIdlePlace>(registry, "FindIdlePlace");
    Add<IsWaveActive>(registry, "IsWaveActive");
    Add<IsWaveNotActive>(registry, "IsWaveNotActive");
    Add<IsAtTarget>(registry, "IsAtTarget");
    Add<WalkToTarget>(registry, "WalkToTarget");
}

}  // namespace morvale
