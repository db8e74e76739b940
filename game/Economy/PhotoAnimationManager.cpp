/*
 * Dresses a skeletal card pack in a rarity skin, swaps a photo's picture into one of its slots and
 * plays the opening. The calls have an order: InitRarity rebuilds the skeleton and with it drops a
 * skin set earlier, so SetDataAsync comes after it and layers the picture over the rarity skin.
 * PlayOpenAnimation then waits for a single play on track 0; meanwhile HandleEvent answers the
 * animation's own event by opening the photo screen with the photo SetDataAsync stored. Cancelling
 * _loadCts keeps an outdated load from touching the skeleton.
 */
#include "game/Economy/PhotoAnimationManager.h"

#include "game/Core/AddressableAssetHelper.h"
#include "game/Roles/RolePhotoShowView.h"
#include "game/UI/Layers/Pages.h"

#include "engine/anim2d/SkeletonGraphic.h"
#include "engine/async/Async.h"
#include "engine/content/AssetReference.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"

namespace game {

// Scene parts and names are copied, the running state is not: the copy starts with no load, rarity
// N and no photo, and has to be given both again. _loadCts is a unique_ptr, which a defaulted copy
// could not duplicate.
PhotoAnimationManager::PhotoAnimationManager(const PhotoAnimationManager& other)
    : ComponentBase<PhotoAnimationManager, SkeletonDoorManager>(other),
      skeletonAnimation(other.skeletonAnimation),
      psInflow(other.psInflow),
      psPopStar(other.psPopStar),
      Anim_Open(other.Anim_Open),
      Anim_IDLE(other.Anim_IDLE),
      slotName(other.slotName) {}

const char* PhotoAnimationManager::SkinOf(Rarity rarity) {
    switch (rarity) {
        case Rarity::N:
            return "bai";
        case Rarity::R:
            return "lan";
        case Rarity::SR:
            return "zi";
        case Rarity::SSR:
            return "jin";
        case Rarity::UR:
            return "cai";
    }
    return "default";
}

std::string PhotoAnimationManager::LogPrefix() const {
    return "[PhotoAnimationManager][" + gameObject()->name() + "]";
}

engine::SkeletonGraphic* PhotoAnimationManager::Skeleton() const {
    // The wired graphic wins; without one the component on this object serves. Null when neither
    // exists, which the callers here test for.
    if (engine::SkeletonGraphic* graphic = skeletonAnimation.get()) return graphic;
    return gameObject()->GetComponent<engine::SkeletonGraphic>();
}

// ---- life cycle -----------------------------------------------------------------------------------

void PhotoAnimationManager::Awake() {
    SkeletonDoorManager::Awake();
    // Both effects are held back at first: PlaySingleAnimWait starts the inflow with an animation,
    // HandleEvent the stars when the card pops out.
    if (engine::ParticleSystem* ps = psInflow.get()) ps->Stop(true);
    if (engine::ParticleSystem* ps = psPopStar.get()) ps->Stop(true);
}

void PhotoAnimationManager::OnDisable() {
    state = DoorState::Done;
    SkeletonDoorManager::OnDisable();
}

void PhotoAnimationManager::OnDestroy() {
    SkeletonDoorManager::OnDestroy();
    // A load still awaited in SetDataAsync holds its own token, so it sees the cancellation after
    // the source is gone and returns before it uses this object.
    if (_loadCts) _loadCts->Cancel();
    _loadCts.reset();
}

// ---- rarity and picture ---------------------------------------------------------------------------

engine::Task<void> PhotoAnimationManager::InitRarity(Rarity rarity) {
    _rarity = rarity;
    engine::SkeletonGraphic* graphic = Skeleton();
    if (!graphic) {
        engine::Debug::LogWarning(LogPrefix() + " 没有骨骼动画组件，无法设置稀有度皮肤");
        co_return;
    }
    graphic->Initialize(true);
    if (!graphic->IsValid()) {
        engine::Debug::LogError(LogPrefix() + " 骨骼数据缺失，无法设置稀有度皮肤");
        co_return;
    }
    // A new skeleton was made: the event handler goes to it again.
    if (isActiveAndEnabled()) Attach(true);
    if (std::shared_ptr<engine::Skin> skin = graphic->skeleton()->data()->FindSkin(SkinOf(rarity)))
        graphic->skeleton()->SetSkin(skin);
    // The reset makes the slots take their attachments from the skin just set, so it has to follow
    // SetSkin.
    graphic->skeleton()->SetSlotsToSetupPose();
    graphic->animationState()->timeScale = 1;
    graphic->animationState()->SetAnimation(0, Anim_IDLE, true);
    RefreshPose();
}

engine::Task<void> PhotoAnimationManager::SetDataAsync(CharacterPhoto itemData) {
    _itemData = itemData;
    // A photo without data counts as N and loads nothing; the null sprite then ends in
    // ReplaceMeshBySprite's error log with the skin unchanged.
    _rarity = itemData.photoData ? itemData.photoData->CharacterPhotoRarity : Rarity::N;
    if (_loadCts) _loadCts->Cancel();
    _loadCts = std::make_unique<engine::CancellationTokenSource>();
    // Kept in this coroutine because a newer call replaces _loadCts during the wait; reading the
    // member afterwards would test the newer load's token.
    const engine::CancellationToken token = _loadCts->Token();
    std::shared_ptr<engine::Sprite> sprite;
    if (itemData.photoData && !itemData.photoData->CharacterPhoto.empty()) {
        const engine::AssetReference reference(itemData.photoData->CharacterPhoto);
        auto load =
            AddressableAssetHelper::LoadAssetReferenceSprite(&reference, this, TachieAssetSlot, token);
        sprite = co_await load;
    }
    // A newer photo took over the slot: its own load puts its picture in.
    if (token.IsCancellationRequested()) co_return;
    ReplaceMeshBySprite(sprite);
}

void PhotoAnimationManager::ReplaceMeshBySprite(const std::shared_ptr<engine::Sprite>& sprite) {
    if (!sprite) {
        engine::Debug::LogError(LogPrefix() + " Sprite 为空");
        return;
    }
    engine::SkeletonGraphic* graphic = gameObject()->GetComponent<engine::SkeletonGraphic>();
    if (!graphic || !graphic->skeleton()) {
        engine::Debug::LogError(LogPrefix() + " 缺少 SkeletonGraphic 组件，无法替换插槽图片");
        return;
    }
    engine::Skeleton& skeleton = *graphic->skeleton();
    const engine::SkeletonData& data = *skeleton.data();
    const int slotIndex = data.FindSlotIndex(slotName);
    if (slotIndex < 0) {
        engine::Debug::LogError(LogPrefix() + " 找不到插槽 " + slotName);
        return;
    }
    const std::optional<std::string>& attachmentName = data.slots[slotIndex].attachmentName;
    if (!attachmentName || attachmentName->empty()) {
        engine::Debug::LogError(LogPrefix() + " 插槽 " + slotName + " 没有默认附件");
        return;
    }
    // The frame's mesh is looked up in the default skin, not the rarity skin, so it must be
    // defined there under the slot's setup attachment name.
    std::shared_ptr<engine::Attachment> original =
        data.defaultSkin() ? data.defaultSkin()->GetAttachment(slotIndex, *attachmentName) : nullptr;
    if (!original) {
        engine::Debug::LogError(LogPrefix() + " 找不到插槽 " + slotName + " 的默认附件 " + *attachmentName);
        return;
    }
    // The attachment belongs to the skeleton data, which other instances can share; setting the
    // picture on a copy keeps it out of them.
    std::shared_ptr<engine::Attachment> copy = original->Copy();
    if (copy->type() != engine::Attachment::Type::Mesh) {
        engine::Debug::LogError(LogPrefix() + " 插槽 " + slotName + " 的附件不是网格附件");
        return;
    }
    copy->SetRegion(sprite);
    auto skin = std::make_shared<engine::Skin>("custom-skin");
    // Later layers win: the default skin at the bottom, the present skin over it, the photo's mesh
    // on top. For a second photo the present skin is the former custom-skin, whose frame the last
    // step replaces.
    if (data.defaultSkin()) skin->AddSkin(*data.defaultSkin());
    if (skeleton.skin()) skin->AddSkin(*skeleton.skin());
    skin->SetAttachment(slotIndex, *attachmentName, copy);
    graphic->allowMultipleCanvasRenderers = true;
    skeleton.SetSkin(skin);
    skeleton.SetSlotsToSetupPose();
    if (graphic->animationState()) RefreshPose();
}

void PhotoAnimationManager::RefreshPose() {
    engine::SkeletonGraphic* graphic = Skeleton();
    if (!graphic || !graphic->IsValid()) return;
    graphic->RefreshPose();
    graphic->MarkMaterialDirty();
}

// ---- animations -----------------------------------------------------------------------------------

engine::Task<void> PhotoAnimationManager::PlaySingleAnimWait(std::string animName, bool loop) {
    engine::SkeletonGraphic* graphic = Skeleton();
    if (!graphic) {
        engine::Debug::LogWarning(LogPrefix() + " 没有骨骼动画组件，跳过动画 " + animName);
        co_return;
    }
    if (!graphic->animationState()) {
        graphic->Initialize(false);
        if (!graphic->animationState()) {
            engine::Debug::LogError(LogPrefix() + " 初始化动画状态失败，无法播放 " + animName);
            co_return;
        }
    }
    if (engine::ParticleSystem* ps = psInflow.get()) ps->Play();
    // The completion callback holds copies and an object reference instead of this, so it stays
    // usable if the component has gone by then.
    engine::Ref<engine::ParticleSystem> inflow = psInflow;
    const std::string prefix = LogPrefix();
    std::function<void(engine::TrackEntry&)> onComplete = [inflow, prefix, animName](engine::TrackEntry&) {
        engine::Debug::Log(prefix + " 动画 " + animName + " 播放完成");
        if (engine::ParticleSystem* ps = inflow.get()) ps->Stop(true);
    };
    auto play = PlayOnTrack(graphic, animName, loop, std::move(onComplete));
    co_await play;
}

void PhotoAnimationManager::TestOpenAnimation() {
    engine::SkeletonGraphic* graphic = Skeleton();
    if (!graphic || !graphic->animationState()) return;
    graphic->animationState()->timeScale = 1;
    graphic->animationState()->SetAnimation(0, Anim_Open, false);
}

engine::Task<void> PhotoAnimationManager::PlayOpenAnimation() {
    engine::SkeletonGraphic* graphic = Skeleton();
    if (graphic && graphic->animationState()) graphic->animationState()->timeScale = 1;
    try {
        auto play = PlaySingleAnimWait(Anim_Open, false);
        co_await play;
    } catch (const engine::OperationCanceledException&) {
        co_return;  // the showcase stays as it is
    }
    // A missing skeleton also leads here, at once, because PlaySingleAnimWait returns normally
    // then; the showcase is hidden all the same.
    state = DoorState::Open;
    if (Pages* pages = Pages::Instance()) pages->Hide(LAYERS::ShowRewardView, false);
}

engine::Task<void> PhotoAnimationManager::PlayPendingAnimation() {
    engine::SkeletonGraphic* graphic = Skeleton();
    if (graphic && graphic->animationState()) graphic->animationState()->SetAnimation(0, Anim_IDLE, true);
    state = DoorState::Pending;
    co_return;
}

engine::Task<void> PhotoAnimationManager::PlayCloseAnimation() {
    state = DoorState::Close;
    co_return;
}

engine::Task<void> PhotoAnimationManager::Init() {
    co_return;
}

void PhotoAnimationManager::HandleEvent(engine::TrackEntry&, const engine::AnimationEvent& e) {
    engine::Debug::Log(LogPrefix() + " 事件 " + e.name());
    if (e.name() != "kapiantanchu") return;
    // The stars come before the page check, so they burst even without a Pages instance.
    if (engine::ParticleSystem* ps = psPopStar.get()) ps->Play();
    Pages* pages = Pages::Instance();
    if (!pages) return;
    // Copied into the callback, so the screen gets the photo of this event even if SetDataAsync
    // stores another before the layer is ready.
    std::optional<CharacterPhoto> photo = _itemData;
    pages->Open(LAYERS::RolePhotoShowPanel, true, false, {}, [photo](engine::Transform* layer) {
        if (!layer || !photo || !photo->photoData) return;
        if (auto* view = layer->gameObject()->GetComponentInChildren<RolePhotoShowView>(true))
            view->SetData(*photo->photoData, photo->RoleId);
    });
}

}  // namespace game
