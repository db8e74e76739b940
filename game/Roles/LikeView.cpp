/*
 * Keeps one count in memory and writes each change of it to the text, while the store is written
 * only on a tap or a clear. One of the two Info setters binds the view to a picture and reads its
 * stored count; the LikeType given there later decides which store call Save makes. The binding
 * has to come before the first tap, because Save uses whatever ids the fields hold at that moment.
 * SetLikeCount changes what is held and shown, but the store learns of it only at the next tap.
 */
#include "game/Roles/LikeView.h"

#include "game/Audio/Audio.h"
#include "game/Economy/ShowRewardsView.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Locale/LocaleManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <limits>

namespace game {

std::string LikeView::FormatCount(std::int64_t count) {
    return ShowRewardsView::FormatN0(count, LocaleManager::CurrentLocale());
}

void LikeView::Awake() {
    // A count bound before Awake runs is overwritten with 0 here, so the binding has to follow it.
    _likeCount = 0;
    RefreshCountText();
    if (engine::Button* button = btnLike.get()) {
        // Removing before adding keeps a single registration if the handler is already there; with
        // two, one tap would count twice.
        button->onClick().RemoveListener(engine::Bind<&LikeView::OnClickLikeBtn>(this));
        button->onClick().AddListener(engine::Bind<&LikeView::OnClickLikeBtn>(this));
    }
}

void LikeView::OnDestroy() {
    if (engine::Button* button = btnLike.get()) {
        button->onClick().RemoveListener(engine::Bind<&LikeView::OnClickLikeBtn>(this));
        // The press animation is registered under the button's transform and the floating texts
        // under this view, so each target needs its own Kill.
        engine::Tweens::Kill(button->transform());
    }
    engine::Tweens::Kill(this);
}

// Leaves SubLevel and CharIndex as they were. Save picks its key by likeType alone, so the type
// passed here has to be the one that is stored by Id.
void LikeView::SetRoleIllustrationLikeCountInfo(const std::string& roleId, const std::string& id,
                                                game::LikeType likeType) {
    RoleId = roleId;
    Id = id;
    LikeType = likeType;
    _likeCount = ImagePackGameController::GetUserCharacterIllustrationLikeCount(roleId, id);
    RefreshCountText();
}

void LikeView::SetRoleLevelCharLikeCountInfo(const std::string& roleId, int subLevel, int charIndex,
                                             game::LikeType likeType) {
    RoleId = roleId;
    SubLevel = subLevel;
    CharIndex = charIndex;
    LikeType = likeType;
    _likeCount =
        ImagePackGameController::GetUserCharacterLevelCharIllustrationLikeCount(roleId, subLevel, charIndex);
    RefreshCountText();
}

void LikeView::OnClickLikeBtn() {
    ++_likeCount;
    RefreshCountText();
    // Only illustrations get the press animation; the floating text, the sound and the save happen
    // for both types.
    if (LikeType == game::LikeType::Illustration) PlayButtonAnim();
    SpawnPopText();
    if (Audio* audio = Audio::Instance()) audio->Play(audio->normalClickAudio, -1.0f, 1.0f, -1.0f);
    Save();
}

// Only the stored value is limited, not _likeCount: at 3,000,000,000 the text shows the full
// number while 2,147,483,647 is stored, and a negative count from SetLikeCount is stored as 0.
void LikeView::Save() {
    // The store keeps 32 bits: a count beyond them is kept at the largest value rather than wrapping.
    const int count =
        static_cast<int>(std::clamp<std::int64_t>(_likeCount, 0, std::numeric_limits<std::int32_t>::max()));
    if (LikeType == game::LikeType::LevelChar)
        ImagePackGameController::UpdateUserImagePackGameCharacterIllustrationLikeCount(RoleId, SubLevel,
                                                                                       CharIndex, count);
    else
        ImagePackGameController::UpdateCharacterIllustrationLikeCount(RoleId, Id, count);
}

void LikeView::SetLikeCount(std::int64_t count) {
    _likeCount = count;
    RefreshCountText();
}

void LikeView::ClearLike() {
    _likeCount = 0;
    RefreshCountText();
    Save();
}

void LikeView::RefreshCountText() {
    if (engine::Text* text = txtLikeCount.get()) text->SetText(FormatCount(_likeCount));
}

void LikeView::PlayButtonAnim() {
    engine::Button* button = btnLike.get();
    if (!button) return;
    engine::Transform* t = button->transform();
    // A quick second tap can land while the button is still shrunk. Ending the old animation and
    // resetting the scale makes every press start from full size.
    engine::Tweens::Kill(t);
    t->SetLocalScale(glm::vec3(1));
    // With the default values the button goes from 1 to 0.85 in 0.12 s and back in another 0.12 s.
    engine::Tweens::Sequence()
        .SetTarget(t)
        .Append(engine::DOScale(t, clickScale, btnAnimDuration).SetEase(engine::Ease::OutQuad))
        .Append(engine::DOScale(t, 1.0f, btnAnimDuration).SetEase(engine::Ease::OutQuad));
}

void LikeView::SpawnPopText() {
    engine::Text* prototype = popTextTemplate.get();
    engine::Transform* root = popTextRoot.get();
    if (!prototype || !root) return;
    engine::GameObject* made = engine::Instantiate(prototype->gameObject(), root);
    made->SetActive(true);
    auto* text = made->GetComponent<engine::Text>();
    auto* rect = made->GetComponent<engine::RectTransform>();
    if (!text || !rect) return;
    text->SetText("+1");
    rect->SetAnchoredPosition({0, 0});
    engine::Ref<engine::GameObject> ref(made);
    // Targets the view, so OnDestroy ends it. Join runs the fade alongside the move: by default
    // the text rises 80 units and fades out in the same 0.8 s. The callback holds a Ref, since the
    // object may already be gone when the animation completes.
    engine::Tweens::Sequence()
        .SetTarget(this)
        .Append(engine::DOAnchorPos(rect, popOffset, popUpDuration).SetEase(engine::Ease::OutCubic))
        .Join(engine::DOFade(text, 0.0f, popUpDuration).SetEase(engine::Ease::InQuad))
        .OnComplete([ref] {
            if (engine::GameObject* go = ref.get()) engine::Object::Destroy(go);
        });
}

}  // namespace game
