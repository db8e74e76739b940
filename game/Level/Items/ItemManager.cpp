/*
 * Attaches item models to gifts, picks and removes gifts for the bomb and candy effects, and works
 * through the chain queue. A tap enters by DestroyObjects, which sends plain gifts to TakeOutOfBox
 * and starts an effect for the others; a chain reaction enters by AddItemBatchToQueue and starts
 * the same effects with chain set. InPlay is the gate they share: a gift goes on the Taken list
 * before it is counted, so effects overlapping in time cannot count it twice. The queue, its
 * running flag and that list are static.
 */
#include "game/Level/Items/ItemManager.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Gifts/GameElementModel.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Items/BombView.h"
#include "game/Level/Items/CandyView.h"
#include "game/Level/Items/ItemData.h"
#include "game/Level/Items/ItemModels.h"
#include "game/Level/Score/GiftScoreCue.h"
#include "game/Level/Score/GiftScorePresenter.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Gifts an effect took out this frame or earlier; they stay children of the box until the frame ends.
std::vector<engine::Ref<engine::GameObject>>& Taken() {
    static std::vector<engine::Ref<engine::GameObject>> taken;
    return taken;
}

// Sweeping dead handles first keeps the list down to gifts still waiting for destruction, so the
// linear search stays short.
bool IsTaken(const engine::GameObject* object) {
    auto& taken = Taken();
    std::erase_if(taken, [](const engine::Ref<engine::GameObject>& g) { return !g; });
    return std::any_of(taken.begin(), taken.end(),
                       [object](const engine::Ref<engine::GameObject>& g) { return g.get() == object; });
}

// A uniformly random direction on the unit sphere.
glm::vec3 OnUnitSphere() {
    // Equal slices of height on a sphere have equal area, so an even z with an even angle gives an
    // even direction; z = 0.6 gives r = 0.8 and length 1. The clamp keeps rounding from putting a
    // negative number under the root.
    const float z = engine::Random::Range(-1.0f, 1.0f);
    const float a = engine::Random::Range(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// The gift's own collider: the first below it that is not part of an item stuck on it.
engine::Collider* GiftCollider(engine::GameObject* gift, const engine::Transform* item) {
    engine::Collider* found = nullptr;
    gift->VisitHierarchy(false, [&](engine::GameObject* go) {
        // The item's own trigger sphere is passed over, or StickToSurface would cast its rays at
        // the item it is placing.
        if (item && go->transform()->IsChildOf(item)) return true;
        if (go != gift && go->GetComponent<ItemData>()) return true;
        found = go->GetComponent<engine::Collider>();
        return found == nullptr;
    });
    return found;
}

}  // namespace

// ---- picking and removal ---------------------------------------------------------------------------------

ItemManager::Batch ItemManager::GetObjectsFromBox(int count, engine::Transform* parent,
                                                  const engine::GameObject* exclude) {
    Batch picked;
    if (!parent || count <= 0) return picked;
    std::vector<engine::GameObject*> candidates;
    for (int c = 0; c < parent->childCount(); ++c) {
        engine::GameObject* child = parent->GetChild(c)->gameObject();
        // InPlay is needed beside the active flag: a gift taken earlier in this frame is still
        // listed as a child and may still be active.
        if (child == exclude || !child->activeSelf() || !InPlay(child)) continue;
        candidates.push_back(child);
    }
    // A partial shuffle: each child at most once.
    const int n = std::min<int>(count, static_cast<int>(candidates.size()));
    // Slots before i hold finished picks and j is drawn from i onward, so no pick is drawn again.
    // With count 8 and 5 candidates n is 5, and all five come back in random order.
    for (int i = 0; i < n; ++i) {
        const int j = engine::Random::Range(i, static_cast<int>(candidates.size()));
        std::swap(candidates[static_cast<size_t>(i)], candidates[static_cast<size_t>(j)]);
        picked.emplace_back(candidates[static_cast<size_t>(i)]);
    }
    return picked;
}

bool ItemManager::CarriesItem(const engine::GameObject* object) {
    const auto* gift = object ? object->GetComponent<ElementPrefab>() : nullptr;
    return gift && gift->itemType != ItemType::None;
}

// Reads the attached model's ItemData, while CarriesItem reads the gift's ElementPrefab; the two
// are separate sources, so a gift marked as carrying can still answer None here.
ItemType ItemManager::ItemKindOf(const engine::GameObject* object) {
    const auto* data = object ? object->GetComponentInChildren<ItemData>(true) : nullptr;
    return data ? data->itemType : ItemType::None;
}

glm::vec3 ItemManager::UnitScale(const engine::GameObject* object) {
    if (object && object->GetComponent<ElementPrefab>()) return object->transform()->localScale();
    return glm::vec3(1);
}

bool ItemManager::InPlay(const engine::GameObject* object) {
    return object && !object->IsDestroyed() && !IsTaken(object);
}

bool ItemManager::TakeOutOfBox(engine::GameObject* object) {
    if (!InPlay(object)) return false;
    // Marked before the elimination is announced: a listener that comes back here with the same
    // gift finds it out of play and gets false.
    Taken().emplace_back(object);
    auto* gift = object->GetComponent<ElementPrefab>();
    if (gift && Cache::Game_cache::mode == Gamemode::Classicmode) {
        std::shared_ptr<GiftScoreCue> cue;
        if (GamePanel* hud = GamePanel::Instance())
            if (GiftScorePresenter* presenter = hud->ScoreFeedback.get()) cue = presenter->Prepare();
        // The cue and the id are taken from the gift before Destroy is called. Without a panel or
        // presenter the cue stays empty and the elimination is still reported.
        if (cue) cue->PlayAt(object->transform()->position(), engine::Camera::main());
        const int id = gift->id;
        EventManager::UnlimitedEliminate(id, 1, cue);
        // What is in play, as the win, the dead end and the coin conversion read it.
        for (const auto& kind : Cache::Game_cache::gameElementModels)
            if (kind && kind->UserElementData.Id == id) {
                kind->Count -= 1;
                break;
            }
    }
    engine::Object::Destroy(object);
    return true;
}

void ItemManager::DestroyObjects(const Batch& list) {
    for (const engine::Ref<engine::GameObject>& ref : list) {
        engine::GameObject* object = ref.get();
        if (!InPlay(object)) continue;
        if (!CarriesItem(object)) {
            TakeOutOfBox(object);
            continue;
        }
        switch (ItemKindOf(object)) {
            case ItemType::Candy:
                StartCandyEffect(object, false);
                break;
            case ItemType::Bomb:
                StartBombEffect(object, false);
                break;
            default:
                break;
        }
    }
}

void ItemManager::ResetForTests() {
    pendingItemBatches.clear();
    isProcessingChain = false;
    Taken().clear();
    BombView::processingBombs.clear();
    CandyView::processingCandies.clear();
}

// ---- attaching -------------------------------------------------------------------------------------------

engine::GameObject* ItemManager::AddItemModelToElement(engine::GameObject* gift, ItemType kind) {
    const std::string path = GetItemPath(kind);
    if (!gift || path.empty() || !engine::Templates::Has(path)) return nullptr;
    // Made beside the gift at scale 1 and only then moved under it with its world size kept, so
    // the item's size does not follow the gift's: under a gift scaled 0.5 its local scale becomes
    // 2.
    engine::GameObject* item = engine::Templates::Instantiate(path, gift->transform()->parent());
    if (!item) return nullptr;
    engine::Transform* t = item->transform();
    t->SetLocalScale(glm::vec3(1));
    t->SetParent(gift->transform(), true);
    t->SetLocalPosition(glm::vec3(0));
    StickToSurface(t, gift);
    return item;
}

void ItemManager::StickToSurface(engine::Transform* item, engine::GameObject* gift) {
    if (!item || !gift) return;
    engine::Collider* collider = GiftCollider(gift, item);
    if (!collider) return;
    item->SetParent(gift->transform(), true);
    const engine::Bounds bounds = collider->bounds();
    const glm::vec3 centre = bounds.center;
    // The full diagonal plus one puts the start outside the bounds, and twice that distance
    // reaches through to the far side. For bounds of 2 by 2 by 1 the diagonal is 3, r is 4 and the
    // reach 8.
    const float r = glm::length(bounds.size()) + 1.0f;
    for (int attempt = 0; attempt < kSurfaceTries; ++attempt) {
        glm::vec3 direction = OnUnitSphere();
        if (glm::length(direction) < 0.00001f) direction = glm::vec3(0);
        const glm::vec3 start = centre + r * direction;
        const engine::Ray ray{start, centre - start};
        const float reach = 2.0f * glm::length(start - centre);
        if (glm::length(ray.direction) < 0.00001f) continue;
        if (std::optional<engine::RaycastHit> hit = collider->Raycast(ray, reach)) {
            item->SetPosition(hit->point);
            // Turns the item's up axis onto the surface normal, so a model built upward from its
            // origin stands on the gift.
            item->SetRotation(glm::quat(glm::vec3(0, 1, 0), glm::normalize(hit->normal)));
            return;
        }
    }
}

// ---- effects and the chain queue -------------------------------------------------------------------------

void ItemManager::StartBombEffect(engine::GameObject* bomb, bool chain) {
    if (!InPlay(bomb)) return;
    // The targets are fixed before the routine starts, the bomb itself left out. Another effect
    // may have picked some of them too, so a handle can be dead or taken by the time it is used.
    Batch picked = GetObjectsFromBox(BombModel::destroyNum, bomb->transform()->parent(), bomb);
    const ElementChainType kind =
        chain ? ElementChainType::IsElementNotInClick : ElementChainType::IsElementInClick;
    engine::Task<void> routine =
        BombView::PlayBombEffect(this, kind, bomb, bomb->transform()->position(), ItemType::Bomb,
                                 std::move(picked), chain ? 0.0f : kTapMoveDuration);
    routine.BindTo(this).Forget();
}

void ItemManager::StartCandyEffect(engine::GameObject* candy, bool chain) {
    if (!InPlay(candy)) return;
    Batch picked = GetObjectsFromBox(CandyModel::destroyNum, candy->transform()->parent(), candy);
    const ElementChainType kind =
        chain ? ElementChainType::IsElementNotInClick : ElementChainType::IsElementInClick;
    engine::Task<void> routine =
        CandyView::PlayCandyEffect(this, kind, candy, candy->transform()->position(), ItemType::Candy,
                                   std::move(picked), chain ? 0.0f : kTapMoveDuration);
    routine.BindTo(this).Forget();
}

void ItemManager::AddItemBatchToQueue(Batch batch) {
    pendingItemBatches.push_back(std::move(batch));
    // A running routine picks the new batch up itself; starting a second would break the spacing
    // between batches.
    if (isProcessingChain) return;
    isProcessingChain = true;
    ProcessItemChainQueue().BindTo(this).Forget();
}

engine::Task<void> ItemManager::ProcessItemChainQueue() {
    // The flag falls with the routine however it ends, this manager's end included.
    struct Processing {
        ~Processing() { isProcessingChain = false; }
    } processing;
    const engine::CancellationToken token = engine::GetCancellationTokenOnDestroy(this);
    for (;;) {
        while (!pendingItemBatches.empty() && pendingItemBatches.front().empty())
            pendingItemBatches.pop_front();
        if (pendingItemBatches.empty()) co_return;
        // Moved out and popped before any effect starts, so the walk below does not depend on the
        // queue, which may grow meanwhile.
        Batch batch = std::move(pendingItemBatches.front());
        pendingItemBatches.pop_front();
        for (const engine::Ref<engine::GameObject>& ref : batch) {
            engine::GameObject* object = ref.get();
            if (!InPlay(object)) continue;
            switch (ItemKindOf(object)) {
                case ItemType::Candy:
                    StartCandyEffect(object, true);
                    break;
                case ItemType::Bomb:
                    StartBombEffect(object, true);
                    break;
                default:
                    break;
            }
        }
        // The pause follows the last batch too, so the flag stays up and a batch queued 0.5 s
        // after it is set off at 0.75 s, not at once.
        auto wait = engine::Delay(kChainBatchInterval, engine::Clock::Game, token);
        co_await wait;
    }
}

}  // namespace game
