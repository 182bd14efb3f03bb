#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async_operation.h"

namespace morvale::platform {

// Scenes by name. A scene builder creates the scene's objects; loading a scene destroys every
// object that is not persistent (DontDestroyOnLoad) and runs the builder, at the end of the
// frame. The last request of a frame wins.
class SceneManager {
  public:
    using Builder = std::function<void()>;

    // On the current engine.
    static void Register(std::string name, Builder builder);
    // Loads at the end of this frame (or of the next one, between frames).
    static void LoadScene(std::string_view name);
    // Loads at the end of the next frame; the operation reads done from the frame after.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // "" before the first load.
    static const std::string& GetActiveSceneName();

    void AddBuilder(std::string name, Builder builder);
    const Builder* FindBuilder(std::string_view name) const;
    // An unknown scene is not loaded; its operation reads done at once.
    std::shared_ptr<AsyncOperation> Request(std::string_view name, int64_t dueFrame);
    // The scene to load at the end of this frame, if one is due.
    std::optional<std::string> TakeDue(int64_t frame);
    void CompleteLoad(const std::string& name);
    void CancelPending();
    const std::string& activeSceneName() const { return _activeScene; }

  private:
    struct Pending {
        std::string name;
        int64_t dueFrame = 0;
        std::vector<std::shared_ptr<AsyncOperation>> operations;
    };

    std::map<std::string, Builder, std::less<>> _builders;
    std::string _activeScene;
    std::optional<Pending> _pending;
    std::vector<std::shared_ptr<AsyncOperation>> _loading;
};

}  // namespace morvale::platform
