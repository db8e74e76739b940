/*
 * Each binding or re-enabling starts a fresh picture request, and a newer request cancels the
 * older one. SetData stores the data and id, StartTachieUpdate creates the cancellation source,
 * UpdateTachieAfterBindingsSettle waits and checks that the request is still current, and
 * UpdateTachie loads a sprite or a video. Since the cell can be rebound, disabled or destroyed
 * during a wait, the coroutines look it up again through a Ref. Separately, Update reports the
 * picture's sideways offset through EventManager, and OnDisable returns both the offset and the
 * asset.
 */
#include "game/ImagePacks/RoleOrThemeShowBigImageView.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/Core/AddressableAssetHelper.h"
#include "game/Core/EventManager.h"
#include "game/Gifts/GameCommonController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/RoleOrThemeShowView.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/LikeView.h"
#include "game/Roles/RoleAddressableManager.h"

#include "engine/async/Async.h"
#include "engine/content/AssetReference.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

// Returns an empty string when the data, its model or the id is missing, so callers can use a
// non-empty result as proof that _data is set.
std::string RoleOrThemeShowBigImageView::DataRoleId() const {
    return _data && _data->RoleOrThemeModel ? _data->RoleOrThemeModel->Id.value_or("") : std::string();
}

std::string RoleOrThemeShowBigImageView::LogHead() const {
    return "[RoleOrThemeShowBigImageView][" + gameObject()->name() + "] UpdateTachie for roleOrThemeId: ";
}

void RoleOrThemeShowBigImageView::ShowLoading(bool shown) {
    if (engine::GameObject* mark = loadingObj.get()) mark->SetActive(shown);
}

// Null data or a missing model only cancels the load and clears the picture; the earlier _data and
// id stay. Otherwise both are replaced together, because later steps compare them to notice a
// rebinding.
engine::Task<void> RoleOrThemeShowBigImageView::SetData(std::shared_ptr<CharacterMainPageItemData> data) {
    if (!data || !data->RoleOrThemeModel) {
        CancelTachieLoad();
        co_return;
    }
    const std::string id = data->RoleOrThemeModel->Id.value_or("");
    engine::Debug::Log(fmt::format("[RoleOrThemeShowBigImageView][{0}][{1}] SetData for roleOrThemeId: {2}",
                                   gameObject()->name(), GetInstanceID(), id));
    _data = data;
    boundRoleOrThemeId = id;
    isUnlock = data->UserRoleOrThemeGameModel.has_value();
    if (RoleOrThemeShowView* profile = roleOrThemeSimpleShowView.get()) {
        profile->gameObject()->SetActive(isUnlock);
        profile->SetData(*data->RoleOrThemeModel);
    }
    if (engine::Text* desc = lockDescText.get(); desc && !isUnlock) {
        std::shared_ptr<UnlockDetail> rule =
            GameCommonController::GetUnlockDetail(data->RoleOrThemeModel->UnlockId);
        // A missing rule writes an empty text, so a recycled cell does not keep the description of
        // the role it showed before.
        desc->SetText(rule && rule->UnlockDesc ? LocaleManager::Text(*rule->UnlockDesc) : std::string());
    }
    StartTachieUpdate(id);
    co_return;
}

// The old request is cancelled and its asset released before the new source is stored, as
// CancelTachieLoad acts on whatever tachieCts holds. An empty id stops after that clean-up.
void RoleOrThemeShowBigImageView::StartTachieUpdate(const std::string& roleOrThemeId) {
    ShowLoading(true);
    CancelTachieLoad();
    if (roleOrThemeId.empty()) return;
    auto source = std::make_shared<engine::CancellationTokenSource>();
    tachieCts = source;
    engine::Task<void> run = UpdateTachieAfterBindingsSettle(roleOrThemeId, source);
    run.BindTo(this);
    run.OnCompleted([run] {
        try {
            // Result rethrows what the task threw. Cancellation is the normal end of a replaced
            // request and is dropped quietly, while other exceptions are logged.
            run.Result();
        } catch (const engine::OperationCanceledException&) {
        } catch (...) {
            engine::Debug::LogException(std::current_exception());
        }
    });
}

// Takes its arguments by value because the coroutine outlives the call, and the id may come from
// boundRoleOrThemeId, which a rebinding overwrites.
engine::Task<void> RoleOrThemeShowBigImageView::UpdateTachieAfterBindingsSettle(
    std::string roleOrThemeId, std::shared_ptr<engine::CancellationTokenSource> requestCts) {
    engine::Ref<RoleOrThemeShowBigImageView> self(this);
    const engine::CancellationToken token = requestCts->Token();
    auto next = engine::NextFrame(token);
    co_await next;
    auto end = engine::EndOfFrame(token);
    co_await end;
    RoleOrThemeShowBigImageView* view = self.get();
    // Comparing the source pointers tells two requests for the same id apart: if A is bound, then
    // B, then A again, the first request has the right id but an old source and stops here.
    if (!view || !view->isActiveAndEnabled() || view->tachieCts != requestCts ||
        token.IsCancellationRequested())
        co_return;
    if (view->boundRoleOrThemeId != roleOrThemeId || view->DataRoleId() != roleOrThemeId) co_return;
    auto update = view->UpdateTachie(roleOrThemeId, token);
    co_await update;
}

engine::Task<void> RoleOrThemeShowBigImageView::UpdateTachie(std::string roleOrThemeId,
                                                             engine::CancellationToken token) {
    engine::Ref<RoleOrThemeShowBigImageView> self(this);
    const std::string head = LogHead() + roleOrThemeId;
    engine::Debug::Log(head);
    // Ownership and the chosen id are copied out below, before the first wait, so one run works
    // with one state even if _data is replaced meanwhile.
    if (!imageFrameTachie.get() || boundRoleOrThemeId != roleOrThemeId || !_data) co_return;
    const bool owned = _data->UserRoleOrThemeGameModel.has_value();
    const std::string chosen =
        owned ? _data->UserRoleOrThemeGameModel->CharacterIllustrationId : std::string();
    RoleAddressableManager* catalogue = RoleAddressableManager::Instance();
    std::shared_ptr<RoleSO> record = catalogue ? catalogue->FindSO(roleOrThemeId) : nullptr;
    if (engine::GameObject* lock = lockObj.get()) lock->SetActive(!owned);
    if (engine::RectTransform* parent = imageFrameTachieParent.get()) parent->gameObject()->SetActive(owned);
    if (!record || record->CharacterIllustrations.empty()) co_return;
    // Hidden until it is known which illustration is shown; the paths that leave early therefore
    // show no counter.
    if (LikeView* like = likeView.get()) like->gameObject()->SetActive(false);
    const CharacterIllustrationItem first = record->CharacterIllustrations.front();
    if (!owned) {
        engine::Debug::Log(head + " locked, default sprite start loading");
        std::shared_ptr<engine::Sprite> sprite;
        if (!first.RoleIllustration.empty()) {
            // The loader receives a pointer to this local, which stays alive in the coroutine's
            // frame until the await has finished.
            const engine::AssetReference reference(first.RoleIllustration);
            auto load =
                AddressableAssetHelper::LoadAssetReferenceSprite(&reference, this, TachieAssetSlot, token);
            sprite = co_await load;
        }
        RoleOrThemeShowBigImageView* view = self.get();
        if (!view) co_return;
        engine::Image* image = view->imageFrameTachieImage.get();
        engine::Image* mask = view->imageFrameTachieMaskImage.get();
        // Checked again after the wait: CancelTachieLoad may have released the slot meanwhile, and
        // a late result must not be put on a cell that was cleared or bound to another role.
        if (sprite && image && mask && !token.IsCancellationRequested() &&
            view->boundRoleOrThemeId == roleOrThemeId) {
            image->SetSprite(sprite);
            mask->SetSprite(sprite);
            // Undoes the alpha of 0 that ReleaseTachieAsset leaves behind.
            image->SetAlpha(1);
            mask->SetAlpha(1);
            engine::Debug::Log(head + " locked, default sprite loaded");
            view->ShowLoading(false);
        }
        co_return;
    }
    // Stays null when the chosen id is not among the record's illustrations; the counter is then
    // hidden and no video is loaded. Otherwise it points into record, whose shared pointer keeps
    // the entry alive across the await below.
    const CharacterIllustrationItem* ill = nullptr;
    const char* start = " default video start loading";
    const char* loaded = " default video loaded";
    if (chosen.empty()) {
        ill = &record->CharacterIllustrations.front();
        if (LikeView* like = likeView.get())
            like->SetRoleIllustrationLikeCountInfo(roleOrThemeId, first.RoleIllustrationId,
                                                   LikeType::Illustration);
    } else {
        if (LikeView* like = likeView.get())
            like->SetRoleIllustrationLikeCountInfo(roleOrThemeId, chosen, LikeType::Illustration);
        for (const CharacterIllustrationItem& candidate : record->CharacterIllustrations)
            if (candidate.RoleIllustrationId == chosen) ill = &candidate;
        start = " selected video start loading";
        loaded = " selected video loaded";
    }
    // The like counter of the illustration shown: an owned role's, once its illustration is known.
    if (LikeView* like = likeView.get()) like->gameObject()->SetActive(ill != nullptr);
    if (!ill || ill->IllustrationVideo.empty()) co_return;
    engine::Debug::Log(head + start);
    const engine::AssetReference video(ill->IllustrationVideo);
    auto load = AddressableAssetHelper::LoadAndSetVideoClip(
        &video, imageFrameTachie.get(), this, TachieAssetSlot, token, "RoleOrThemeShowBigImageView");
    const bool ok = co_await load;
    RoleOrThemeShowBigImageView* view = self.get();
    if (!view || !ok) co_return;
    engine::Debug::Log(head + loaded);
    view->ShowLoading(false);
}

// Cancels before releasing, so a load that resumes later finds its token cancelled. Dropping the
// source also makes the pointer check in UpdateTachieAfterBindingsSettle fail.
void RoleOrThemeShowBigImageView::CancelTachieLoad() {
    if (tachieCts) {
        tachieCts->Cancel();
        tachieCts.reset();
    }
    ReleaseTachieAsset();
}

// The sprites and the clip are detached before the slot is released, so the images and the frame
// do not go on using an asset that has been given back.
void RoleOrThemeShowBigImageView::ReleaseTachieAsset() {
    for (engine::Image* image : {imageFrameTachieImage.get(), imageFrameTachieMaskImage.get()})
        if (image) {
            image->SetSprite(nullptr);
            image->SetAlpha(0);
        }
    if (ImageFrame* frame = imageFrameTachie.get()) frame->ClearVideoClipAsset();
    AddressableAssetHelper::Release(this, TachieAssetSlot);
}

void RoleOrThemeShowBigImageView::IllustrationsShowOrHide(bool isShow) {
    engine::RectTransform* parent = imageFrameTachieParent.get();
    if (!parent) return;
    // An earlier slide still running would pull the same position towards its own target. OutBack
    // overshoots the end and comes back, which UpdateBackgroundFollowOffset passes on as well.
    engine::Tweens::Kill(parent);
    engine::DOAnchorPosX(parent, isShow ? kPanelOpenX : 0.0f, 0.5f).SetEase(engine::Ease::OutBack);
    engine::DOScale(parent, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
}

// Stops the slide first, as a running tween would move the picture off 0 again on its next step.
// The vertical position is kept.
void RoleOrThemeShowBigImageView::InitCharInfoPanel() {
    if (engine::RectTransform* parent = imageFrameTachieParent.get()) {
        engine::Tweens::Kill(parent);
        parent->SetAnchoredPosition({0, parent->anchoredPosition().y});
    }
}

void RoleOrThemeShowBigImageView::InitBackgroundFollow() {
    engine::RectTransform* parent = imageFrameTachieParent.get();
    if (!parent) return;
    const float x = parent->anchoredPosition().x;
    // The origin is taken once. Later calls refresh only the last position, so enabling the cell
    // again cannot shift the point that offsets are measured from.
    if (!hasBackgroundFollowOrigin) {
        backgroundFollowOriginX = x;
        hasBackgroundFollowOrigin = true;
    }
    lastTachieParentX = x;
}

// Sends the offset while the picture moves or stands away from its origin, and a single 0 once it
// rests there. With origin 0 and the panel open at -267, -267 is sent on each update. If x goes
// from 3 to 0.05, the step of 2.95 still counts as movement and 0.05 is sent; standing still on
// the next update then sends the closing 0.
void RoleOrThemeShowBigImageView::UpdateBackgroundFollowOffset() {
    engine::RectTransform* parent = imageFrameTachieParent.get();
    if (!enableBackgroundFollow || !parent || !hasBackgroundFollowOrigin) return;
    const float x = parent->anchoredPosition().x;
    if (std::abs(x - lastTachieParentX) > backgroundFollowMinMoveDelta ||
        std::abs(x - backgroundFollowOriginX) > backgroundFollowMinMoveDelta) {
        EventManager::ChangeCharacterIllustrationBackgroundOffsetX(x - backgroundFollowOriginX);
        hasSentBackgroundReset = false;
    } else if (!hasSentBackgroundReset) {
        EventManager::ChangeCharacterIllustrationBackgroundOffsetX(0);
        hasSentBackgroundReset = true;
    }
    lastTachieParentX = x;
}

void RoleOrThemeShowBigImageView::Update() {
    UpdateBackgroundFollowOffset();
}

// The new illustration id is ignored, because UpdateTachie reads the choice from the user record
// refreshed here. Changes for other roles are skipped. If no newer record is found, the old one is
// used for the reload.
void RoleOrThemeShowBigImageView::OnIllustrationChanged(std::string roleId, std::string) {
    if (!isActiveAndEnabled() || DataRoleId().empty() || boundRoleOrThemeId != roleId) return;
    // The carousel's copy of the player's record is older than the choice just saved.
    if (_data->UserRoleOrThemeGameModel)
        if (const UserRoleOrThemeGameModel* user = ImagePackGameController::GetUserRoleOrTheme(roleId))
            _data->UserRoleOrThemeGameModel = *user;
    StartTachieUpdate(roleId);
}

void RoleOrThemeShowBigImageView::Start() {
    // Puts the picture at x 0 before InitBackgroundFollow reads the position.
    InitCharInfoPanel();
    InitBackgroundFollow();
}

void RoleOrThemeShowBigImageView::OnEnable() {
    // The flag pairs each subscription with one removal in OnDisable, so handlers are not
    // registered twice.
    if (!subscribed_) {
        EventManager::OnChangeCharacterIllustration.Subscribe(
            engine::Bind<&RoleOrThemeShowBigImageView::OnIllustrationChanged>(this));
        EventManager::OnChangeCharacterIllustrationMove.Subscribe(
            engine::Bind<&RoleOrThemeShowBigImageView::IllustrationsShowOrHide>(this));
        subscribed_ = true;
    }
    InitBackgroundFollow();
    ShowLoading(true);
    // OnDisable released the picture but kept the binding, so a cell that comes back without a new
    // SetData has to load it again. Before the first binding the id is empty and nothing starts.
    if (!boundRoleOrThemeId.empty() && DataRoleId() == boundRoleOrThemeId)
        StartTachieUpdate(boundRoleOrThemeId);
}

void RoleOrThemeShowBigImageView::OnDisable() {
    InitCharInfoPanel();
    if (subscribed_) {
        EventManager::OnChangeCharacterIllustration.Unsubscribe(
            engine::Bind<&RoleOrThemeShowBigImageView::OnIllustrationChanged>(this));
        EventManager::OnChangeCharacterIllustrationMove.Unsubscribe(
            engine::Bind<&RoleOrThemeShowBigImageView::IllustrationsShowOrHide>(this));
        subscribed_ = false;
    }
    // Update no longer runs on a disabled cell, so the page is told here that the offset is gone;
    // otherwise the background would keep the last value sent. Setting the flag saves a second 0
    // when the cell returns at rest.
    EventManager::ChangeCharacterIllustrationBackgroundOffsetX(0);
    hasSentBackgroundReset = true;
    CancelTachieLoad();
}

// Cancels and releases directly, without going through the images and the frame as
// ReleaseTachieAsset does.
void RoleOrThemeShowBigImageView::OnDestroy() {
    if (tachieCts) tachieCts->Cancel();
    AddressableAssetHelper::Release(this, TachieAssetSlot);
}

}  // namespace game
