/*
 * Waits out the countdown, then picks gifts, awaits the effect for the item's kind and has the box
 * emptied. The task and its waits are bound to this component, so they end with it. The running
 * flag spans the whole routine, effect included, and start requests are ignored meanwhile.
 */
#include "game/Level/Items/ItemBoxCountDown.h"

#include "game/Level/Gifts/ItemController.h"
#include "game/Level/Items/BombView.h"
#include "game/Level/Items/CandyView.h"
#include "game/Level/Items/ItemBoxManager.h"
#include "game/Level/Items/ItemData.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void ItemBoxCountDown::StartCountDown(engine::GameObject* item, ElementChainType chainKind) {
    if (isrun) return;
    CountDown(item, chainKind).BindTo(this).Forget();
}

engine::Task<void> ItemBoxCountDown::CountDown(engine::Ref<engine::GameObject> item,
                                               ElementChainType chainKind) {
    isrun = true;
    // Lowers the flag however the coroutine ends, so a cancelled wait can't block later
    // countdowns.
    struct Running {
        ItemBoxCountDown* self;
        ~Running() { self->isrun = false; }
    } running{this};
    const engine::CancellationToken token = engine::GetCancellationTokenOnDestroy(this);
    auto wait = engine::Delay(kCountDownSeconds, engine::Clock::Game, token);
    co_await wait;

    engine::GameObject* go = item.get();
    const ItemData* data = go ? go->GetComponent<ItemData>() : nullptr;
    // An item that vanished or carries no ItemData has no effect, but the box is still emptied
    // below.
    if (data) {
        const ItemType kind = data->itemType;
        engine::GameObject* gifts = engine::GameObject::Find("upItems");
        engine::Transform* root = gifts ? gifts->transform() : nullptr;
        // Picked after the wait, so the choice reflects the gifts present when the countdown ends.
        ItemManager::Batch picked =
            ItemController::GetObjects(kind, ItemController::GetDestroyNum(kind), root);
        // Without "upItems" the end is the item's own position, so a flight goes nowhere.
        const glm::vec3 end = root ? root->position() : go->transform()->position();
        engine::Task<void> effect = kind == ItemType::Candy
                                        ? CandyView::PlayCandyEffect(this, chainKind, item, end, kind,
                                                                     std::move(picked), kMoveDuration)
                                        : BombView::PlayBombEffect(this, chainKind, item, end, kind,
                                                                   std::move(picked), kMoveDuration);
        effect.BindTo(this);
        co_await effect;
    }
    // Comes after the awaited effect, since emptying the box destroys its children, which would
    // cut short an item still in use.
    if (ItemBoxManager* box = ItemBoxManager::Existing()) box->ClearItemBox(item.get(), chainKind);
}

}  // namespace game
