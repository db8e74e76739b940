#include "engine/ui/UINode.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

struct UINodeCache {
    // Instance ids grow from small numbers, so most nodes live in a vector indexed by id.
    std::vector<std::unique_ptr<UINode>> byId;
    std::unordered_map<const GameObject*, UINode> nodes;
    size_t insertsSincePurge = 0;

    static bool Valid(const UINode& n, const GameObject* go) {
        if (n.owner.expired()) return false;
        const auto& comps = go->components();
        if (comps.size() != n.count) return false;
        if (comps.empty()) return true;
        // Destroyed components leave the list, so size and ends tell a change.
        return comps.front().get() == n.first && comps.back().get() == n.last;
    }

    static void Fill(UINode& n, const GameObject* go) {
        n = UINode{};
        n.owner = const_cast<GameObject*>(go)->weak_from_this();
        const auto& comps = go->components();
        n.count = comps.size();
        n.first = comps.empty() ? nullptr : comps.front().get();
        n.last = comps.empty() ? nullptr : comps.back().get();
        for (const auto& sp : comps) {
            Component* c = sp.get();
            if (c->IsDestroyed()) {
                --n.count;  // forces a refresh once it is gone from the list
                continue;
            }
            if (!n.rect) n.rect = dynamic_cast<RectTransform*>(c);
            if (!n.graphic) n.graphic = dynamic_cast<Graphic*>(c);
            if (!n.mask) n.mask = dynamic_cast<Mask*>(c);
            if (!n.rectMask) n.rectMask = dynamic_cast<RectMask2D*>(c);
            if (!n.canvas) n.canvas = dynamic_cast<Canvas*>(c);
            if (auto* g = dynamic_cast<CanvasGroup*>(c)) n.groups.push_back(g);
            if (auto* e = dynamic_cast<ILayoutElement*>(c)) n.elements.push_back({c, e});
            if (auto* l = dynamic_cast<ILayoutController*>(c)) n.controllers.push_back({c, l});
            if (auto* i = dynamic_cast<ILayoutIgnorer*>(c)) n.ignorers.push_back({c, i});
            if (auto* f = dynamic_cast<ICanvasRaycastFilter*>(c)) n.filters.push_back({c, f});
            if (auto* m = dynamic_cast<IMeshModifier*>(c)) n.meshModifiers.push_back({c, m});
            if (auto* m = dynamic_cast<IMaterialModifier*>(c)) n.materialModifiers.push_back({c, m});
        }
        // Fitters first: they size the object before its group lays the children out.
        std::stable_partition(n.controllers.begin(), n.controllers.end(),
                              [](const UINode::Part<ILayoutController>& p) {
                                  return dynamic_cast<ILayoutSelfController*>(p.part) != nullptr;
                              });
    }
};

namespace {
UINodeCache& Cache() {
    static auto* cache = new UINodeCache;  // outlives the objects destroyed at exit
    return *cache;
}
}  // namespace

const UINode& UINode::Of(const GameObject* go) {
    UINodeCache& cache = Cache();
    const int id = go->GetInstanceID();
    if (id >= 0 && id < (1 << 24)) {
        if (static_cast<size_t>(id) >= cache.byId.size()) cache.byId.resize(static_cast<size_t>(id) + 1024);
        auto& slot = cache.byId[static_cast<size_t>(id)];
        if (!slot) {
            slot = std::make_unique<UINode>();
            // Now and then free the nodes of objects that died.
            if (++cache.insertsSincePurge > 4096) {
                cache.insertsSincePurge = 0;
                for (auto& n : cache.byId)
                    if (n && n.get() != slot.get() && n->owner.expired() && n->first) n.reset();
            }
        }
        // A slot is only ever this object's (ids are not reused); its node dies with the cache.
        if (slot->owner.expired() && slot->count == 0 && slot->first == nullptr)
            UINodeCache::Fill(*slot, go);
        else if (!UINodeCache::Valid(*slot, go))
            UINodeCache::Fill(*slot, go);
        return *slot;
    }
    auto it = cache.nodes.find(go);
    if (it != cache.nodes.end() && UINodeCache::Valid(it->second, go)) return it->second;
    if (it == cache.nodes.end()) {
        if (++cache.insertsSincePurge > 4096 && cache.nodes.size() > 8192) {
            for (auto p = cache.nodes.begin(); p != cache.nodes.end();)
                p = p->second.owner.expired() ? cache.nodes.erase(p) : std::next(p);
            cache.insertsSincePurge = 0;
        }
        it = cache.nodes.emplace(go, UINode{}).first;
    }
    UINodeCache::Fill(it->second, go);
    return it->second;
}

}  // namespace engine
