// The special items' engine: attaching an item model to a gift, picking the gifts an effect removes,
// starting a bomb's explosion or a candy's lasers, taking gifts out of the box (each counted once as an
// elimination in the classic mode) and the chain queue that sets off, batch by batch, the items of one
// kind that an effect hit. Its routines run on it and hold only weak handles of the gifts. Nothing in
// a level starts any of it yet.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"
#include "game/Level/Director/ItemType.h"

#include "engine/async/Task.h"
#include "engine/object/Ref.h"

#include <glm/glm.hpp>

#include <deque>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ItemManager : public MonoSingleton<ItemManager>, public IDontDestroyOnLoad {
  public:
    using Batch = std::vector<engine::Ref<engine::GameObject>>;
    static constexpr float kChainBatchInterval = 0.75f;
    static constexpr float kTapMoveDuration = 2.0f;
    static constexpr int kSurfaceTries = 10;

    // Chain batches waiting for their turn; weak handles, so nothing of an unloaded scene stays alive.
    static inline std::deque<Batch> pendingItemBatches;
    static inline bool isProcessingChain = false;

    // The creation and merge hooks: no gift gets an item yet.
    static void CreateElementWithItem(engine::GameObject* gift) { (void)gift; }
    static void CombineElementWithItem(engine::GameObject* a, engine::GameObject* b, engine::GameObject* c) {
        (void)a, (void)b, (void)c;
    }

    // Up to `count` distinct gifts lying in `parent`, chosen at random (engine::Random): shown ones
    // only, never `exclude` (the item's own gift) and none already taken out by an effect.
    static Batch GetObjectsFromBox(int count, engine::Transform* parent,
                                   const engine::GameObject* exclude = nullptr);
    // Sets off the items the gifts carry (as a tap) and takes the plain ones out of the box.
    void DestroyObjects(const Batch& list);

    // Builds the kind's item model and sticks it on the gift's surface; answers it (null without a
    // model for the kind).
    engine::GameObject* AddItemModelToElement(engine::GameObject* gift, ItemType kind);
    // Places the item on the surface of the gift's collider along one of ten random rays; the gift's
    // local origin when none hits; left where it is when the gift has no collider.
    static void StickToSurface(engine::Transform* item, engine::GameObject* gift);

    void StartBombEffect(engine::GameObject* bomb, bool chain);
    void StartCandyEffect(engine::GameObject* candy, bool chain);
    void AddItemBatchToQueue(Batch batch);

    // ---- what every effect shares ----
    // A gift carries an item when its ElementPrefab says so.
    [[nodiscard]] static bool CarriesItem(const engine::GameObject* object);
    // The kind of the ItemData on the object or below it; None without one.
    [[nodiscard]] static ItemType ItemKindOf(const engine::GameObject* object);
    // The scale an effect treats as the object's own size ("one"): a gift keeps the size the box gave
    // it, anything else is at one.
    [[nodiscard]] static glm::vec3 UnitScale(const engine::GameObject* object);
    // Still there for an effect: alive and not yet taken out by one.
    [[nodiscard]] static bool InPlay(const engine::GameObject* object);
    // Takes the object out of the box: a gift counts once as an elimination of one (classic mode: its
    // score cue at the gift, UnlimitedEliminate, its kind's Count lowered) and is destroyed. False when
    // it was gone or taken already.
    static bool TakeOutOfBox(engine::GameObject* object);
    // Forgets the queue and the taken gifts (a test's fresh start).
    static void ResetForTests();

  private:
    engine::Task<void> ProcessItemChainQueue();
};

}  // namespace game
