/*
 * Builds, tracks and tears down scenes, with the bookkeeping in one SceneState reached through
 * State(). A load request is checked against the registered builders, then run at once by LoadNow
 * or queued as a PendingLoad for ProcessPendingLoads. Unloading goes through UnloadNow, which
 * destroys the roots and raises sceneUnloaded; except in Reset, the emptied Scene then waits in
 * retired until EndFrame frees it. The persistent scene is held apart from the loaded list, so
 * single loads pass it by, and KeepAcrossLoads moves root objects into it.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/LifeCycle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/log/Debug.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace engine {

Event<Scene*, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene*> SceneManager::sceneUnloaded;
Event<Scene*, Scene*> SceneManager::activeSceneChanged;

namespace {

// One queued request: unload tells which kind it is, and mode has no effect when it is set. done
// settles the task handed out by the async calls; a plain LoadScene queues one too, but hands out
// no task.
struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    CompletionSource<void> done;
    bool unload = false;
};

struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::vector<std::unique_ptr<Scene>> loaded;  // in load order
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    Scene* building = nullptr;
    std::vector<PendingLoad> pending;
    int nextHandle = 1;
    // Scenes unloaded this frame stay allocated until the frame ends (objects may still name them).
    std::vector<std::unique_ptr<Scene>> retired;
};

// The function-local static is made on first use, so a builder may be registered from static
// initialisation in another source file.
SceneState& State() {
    static SceneState state;
    return state;
}

}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) {
        if (!r->IsDestroyed()) out.push_back(r.get());
    }
    return out;
}

void Scene::AddRoot(std::shared_ptr<GameObject> root) {
    // Searches that cache a miss (a manager nobody made) look again once a root arrives.
    GameObject::NoteHierarchyChange();
    root->scene_ = this;
    roots_.push_back(std::move(root));
}

std::shared_ptr<GameObject> Scene::RemoveRoot(GameObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == root; });
    if (it == roots_.end()) return nullptr;
    GameObject::NoteHierarchyChange();
    auto keep = *it;
    roots_.erase(it);
    if (keep->scene_ == this) keep->scene_ = nullptr;
    return keep;
}

std::vector<Scene*> Scene::LoadedScenesIncludingPersistent() {
    std::vector<Scene*> out;
    for (auto& s : State().loaded) out.push_back(s.get());
    if (State().persistent) out.push_back(State().persistent.get());
    return out;
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    State().builders[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) {
    return State().builders.count(name) > 0;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        Debug::LogError("[SceneManager] Scene '" + name + "' is not registered.");
        return;
    }
    // During a frame the load waits in the queue, since a single load would destroy objects whose
    // code may still be running.
    if (Runtime::InFrame()) {
        State().pending.push_back(PendingLoad{name, mode, {}});
        return;
    }
    LoadNow(name, mode);
}

Task<void> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        Debug::LogError("[SceneManager] Scene '" + name + "' is not registered.");
        return FromException(
            std::make_exception_ptr(std::runtime_error("Scene '" + name + "' is not registered.")));
    }
    PendingLoad load{name, mode, {}};
    // The task is taken before the move, as load gives up its completion source to the queue.
    auto task = load.done.Task();
    State().pending.push_back(std::move(load));
    return task;
}

Task<void> SceneManager::UnloadSceneAsync(const std::string& name) {
    if (!Runtime::InFrame()) {
        if (UnloadScene(name)) return CompletedTask();
        return FromException(
            std::make_exception_ptr(std::runtime_error("Scene '" + name + "' is not loaded.")));
    }
    PendingLoad unload{name, LoadSceneMode::Additive, {}, true};
    auto task = unload.done.Task();
    State().pending.push_back(std::move(unload));
    return task;
}

void SceneManager::ProcessPendingLoads() {
    while (!State().pending.empty()) {
        // The batch is moved out first, because a builder or event handler may queue further
        // requests while the loop runs. Those land in the emptied vector, and the outer while
        // picks them up in this same call.
        auto pending = std::move(State().pending);
        State().pending.clear();
        for (auto& load : pending) {
            try {
                if (load.unload) {
                    if (!UnloadScene(load.name))
                        throw std::runtime_error("Scene '" + load.name + "' is not loaded.");
                } else {
                    LoadNow(load.name, load.mode);
                }
                load.done.TrySetResult();
            } catch (...) {
                load.done.TrySetException(std::current_exception());
            }
        }
    }
}

void SceneManager::UnloadNow(Scene* scene) {
    // Works on a copy of the list, so the loop and the objects stay valid if destroying a root
    // changes roots_.
    auto roots = scene->roots_;
    for (auto& root : roots) root->DestroyNow();
    scene->roots_.clear();
    scene->loaded_ = false;
    GameObject::NoteHierarchyChange();
    sceneUnloaded.Raise(scene);
}

void SceneManager::LoadNow(const std::string& name, LoadSceneMode mode) {
    auto& st = State();
    if (mode == LoadSceneMode::Single) {
        // The list and the active pointer are cleared before anything is destroyed, so code run by
        // the teardown can't look up a scene that is on its way out.
        auto loaded = std::move(st.loaded);
        st.loaded.clear();
        st.active = nullptr;
        for (auto& scene : loaded) {
            UnloadNow(scene.get());
            st.retired.push_back(std::move(scene));
        }
    }
    auto scene = std::make_unique<Scene>(name, st.nextHandle++);
    Scene* raw = scene.get();
    raw->loaded_ = true;
    st.loaded.push_back(std::move(scene));
    Scene* previousActive = st.active;
    // A single load takes over as active; an additive one does so just when nothing is active.
    // With A active, adding B leaves A active.
    if (mode == LoadSceneMode::Single || !st.active) st.active = raw;

    Scene* previousBuilding = st.building;
    st.building = raw;
    try {
        // Holds back waking until the builder has made all its objects. The scope closes with the
        // try block, so unless an outer scope is open they wake while building still points here
        // and before sceneLoaded is raised.
        ConstructionScope scope;
        st.builders[name](*raw);
    } catch (...) {
        st.building = previousBuilding;
        Debug::LogError("[SceneManager] Building scene '" + name +
                        "' failed: " + DescribeException(std::current_exception()));
        throw;
    }
    st.building = previousBuilding;
    if (st.active != previousActive) activeSceneChanged.Raise(previousActive, st.active);
    sceneLoaded.Raise(raw, mode);
}

bool SceneManager::UnloadScene(const std::string& name) {
    auto& st = State();
    auto it =
        std::find_if(st.loaded.begin(), st.loaded.end(), [&](const auto& s) { return s->name() == name; });
    if (it == st.loaded.end()) return false;
    // Taken out of the list before its objects are destroyed, so lookups no longer find this
    // scene. Additive loads can repeat a name; the earliest loaded match goes.
    auto scene = std::move(*it);
    st.loaded.erase(it);
    // The oldest remaining scene takes over: with A, B and C loaded and A active, unloading A
    // makes B active.
    if (st.active == scene.get()) st.active = st.loaded.empty() ? nullptr : st.loaded.front().get();
    UnloadNow(scene.get());
    st.retired.push_back(std::move(scene));
    return true;
}

Scene* SceneManager::GetActiveScene() {
    return State().active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    auto& st = State();
    if (!scene || !scene->isLoaded() || scene->isPersistent()) return false;
    if (st.active == scene) return true;
    Scene* previous = st.active;
    st.active = scene;
    activeSceneChanged.Raise(previous, scene);
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : State().loaded) {
        if (s->name() == name) return s.get();
    }
    if (State().persistent && State().persistent->name() == name) return State().persistent.get();
    return nullptr;
}

int SceneManager::sceneCount() {
    return static_cast<int>(State().loaded.size());
}

// Indexes follow load order and leave out the persistent area; with two scenes loaded, 0 and 1 are
// valid and 2 gives null.
Scene* SceneManager::GetSceneAt(int index) {
    if (index < 0 || index >= sceneCount()) return nullptr;
    return State().loaded[static_cast<std::size_t>(index)].get();
}

Scene* SceneManager::PersistentScene() {
    auto& st = State();
    if (!st.persistent) {
        st.persistent = std::make_unique<Scene>("DontDestroyOnLoad", st.nextHandle++);
        st.persistent->loaded_ = true;
        st.persistent->persistent_ = true;
    }
    return st.persistent.get();
}

Scene* SceneManager::TargetScene() {
    auto& st = State();
    if (st.building) return st.building;
    if (st.active) return st.active;
    // Objects made before any scene was loaded (tests, start-up code) live in an untitled scene.
    auto scene = std::make_unique<Scene>("Untitled", st.nextHandle++);
    scene->loaded_ = true;
    st.active = scene.get();
    st.loaded.push_back(std::move(scene));
    return st.active;
}

void SceneManager::EndFrame() {
    // Frees the parked scenes, so a pointer to an unloaded scene must not be used past this point.
    State().retired.clear();
}

// Keeps the registered builders and the handle counter. The persistent scene is torn down after
// the others, and all of them are freed without waiting for EndFrame.
void SceneManager::Reset() {
    auto& st = State();
    st.pending.clear();
    auto loaded = std::move(st.loaded);
    st.loaded.clear();
    st.active = nullptr;
    for (auto& s : loaded) UnloadNow(s.get());
    if (st.persistent) {
        UnloadNow(st.persistent.get());
        st.persistent.reset();
    }
    st.retired.clear();
    st.building = nullptr;
}

void GameObject::KeepAcrossLoads() {
    if (transform()->parent()) {
        Debug::LogWarning("[Object] DontDestroyOnLoad only works for root objects.", this);
        return;
    }
    Scene* persistent = SceneManager::PersistentScene();
    if (scene_ == persistent) return;
    // Holds the object between the two root lists; without it, leaving the old scene could free
    // it.
    std::shared_ptr<GameObject> keep;
    if (scene_) keep = scene_->RemoveRoot(this);
    if (!keep) keep = std::static_pointer_cast<GameObject>(shared_from_this());
    persistent->AddRoot(std::move(keep));
}

void Component::KeepAcrossLoads() {
    if (gameObject_ && !gameObject_->IsDestroyed()) gameObject_->KeepAcrossLoads();
}

}  // namespace engine
