/*
 * Builds the rows of gift cards, one row per role, spread over frames. Enabling the page starts a
 * build that clears the old rows, waits a frame, then makes a row per role and hands the role to
 * that row's own view. The build version is the state shared between builds: the newest build owns
 * the page, and an older one stops at its next check.
 */
#include "game/Gifts/RoleElementView.h"

#include "game/Gifts/ElementController.h"
#include "game/Gifts/ElementView3.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Roles/RoleView.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

namespace {
// Walks from the last child to the first, so the indexes still to visit stay right even if a child
// leaves the parent during the loop.
void DestroyChildren(engine::Transform* parent) {
    if (!parent) return;
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = parent->GetChild(i)->gameObject();
        // Hidden at once; the objects go at the end of the frame.
        child->SetActive(false);
        engine::GameObject::Destroy(child);
    }
}
}  // namespace

// Old cards go before the role is checked, so a null role leaves an empty row. The role's card is
// filled before the gift checks, so a role without a gift list still shows its card.
engine::Task<void> RoleElementView::InitElementsView(const RoleOrThemeModel* role) {
    engine::Transform* container = roleElementViewContainer.get();
    DestroyChildren(container);
    if (!role) co_return;
    if (RoleView* card = roleView.get()) card->SetData(role, "", false, false);
    engine::GameObject* prefab = elementViewPrefab.get();
    if (!container || !prefab || !role->CardGroupId) co_return;
    for (int id : *role->CardGroupId) {
        engine::GameObject* cardObject = engine::Instantiate(prefab, container);
        cardObject->SetActive(true);
        std::optional<ElementModelInPanel> record = ElementController::GetElementDetail(id, false);
        if (!record) {
            engine::Debug::LogError(fmt::format("元素数据未找到，ID: {0}", id));
            // One unknown gift id does not stop the ones after it.
            continue;
        }
        if (auto* card = cardObject->GetComponent<ElementView3>())
            card->SetElementData(std::move(record), true, std::nullopt).Forget();
    }
}

void RoleElementsView::OnEnable() {
    _build = InitElementsView();
}

engine::Task<void> RoleElementsView::InitElementsView() {
    // Each wait may outlive the page, so the reference is tested after it. If build 1 is waiting
    // when the page is enabled again, the version becomes 2 and build 1 ends on waking, since 2 is
    // not 1.
    engine::Ref<RoleElementsView> self = this;
    // A newer build (the page enabled again within its frames) ends the older one, so no role shows twice.
    const int version = ++_buildVersion;
    DestroyChildren(roleElementViewContainer.get());
    auto frame = engine::NextFrame();
    co_await frame;
    for (const RoleOrThemeModel* role : ImagePackGameController::GetAllRoleOrTheme(PkgType::Role)) {
        // The reference is tested first, because reading the version needs a living page.
        if (!self.get() || _buildVersion != version) co_return;
        // Skipped roles cost no frames, as the wait comes after a row is made.
        if (!role || role->UnlockId == 100000 || role->UnlockId == 100001) continue;
        engine::Transform* content = roleElementViewContainer.get();
        engine::GameObject* prefab = roleElementViewPrefab.get();
        if (!content || !prefab) co_return;
        engine::GameObject* row = engine::Instantiate(prefab, content);
        row->SetActive(true);
        if (auto* view = row->GetComponent<RoleElementView>()) view->InitElementsView(role).Forget();
        for (int i = 0; i < kFramesBetweenRows; ++i) {
            auto wait = engine::NextFrame();
            co_await wait;
        }
    }
}

}  // namespace game
