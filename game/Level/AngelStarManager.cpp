/*
 * Registers the live star manager and maintains the view's list of followed gifts. The list may
 * hold refs that have become empty: the queries skip them, and the next UntrackGift removes them.
 */
#include "game/Level/AngelStarManager.h"

#include "game/Level/AngelStarView.h"
#include "game/Level/ElementPrefab.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace game {

void AngelStarManager::Awake() {
    _instance = this;
}

void AngelStarManager::OnDestroy() {
    // Clears the instance only if it is still this one, so a manager destroyed late does not
    // unregister its successor.
    if (_instance.get() == this) _instance = nullptr;
}

void AngelStarView::TrackGift(ElementPrefab* gift) {
    AngelStarManager* manager = owner.get();
    if (!manager || !manager->isActiveAndEnabled() || !gift || !gift->gameObject()->activeInHierarchy())
        return;
    if (gift->gameObject()->scene() != gameObject()->scene() || IsTracking(gift)) return;
    _tracked.emplace_back(gift);
}

void AngelStarView::UntrackGift(ElementPrefab* gift) {
    _tracked.erase(
        std::remove_if(_tracked.begin(), _tracked.end(),
                       [gift](const engine::Ref<ElementPrefab>& g) { return !g || g.get() == gift; }),
        _tracked.end());
}

bool AngelStarView::IsTracking(const ElementPrefab* gift) const {
    return std::any_of(_tracked.begin(), _tracked.end(),
                       [gift](const engine::Ref<ElementPrefab>& g) { return g && g.get() == gift; });
}

int AngelStarView::TrackedCount() const {
    // Counts live refs only, so the result can be smaller than the size of _tracked.
    return static_cast<int>(std::count_if(_tracked.begin(), _tracked.end(),
                                          [](const engine::Ref<ElementPrefab>& g) { return bool(g); }));
}

}  // namespace game
