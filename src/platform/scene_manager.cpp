/*
 * Holds at most one pending scene load and moves it through its stages: Request records it,
 * TakeDue hands out the name once its frame is reached, and CompleteLoad sets the active name and
 * completes the waiting operations. The static functions forward to the current engine's instance.
 * Between TakeDue and CompleteLoad the operations sit in _loading, so a Request made meanwhile
 * starts a new pending load.
 */
#include "platform/scene_manager.h"

#include <algorithm>
#include <utility>

#include "platform/engine.h"

namespace morvale::platform {

void SceneManager::Register(std::string name, Builder builder) {
    Engine::Current().scenes().AddBuilder(std::move(name), std::move(builder));
}

void SceneManager::LoadScene(std::string_view name) {
    Engine& engine = Engine::Current();
    engine.scenes().Request(name, engine.clock().frameCount());
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    Engine& engine = Engine::Current();
    return engine.scenes().Request(name, engine.clock().frameCount() + 1);
}

const std::string& SceneManager::GetActiveSceneName() {
    return Engine::Current().scenes().activeSceneName();
}

void SceneManager::AddBuilder(std::string name, Builder builder) {
    _builders.insert_or_assign(std::move(name), std::move(builder));
}

const SceneManager::Builder* SceneManager::FindBuilder(std::string_view name) const {
    auto found = _builders.find(name);
    return found == _builders.end() ? nullptr : &found->second;
}

std::shared_ptr<AsyncOperation> SceneManager::Request(std::string_view name, int64_t dueFrame) {
    auto operation = std::make_shared<AsyncOperation>();
    if (FindBuilder(name) == nullptr) {
        operation->Complete();
        return operation;
    }
    if (!_pending) {
        _pending = Pending{};
    }
    _pending->name = std::string(name);
    // A later request replaces the name but can only push the frame back: at frame 10,
    // LoadSceneAsync asks for 11, and a LoadScene after it still loads at 11.
    _pending->dueFrame = std::max(_pending->dueFrame, dueFrame);
    // Operations of replaced requests stay in the list and complete with the scene that wins.
    _pending->operations.push_back(operation);
    return operation;
}

std::optional<std::string> SceneManager::TakeDue(int64_t frame) {
    if (!_pending || _pending->dueFrame > frame) {
        return std::nullopt;
    }
    std::string name = std::move(_pending->name);
    _loading = std::move(_pending->operations);
    _pending.reset();
    return name;
}

void SceneManager::CompleteLoad(const std::string& name) {
    _activeScene = name;
    // Completed only now, so a routine that polls the operation sees the new scene in place.
    for (auto& operation : _loading) {
        operation->Complete();
    }
    _loading.clear();
}

void SceneManager::CancelPending() {
    if (_pending) {
        for (auto& operation : _pending->operations) {
            // Marked done although nothing loads, so a routine polling the operation does not wait
            // forever.
            operation->Complete();
        }
        _pending.reset();
    }
    for (auto& operation : _loading) {
        operation->Complete();
    }
    _loading.clear();
}

}  // namespace morvale::platform
