/*
 * Creates object trees, by cloning a live one or by running a builder registered under a path, and
 * holds back their waking until they are complete. An open ConstructionScope makes
 * LifeCycle::DeferWake queue objects, and the outermost scope wakes them as it closes. Cloning
 * copies the tree first, then attaches it to a parent or scene, works out the active flags and
 * queues the wakes. The depth counter and the queue are plain globals without a lock, so this work
 * belongs on one thread.
 */
#include "engine/core/Templates.h"

#include "engine/core/LifeCycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"

#include <map>
#include <unordered_map>

namespace engine {

// ---- Construction scopes: objects made inside wake when the outermost scope ends ----

namespace {
int g_constructionDepth = 0;
// Weak references, so waiting here does not keep an object alive.
std::vector<std::weak_ptr<GameObject>> g_pendingWake;
}  // namespace

ConstructionScope::ConstructionScope() {
    ++g_constructionDepth;
}

ConstructionScope::~ConstructionScope() {
    if (--g_constructionDepth > 0) return;
    // Waking may create more objects (outside any scope now, so they wake at once).
    auto pending = std::move(g_pendingWake);
    g_pendingWake.clear();
    for (auto& weak : pending) {
        auto go = weak.lock();
        // Checked just before its turn, because waking an earlier object may have destroyed or
        // deactivated this one.
        if (!go || go->IsDestroyed() || !go->activeInHierarchy()) continue;
        LifeCycle::WakeObject(go.get());
    }
}

bool ConstructionScope::Active() {
    return g_constructionDepth > 0;
}

// Answers false when no scope is open, which leaves the waking to the caller. An object already
// queued keeps its first place and is not added twice; a new one must be owned by a shared_ptr for
// shared_from_this to work.
bool LifeCycle::DeferWake(GameObject* go) {
    if (g_constructionDepth == 0) return false;
    bool known = false;
    for (auto& w : g_pendingWake) {
        if (auto p = w.lock(); p.get() == go) {
            known = true;
            break;
        }
    }
    if (!known) g_pendingWake.push_back(std::static_pointer_cast<GameObject>(go->shared_from_this()));
    return true;
}

// ---- Cloning ----

struct CloneSupport {
    using Map = std::unordered_map<const Object*, Object*>;

    // Copies depth first and notes each original with its copy in map, for objects and components
    // alike. Destroyed parts are skipped.
    static std::shared_ptr<GameObject> CloneTree(GameObject* source, Map& map) {
        auto go = std::make_shared<GameObject>(source->RawName(), nullptr);
        go->activeSelf_ = source->activeSelf_;
        go->layer_ = source->layer_;
        map[source] = go.get();
        for (std::size_t i = 0; i < source->components_.size(); ++i) {
            const auto& original = source->components_[i];
            if (original->IsDestroyed()) continue;
            std::shared_ptr<Component> copy = original->CloneComponent();
            if (!copy) {
                Debug::LogWarning("[Instantiate] " + DemangledTypeName(typeid(*original).name()) +
                                      " cannot be cloned; the copy of '" + source->RawName() +
                                      "' goes without it.",
                                  source);
                continue;
            }
            copy->gameObject_ = go.get();
            map[original.get()] = copy.get();
            // The first component is taken to be the Transform; transform_ must be set before the
            // child loop below uses it.
            if (i == 0) {
                auto t = std::static_pointer_cast<Transform>(copy);
                t->awoken_ = true;
                go->transform_ = t.get();
            }
            go->components_.push_back(std::move(copy));
        }
        for (const auto& child : source->transform_->children_) {
            if (child->IsDestroyed()) continue;
            auto childCopy = CloneTree(child.get(), map);
            // Links are set directly, so active flags and the scene are still open here;
            // Instantiate settles them once the tree is whole.
            childCopy->transform_->parent_ = go->transform_;
            go->transform_->children_.push_back(std::move(childCopy));
        }
        return go;
    }

    // Goes from parent to child, since each flag depends on the one above: under an inactive
    // parent, a child with activeSelf_ true still gets false.
    static void SetActiveFlags(GameObject* go, bool parentActive) {
        go->activeInHierarchy_ = parentActive && go->activeSelf_;
        for (const auto& child : go->transform_->children_)
            SetActiveFlags(child.get(), go->activeInHierarchy_);
    }

    // Queues parents ahead of their children. Inactive objects are queued too and dropped when the
    // scope closes.
    static void QueueWakes(GameObject* go) {
        LifeCycle::DeferWake(go);
        for (const auto& child : go->transform_->children_) QueueWakes(child.get());
    }

    static GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays);
};

GameObject* CloneSupport::Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) throw MissingReferenceException("Instantiate of an empty reference.");
    original->CheckAlive();
    // Must be open before QueueWakes, which ignores DeferWake's answer and relies on the queue
    // taking the objects.
    ConstructionScope scope;
    CloneSupport::Map map;
    std::shared_ptr<GameObject> root;
    {
        bool outer = detail::BeginClonedRefs();
        try {
            root = CloneSupport::CloneTree(original, map);
        } catch (...) {
            detail::AbandonClonedRefs(outer);
            throw;
        }
        // Handed over after the whole tree is copied, as a component copied early may have
        // counterparts that are made later.
        detail::EndClonedRefs(outer, &map);
    }
    root->SetName(original->RawName() + "(Clone)");
    Transform* t = root->transform_;
    if (parent) {
        parent->CheckAlive();
        parent->InsertChild(root, parent->childCount());
        if (worldPositionStays) {
            t->SetPosition(original->transform()->position());
            t->SetRotation(original->transform()->rotation());
        }
        CloneSupport::SetActiveFlags(root.get(), parent->gameObject()->activeInHierarchy());
    } else {
        Scene* scene = SceneManager::TargetScene();
        scene->AddRoot(root);
        CloneSupport::SetActiveFlags(root.get(), scene->isLoaded());
    }
    t->Invalidate();
    CloneSupport::QueueWakes(root.get());
    return root.get();
}

GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
    return CloneSupport::Instantiate(original, parent, worldPositionStays);
}

// ---- The template registry ----

namespace {
std::map<std::string, Templates::Builder>& Registry() {
    static std::map<std::string, Templates::Builder> registry;
    return registry;
}
}  // namespace

void Templates::Register(const std::string& path, Builder builder) {
    Registry()[path] = std::move(builder);
}
bool Templates::Has(const std::string& path) {
    return Registry().count(path) > 0;
}

std::vector<std::string> Templates::List(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& [path, builder] : Registry()) {
        // An rfind limited to position 0 is a prefix test: "ui/" lists "ui/menu" but not
        // "game/ui/menu". Paths come out in the map's sorted order.
        if (folder.empty() || path.rfind(folder, 0) == 0) out.push_back(path);
    }
    return out;
}

GameObject* Templates::Instantiate(const std::string& path, Transform* parent) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Debug::LogError("[Templates] No template at '" + path + "'.");
        return nullptr;
    }
    // Keeps the builder's objects asleep until SetParent below has run, so they wake under their
    // final parent.
    ConstructionScope scope;
    GameObject* root = it->second();
    if (!root) return nullptr;
    if (parent) root->transform()->SetParent(parent, false);
    return root;
}

void Templates::Clear() {
    Registry().clear();
}

}  // namespace engine
