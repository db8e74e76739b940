/*
 * Fills and reveals in two separate passes over the container's children, which are kept and
 * reused between lists. InitElementsView grows the container to the list's size, gives child i
 * record i, prepares its show animation and waits for the fills. ShowElementViews then starts the
 * prepared animations on the children left active, so it belongs after a fill.
 */
#include "game/Gifts/ElementsUnitView.h"

#include "game/Gifts/ElementView3.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

// The container only grows here: with 5 children and 8 required, 3 are added. A smaller count
// changes nothing and leaves the surplus for InitElementsView to switch off.
void ElementsUnitView::EnsureElementViewCapacity(int requiredCount) {
    engine::Transform* container = elementViewContainer.get();
    engine::GameObject* prefab = elementViewPrefab.get();
    if (!container || !prefab) return;
    while (container->childCount() < requiredCount) engine::Instantiate(prefab, container);
}

engine::Task<void> ElementsUnitView::InitElementsView(std::vector<std::optional<ElementModelInPanel>> list,
                                                      engine::CancellationToken token) {
    EnsureElementViewCapacity(static_cast<int>(list.size()));
    engine::Transform* container = elementViewContainer.get();
    if (!container) co_return;
    std::vector<engine::Task<void>> fills;
    // Walks the children, not the records, so cards beyond the list are hidden: 3 records over 5
    // children switch off indexes 3 and 4. An empty record inside the list is hidden too, but also
    // logged.
    for (int i = 0; i < container->childCount(); ++i) {
        engine::GameObject* child = container->GetChild(i)->gameObject();
        const bool inList = i < static_cast<int>(list.size());
        const bool valid = inList && list[static_cast<size_t>(i)].has_value();
        child->SetActive(valid);
        if (!valid) {
            if (inList) engine::Debug::LogError(fmt::format("元素数据未找到，索引: {0}", i));
            continue;
        }
        auto* card = child->GetComponent<ElementView3>();
        if (!card) {
            engine::Debug::LogError(fmt::format("礼物 Cell 缺少 {0}，索引: {1}", "ElementView3", i));
            child->SetActive(false);
            continue;
        }
        card->SetupShowAnim();
        fills.push_back(card->SetElementData(list[static_cast<size_t>(i)], true, std::nullopt));
    }
    auto all = engine::WhenAll(std::move(fills));
    // The caller's token abandons the wait; the cards finish their own fills.
    auto done = engine::WaitUntil([&all] { return all.IsCompleted(); }, token);
    co_await done;
}

engine::Task<void> ElementsUnitView::ShowElementViews(engine::CancellationToken token) {
    engine::Transform* container = elementViewContainer.get();
    if (!container) co_return;
    // Held through a Ref and tested before each step, because the container can be destroyed while
    // the loop waits for a frame.
    engine::Ref<engine::Transform> containerRef = container;
    for (int i = 0; containerRef.get() && i < containerRef->childCount(); ++i) {
        engine::GameObject* child = containerRef->GetChild(i)->gameObject();
        if (!child->activeSelf()) continue;
        token.ThrowIfCancellationRequested();
        auto* card = child->GetComponent<ElementView3>();
        if (!card) continue;
        auto show = card->PlayShowAnim();
        show.Forget();
        // Owned cards appear one frame apart; a locked card appears with the one after it.
        if (card->IsUnlock()) {
            auto frame = engine::NextFrame(token);
            co_await frame;
        }
    }
}

}  // namespace game
