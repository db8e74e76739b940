// A loaded scene: a name and its root objects. Scenes are made by SceneManager from registered
// builders; the persistent area ("DontDestroyOnLoad") is a scene of its own that single loads keep.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
  public:
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    bool isPersistent() const { return persistent_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

    // Every loaded scene, the persistent area last.
    static std::vector<Scene*> LoadedScenesIncludingPersistent();

  private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Runtime;
    friend class Object;
    friend struct CloneSupport;

    void AddRoot(std::shared_ptr<GameObject> root);
    std::shared_ptr<GameObject> RemoveRoot(GameObject* root);

    std::string name_;
    int handle_;
    bool loaded_ = false;
    bool persistent_ = false;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

}  // namespace engine
