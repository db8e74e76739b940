#include "game/Roles/RoleRewardView.h"

#include "game/Gifts/GameCommonController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/RolePictures.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void RoleRewardView::Awake() {
    if (auto* p = leftPanel.get()) leftHome_ = p->anchoredPosition();
    if (auto* p = rightPanel.get()) rightHome_ = p->anchoredPosition();
    if (auto* p = namePlate.get()) plateHome_ = p->anchoredPosition();
}

void RoleRewardView::OnDisable() {
    ++version_;
    slide_.Kill();
}

void RoleRewardView::Bind(const std::string& roleId, const std::string& pictureKey, const std::string& slot) {
    const int version = ++version_;
    roleId_ = roleId;
    const RoleOrThemeModel* role = ImagePackGameController::GetRoleOrTheme(roleId);
    if (auto* text = nameText.get()) {
        std::string name = role && role->NameLangKey ? LocaleManager::Text(*role->NameLangKey) : roleId;
        text->SetText(name);
    }
    engine::Ref<RoleRewardView> self(this);
    auto wanted = [self, version] {
        RoleRewardView* view = self.get();
        return view && view->isActiveAndEnabled() && view->version_ == version;
    };
    LoadRolePicture(this, slot, pictureKey, portraitImage, wanted, "RoleRewardView").Forget();
}

void RoleRewardView::SetId(const std::string& roleId) {
    illustrationId_.clear();
    const RoleOrThemeModel* role = ImagePackGameController::GetRoleOrTheme(roleId);
    Bind(roleId, role ? role->Cover.value_or("") : std::string(), "RoleRewardView.Cover");
    if (auto* lock = lockObj.get()) lock->SetActive(false);
}

void RoleRewardView::SetIllustration(const std::string& roleId,
                                     const CharacterIllustrationItem& illustration) {
    illustrationId_ = illustration.RoleIllustrationId;
    Bind(roleId, illustration.RoleIllustration, "RoleRewardView.Illustration");
    std::shared_ptr<UnlockDetail> unlock = GameCommonController::GetUnlockDetail(illustration.UnlockId);
    const bool locked = unlock && !unlock->IsUnlock;
    if (auto* lock = lockObj.get()) lock->SetActive(locked);
    if (auto* text = unlockText.get()) text->SetText(locked && unlock->UnlockDesc ? *unlock->UnlockDesc : "");
}

void RoleRewardView::LeftRightState(bool isShow) {
    slide_.Kill();
    engine::RectTransform* left = leftPanel.get();
    engine::RectTransform* right = rightPanel.get();
    engine::RectTransform* plate = namePlate.get();
    engine::RectTransform* picture = portrait.get();
    if (!isShow) {
        if (left) left->SetAnchoredPosition(leftHome_ - glm::vec2(kOffScreen, 0));
        if (right) right->SetAnchoredPosition(rightHome_ + glm::vec2(kOffScreen, 0));
        if (plate) plate->SetAnchoredPosition(plateHome_ - glm::vec2(0, kOffScreen));
        if (picture) picture->SetLocalScale(glm::vec3(0.8f));
        return;
    }
    auto sequence = engine::Tweens::Sequence();
    sequence.SetTarget(this);
    constexpr float kDelay = 0.1f;
    if (left)
        sequence.Insert(kDelay, engine::DOAnchorPos(left, leftHome_, 0.35f).SetEase(engine::Ease::OutCubic));
    if (right)
        sequence.Insert(kDelay,
                        engine::DOAnchorPos(right, rightHome_, 0.35f).SetEase(engine::Ease::OutCubic));
    if (plate)
        sequence.Insert(kDelay, engine::DOAnchorPos(plate, plateHome_, 0.35f).SetEase(engine::Ease::OutBack));
    if (picture)
        sequence.Insert(kDelay, engine::DOScale(picture, 1.0f, 0.35f).SetEase(engine::Ease::OutBack));
    slide_ = sequence;
}

}  // namespace game
