/*
 * Turns a role's illustration records into display items and shows them grouped by rarity.
 * SetRoleId starts a refresh, builds one item per illustration in record order, settling ownership
 * and the selection mark, and only then lets the refresh run. SetGroupData handles a single
 * rarity: it empties the group, picks the matching items and either hides the group or fills it.
 * Disabling the view stops the refresh and empties the groups.
 */
#include "game/Roles/CharacterIllustrationsView.h"

#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/UnlockDetail.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Roles/RarityGroupView.h"
#include "game/Roles/RoleSO.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

CharacterIllustrationsView::CharacterIllustrationsView()
    : ComponentBase("CharacterIllustrationsView", "CharacterIllustrationView") {}

CharacterIllustrationsView::CharacterIllustrationsView(const CharacterIllustrationsView& other) = default;

void CharacterIllustrationsView::SetRoleId(const std::string& roleId) {
    std::shared_ptr<RoleSO> record = BeginRefresh(roleId);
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
        // Null when the player has no record of the role; no entry is then marked as selected.
        UserRoleOrThemeGameModel* role = ImagePackGameController::GetUserRoleOrTheme(roleId);
        std::shared_ptr<UnlockDetail> unlock = GameCommonController::GetUnlockDetail(entry->UnlockId);
        auto item = std::make_shared<CharacterIllustrationItemData>();
        item->RoleId = roleId;
        item->index = static_cast<int>(i);
        item->illustrationData = entry;
        item->IsOwned = owned != nullptr;
        item->IsSelected = role && role->CharacterIllustrationId == entry->RoleIllustrationId;
        // Without a user record the unlock state decides ownership, so an entry whose condition is
        // met counts as owned. Example with no illustration chosen: A has a user record and skips
        // this branch, B has none and takes the mark, and C finds B marked and stays plain.
        if (!item->IsSelected && !owned && unlock) {
            item->IsOwned = unlock->IsUnlock;
            bool anySelected = false;
            for (const auto& added : _data) anySelected = anySelected || added->IsSelected;
            // A role that never chose marks its first entry of this kind, unlocked or not.
            if (!anySelected) item->IsSelected = role && role->CharacterIllustrationId.empty();
        }
        _data.push_back(item);
    }
    StartRefresh();
}

engine::Task<void> CharacterIllustrationsView::SetGroupData(Rarity rarity,
                                                            engine::Ref<engine::Transform> groupRef,
                                                            Items items, int version,
                                                            engine::CancellationToken token) {
    engine::Transform* group = groupRef.get();
    // Checked before the children are destroyed, so that a superseded refresh cannot wipe entries
    // a newer one has added.
    if (!group || !IsCurrentRefresh(version, token)) co_return;
    // Counting down keeps the remaining indices valid even if a destroyed child leaves the list at
    // once.
    for (int i = group->childCount() - 1; i >= 0; --i)
        engine::Object::Destroy(group->GetChild(i)->gameObject());
    Items picked;
    for (const auto& item : items)
        if (item->illustrationData && item->illustrationData->RoleIllustrationRarity == rarity)
            picked.push_back(item);
    // The parent is switched together with the group, so a rarity without illustrations leaves no
    // empty section behind.
    engine::Transform* parent = group->parent();
    if (picked.empty()) {
        if (parent) parent->gameObject()->SetActive(false);
        group->gameObject()->SetActive(false);
        co_return;
    }
    if (parent) parent->gameObject()->SetActive(true);
    group->gameObject()->SetActive(true);
    auto fill = FillGroup(groupRef, std::move(picked), token);
    co_await fill;
}

void CharacterIllustrationsView::ClearIllustrationGroups() {
    engine::ScrollRect* scroll = scrollRect.get();
    if (!scroll || !scroll->content()) return;
    engine::RectTransform* content = scroll->content();
    for (int i = 0; i < content->childCount(); ++i) {
        engine::Transform* child = content->GetChild(i);
        auto* group = child->gameObject()->GetComponent<RarityGroupView>();
        // Children without a rarity group or without content are left as they are, still active.
        if (!group || !group->content.get()) continue;
        engine::Transform* groupContent = group->content.get();
        for (int j = groupContent->childCount() - 1; j >= 0; --j)
            engine::Object::Destroy(groupContent->GetChild(j)->gameObject());
        child->gameObject()->SetActive(false);
    }
}

void CharacterIllustrationsView::OnDisable() {
    // Stopped first, otherwise a running refresh could add entries to groups that were just
    // emptied.
    StopRefresh();
    ClearIllustrationGroups();
}

}  // namespace game
