#include "game/Roles/CharacterIllustrationsView.h"

#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/UnlockDetail.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Roles/RarityGroupView.h"
#include "game/Roles/RoleAddressableManager.h"
#include "game/UI/Scroll/GridHeightAuto.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/log/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

void CharacterIllustrationsView::CancelRefresh() {
    if (_refreshCts) _refreshCts->Cancel();
    _refreshCts.reset();
}

void CharacterIllustrationsView::SetRoleId(const std::string& roleId) {
    CancelRefresh();
    _roleId = roleId;
    ++_refreshVersion;
    _data.clear();
    RoleAddressableManager* catalogue = RoleAddressableManager::Instance();
    std::shared_ptr<RoleSO> record = catalogue ? catalogue->FindSO(roleId) : nullptr;
    if (!record) {
        ClearIllustrationGroups();
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    ClearIllustrationGroups();
    for (size_t i = 0; i < record->CharacterIllustrations.size(); ++i) {
        // The entry shares the record's lifetime, like the catalogue's own lookups.
        std::shared_ptr<CharacterIllustrationItem> entry(record, &record->CharacterIllustrations[i]);
        UserCharacterIllustrationModel* owned =
            ImagePackGameController::GetUserCharacterIllustration(roleId, entry->RoleIllustrationId);
        UserRoleOrThemeGameModel* role = ImagePackGameController::GetUserRoleOrTheme(roleId);
        std::shared_ptr<UnlockDetail> unlock = GameCommonController::GetUnlockDetail(entry->UnlockId);
        auto item = std::make_shared<CharacterIllustrationItemData>();
        item->RoleId = roleId;
        item->index = static_cast<int>(i);
        item->illustrationData = entry;
        item->IsOwned = owned != nullptr;
        item->IsSelected = role && role->CharacterIllustrationId == entry->RoleIllustrationId;
        if (!item->IsSelected && !owned && unlock) {
            item->IsOwned = unlock->IsUnlock;
            bool anySelected = false;
            for (const auto& added : _data) anySelected = anySelected || added->IsSelected;
            // A role that never chose marks its first entry of this kind, unlocked or not.
            if (!anySelected) item->IsSelected = role && role->CharacterIllustrationId.empty();
        }
        _data.push_back(item);
    }
    _refreshCts = std::make_shared<engine::CancellationTokenSource>();
    RefreshIllustrationGroups(_data, _refreshVersion, _refreshCts->Token()).BindTo(this).Forget();
}

bool CharacterIllustrationsView::IsCurrentRefresh(int refreshVersion,
                                                  const engine::CancellationToken& token) const {
    return !IsDestroyed() && isActiveAndEnabled() && refreshVersion == _refreshVersion &&
           !token.IsCancellationRequested();
}

engine::Task<void> CharacterIllustrationsView::RefreshIllustrationGroups(Items snapshot, int version,
                                                                         engine::CancellationToken token) {
    engine::ScrollRect* scroll = scrollRect.get();
    if (!scroll || !scroll->content()) {
        engine::Debug::LogError("[CharacterIllustrationsView] the scroll view or its content is missing",
                                this);
        co_return;
    }
    if (!illustrationViewTemplate.get()) {
        engine::Debug::LogError("[CharacterIllustrationsView] the entry template is missing", this);
        co_return;
    }
    engine::RectTransform* content = scroll->content();
    std::vector<engine::Task<void>> fills;
    for (int i = 0; i < content->childCount(); ++i) {
        engine::Transform* child = content->GetChild(i);
        auto* group = child->gameObject()->GetComponent<RarityGroupView>();
        if (!group || !group->content.get()) {
            engine::Debug::LogWarning("CharacterIllustrationsView contains an invalid rarity group.",
                                      child->gameObject());
            continue;
        }
        fills.push_back(SetIllustrationGroupData(group->rarity, group->content, snapshot, version, token));
    }
    try {
        auto all = engine::WhenAll(std::move(fills));
        co_await all;
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    if (!IsCurrentRefresh(version, token)) co_return;
    engine::Canvas::ForceUpdateCanvases();
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
}

engine::Task<void> CharacterIllustrationsView::SetIllustrationGroupData(
    Rarity rarity, engine::Ref<engine::Transform> groupRef, Items items, int version,
    engine::CancellationToken token) {
    engine::Ref<CharacterIllustrationsView> self(this);
    engine::Transform* group = groupRef.get();
    if (!group || !IsCurrentRefresh(version, token)) co_return;
    for (int i = group->childCount() - 1; i >= 0; --i)
        engine::Object::Destroy(group->GetChild(i)->gameObject());
    Items picked;
    for (const auto& item : items)
        if (item->illustrationData && item->illustrationData->RoleIllustrationRarity == rarity)
            picked.push_back(item);
    engine::Transform* parent = group->parent();
    if (picked.empty()) {
        if (parent) parent->gameObject()->SetActive(false);
        group->gameObject()->SetActive(false);
        co_return;
    }
    if (parent) parent->gameObject()->SetActive(true);
    group->gameObject()->SetActive(true);
    for (const auto& item : picked) {
        if (token.IsCancellationRequested()) throw engine::OperationCanceledException();
        CharacterIllustrationsView* view = self.get();
        engine::Transform* target = groupRef.get();
        if (!view || !target || !view->illustrationViewTemplate.get()) co_return;
        engine::GameObject* entry = engine::Instantiate(view->illustrationViewTemplate.get(), target);
        entry->SetName("IPGHV_" + item->illustrationData->RoleIllustrationId);
        entry->SetActive(true);
        if (auto* cell = entry->GetComponent<CharacterIllustrationView>())
            cell->SetData(item);
        else
            engine::Debug::LogWarning(
                "[CharacterIllustrationsView] the entry has no CharacterIllustrationView", entry);
        auto frame = engine::NextFrame(token);
        co_await frame;
    }
    group = groupRef.get();
    if (!group) co_return;
    auto* rect = dynamic_cast<engine::RectTransform*>(group);
    auto* parentRect = dynamic_cast<engine::RectTransform*>(group->parent());
    if (rect && parentRect) {
        if (auto* grid = group->gameObject()->GetComponent<GridHeightAuto>()) grid->RefreshHeight(false);
        parentRect->SetSizeDelta({parentRect->sizeDelta().x, rect->sizeDelta().y + 100});
    }
    auto frame = engine::NextFrame(token);
    co_await frame;
}

void CharacterIllustrationsView::ClearIllustrationGroups() {
    engine::ScrollRect* scroll = scrollRect.get();
    if (!scroll || !scroll->content()) return;
    engine::RectTransform* content = scroll->content();
    for (int i = 0; i < content->childCount(); ++i) {
        engine::Transform* child = content->GetChild(i);
        auto* group = child->gameObject()->GetComponent<RarityGroupView>();
        if (!group || !group->content.get()) continue;
        engine::Transform* groupContent = group->content.get();
        for (int j = groupContent->childCount() - 1; j >= 0; --j)
            engine::Object::Destroy(groupContent->GetChild(j)->gameObject());
        child->gameObject()->SetActive(false);
    }
}

void CharacterIllustrationsView::OnDisable() {
    CancelRefresh();
    ++_refreshVersion;
    ClearIllustrationGroups();
}

void CharacterIllustrationsView::OnDestroy() {
    CancelRefresh();
}

}  // namespace game
