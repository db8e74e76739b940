// Scenes by name: builders are registered once, then loaded single (replacing every loaded scene but
// the persistent area) or additive. A load asked for during a frame happens at the end of that frame;
// outside a frame it happens at once.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Scene.h"
#include "engine/events/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
  public:
    using Builder = std::function<void(Scene& scene)>;

    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);

    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Completes once the scene is loaded (at the end of the frame in which it was asked, or the next).
    static Task<void> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads a loaded scene now (destroying its objects); false when no scene has that name.
    static bool UnloadScene(const std::string& name);
    // Unloads it where loads happen (the end of the frame; at once outside a frame), so a component of
    // that scene may ask for it in the middle of its own routine. Fails for a scene not loaded then.
    static Task<void> UnloadSceneAsync(const std::string& name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    // The persistent area; created on first use.
    static Scene* PersistentScene();

    static Event<Scene*, LoadSceneMode> sceneLoaded;
    static Event<Scene*> sceneUnloaded;
    static Event<Scene*, Scene*> activeSceneChanged;

    // The scene new root objects go to: the one being built, else the active one (made when none).
    static Scene* TargetScene();

    // Runtime internals.
    static void ProcessPendingLoads();
    static void EndFrame();
    static void Reset();

  private:
    static void LoadNow(const std::string& name, LoadSceneMode mode);
    static void UnloadNow(Scene* scene);
};

}  // namespace engine
