/*
 * One view draws a pack in several places, and _whoUse (Cover, List, Small, InLevel) decides which
 * parts show and which events count. SetImagePackGameData stores the pack, hides the optional
 * parts and lets UpdateUI bring back those the use needs, lock state first because the skin
 * depends on it. Snap events then animate the covers and open the pack that was landed on, which
 * may raise the unlock event that UpdateUnlockDetail answers. Pictures load later in a delayed
 * task; mediaVersion_ is raised on each rebind, disable and destroy, so late work for an older
 * state drops out.
 */
#include "game/ImagePacks/ImagePackGameView.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Gifts/GameCommonController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackRoleInfoView.h"
#include "game/ImagePacks/ImagePackTexts.h"

#include "engine/async/Async.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteLibrary.h"

#include <fmt/format.h>

#include <exception>

namespace game {

namespace texts = image_pack_texts;

namespace {

void ShowObj(const engine::Ref<engine::GameObject>& go, bool v) {
    if (engine::GameObject* g = go.get()) g->SetActive(v);
}

template <class T>
void ShowOf(const engine::Ref<T>& c, bool v) {
    if (T* x = c.get()) x->gameObject()->SetActive(v);
}

// A missing skin picture is logged and the present sprite stays, so the image does not go blank.
void SetSprite(const engine::Ref<engine::Image>& image, const std::string& key) {
    engine::Image* img = image.get();
    if (!img) return;
    if (!engine::SpriteLibrary::Has(key)) {
        engine::Debug::LogWarning("[ImagePackGameView] 缺少皮肤图片：" + key);
        return;
    }
    img->SetSprite(engine::SpriteLibrary::GetShared(key));
}

// Mask and border are looked up separately, so a missing one leaves that part of the frame as it
// was and the other is still applied. Only the border varies with the skin.
void SkinAvatar(ImageFrame* frame, PkgType type, int skin) {
    if (!frame) return;
    for (const auto& [key, isMask] : {std::pair{ImagePackRoleInfoView::MaskSprite(type), true},
                                      std::pair{ImagePackRoleInfoView::BorderSprite(type, skin), false}}) {
        if (!engine::SpriteLibrary::Has(key)) continue;
        if (isMask)
            frame->SetMaskImage(engine::SpriteLibrary::GetShared(key));
        else
            frame->SetBorderImage(engine::SpriteLibrary::GetShared(key));
    }
}

}  // namespace

// ---- life cycle -----------------------------------------------------------------------------------------

void ImagePackGameView::Start() {
    if (engine::Button* b = button.get())
        b->onClick().AddListener(engine::Bind<&ImagePackGameView::OnClick>(this));
}

void ImagePackGameView::OnEnable() {
    EventManager::OnCurrentImgPackChapterResIndexChangeEvent.Subscribe(
        engine::Bind<&ImagePackGameView::OnCurrentImgPackChapterResIndexChange>(this));
    EventManager::OnImgPackUnlockEvent.Subscribe(engine::Bind<&ImagePackGameView::UpdateUnlockDetail>(this));
    // Small and InLevel do not follow snaps. A view bound while disabled gets its subscription
    // here, as SetImagePackGameData touches it only on an enabled view.
    if (_whoUse == Cover || _whoUse == List)
        EventManager::OnSnapEvent.Subscribe(engine::Bind<&ImagePackGameView::OnSnap>(this));
}

void ImagePackGameView::OnDisable() {
    EventManager::OnCurrentImgPackChapterResIndexChangeEvent.Unsubscribe(
        engine::Bind<&ImagePackGameView::OnCurrentImgPackChapterResIndexChange>(this));
    EventManager::OnImgPackUnlockEvent.Unsubscribe(
        engine::Bind<&ImagePackGameView::UpdateUnlockDetail>(this));
    EventManager::OnSnapEvent.Unsubscribe(engine::Bind<&ImagePackGameView::OnSnap>(this));
    // Outdates a media task still waiting and a resource request still unanswered, so neither
    // changes a hidden view.
    ++mediaVersion_;
}

void ImagePackGameView::OnDestroy() {
    ++mediaVersion_;
    // These tweens act on the transforms of the cover and the badges, so they have to end before
    // those objects go.
    if (engine::GameObject* c = coverImage.get()) engine::Tweens::Kill(c->transform());
    for (engine::GameObject* badge : {unlockObj.get(), unlockObj2.get()})
        if (badge) engine::Tweens::Kill(badge->transform());
}

// ---- binding ----------------------------------------------------------------------------------------------

void ImagePackGameView::SetImagePackGameData(const ImgPackageData& data, int index, int whoUse) {
    // Must be read before _whoUse is overwritten. On an enabled view, Cover to Small then
    // unsubscribes, Small to List subscribes, and Cover to List changes nothing, so a snap is
    // never handled twice.
    const bool wasSnapping = isActiveAndEnabled() && (_whoUse == Cover || _whoUse == List);
    packageData = data;
    _index = index;
    _whoUse = whoUse;
    // The snap subscription follows the use.
    if (isActiveAndEnabled()) {
        const bool snaps = _whoUse == Cover || _whoUse == List;
        if (wasSnapping && !snaps)
            EventManager::OnSnapEvent.Unsubscribe(engine::Bind<&ImagePackGameView::OnSnap>(this));
        if (!wasSnapping && snaps)
            EventManager::OnSnapEvent.Subscribe(engine::Bind<&ImagePackGameView::OnSnap>(this));
    }
    userLevelDataModel = ImagePackGameController::GetImagePackGameSubLevelData(data.PackageId, false);
    const ImagePackGameModel* config = ImagePackGameController::GetImagePackGameConfig(data.PackageId);
    // Keeps a copy of the configuration entry. A pack without one leaves baseData empty, and the
    // later steps fall back to unlock id 0 and skin 3.
    baseData = config ? std::optional<ImagePackGameModel>(*config) : std::nullopt;
    InitObj();
    UpdateUI();
}

// Clears what an earlier use of the same view may have left visible; the update steps only switch
// on what the new use needs. The second badge and fill bar are touched only for Cover and Small.
void ImagePackGameView::InitObj() {
    ShowObj(obj, false);
    ShowObj(unlockObj, false);
    ShowOf(fillBgImage, false);
    ShowOf(chapterView, false);
    ShowOf(startGameBtnView, false);
    if (_whoUse == Cover || _whoUse == Small) {
        ShowObj(unlockObj2, false);
        ShowOf(fillBgImage2, false);
    }
}

// The lock state comes first, since UpdateSkin picks the skin through Unlocked(). Without pack
// data only the badge and the main object are settled.
void ImagePackGameView::UpdateUI() {
    UpadateUnlockUI();
    UpdateFillUI();
    ShowObj(obj, _whoUse != Small);
    if (!packageData) return;
    UpdateText();
    UpdateSkin();
    // Raising the version retires the task of the previous binding: if a rebind comes while task 1
    // is waiting, it wakes to find version 2 and ends, so only the latest pack loads its pictures.
    StartMediaRepeating(++mediaVersion_).BindTo(this).Forget();
    UpdateChapterViewUI();
    UpdateStartGameBtnViewUI();
}

void ImagePackGameView::UpadateUnlockUI() {
    unlockDetail = GameCommonController::GetUnlockDetail(baseData ? baseData->UnlockId : 0);
    const std::string id = packageData ? packageData->PackageId : "";
    if (_whoUse == Cover || _whoUse == List) {
        engine::GameObject* badge = unlockObj.get();
        if (badge) {
            badge->SetActive(!Unlocked());
            // A locked badge pops in from scale 0 to 1, and OutBack overshoots slightly before it
            // settles. The old tween is killed first because this runs again on every snap in a
            // List.
            if (!Unlocked()) {
                engine::Transform* t = badge->transform();
                engine::Tweens::Kill(t);
                t->SetLocalScale(glm::vec3(0));
                engine::DOScale(t, 1.0f, kBadgeSeconds).SetEase(engine::Ease::OutBack).SetTarget(t);
            }
        }
        if (engine::Text* t = unlockText.get())
            t->SetText(unlockDetail ? unlockDetail->UnlockDesc.value_or("") : "");
        if (ImagePackGameStartGameBtnView* start = startGameBtnView.get(); start && !id.empty())
            start->InitView(id, false);
        engine::Debug::Log(fmt::format("ImagePackId: {0} unlockDetail: {1} unlockDesc: {2}", id,
                                       Unlocked() ? "True" : "False",
                                       unlockDetail ? unlockDetail->UnlockDesc.value_or("") : ""));
    } else if (_whoUse == Small) {
        engine::Debug::Log("[ImagePackGameView] " + gameObject()->name());
        ShowObj(unlockObj2, !Unlocked());
    }
}

// The chapter named in the date line: the player's progress in a List (1 without a record), the
// chapter being played in a level, and 0 for Cover and Small, which name no chapter.
int ImagePackGameView::LineChapter() const {
    switch (_whoUse) {
        case List:
            return userLevelDataModel ? userLevelDataModel->CurrentSubLevel : 1;
        case InLevel:
            return Cache::Game_cache::sub_level;
        default:
            return 0;
    }
}

void ImagePackGameView::UpdateFillUI() {
    if (!packageData) return;
    // Without a progress record the count is taken as for a player on chapter 1.
    const int chapter = userLevelDataModel ? userLevelDataModel->CurrentSubLevel : 1;
    const ImagePackGameController::ResCount count =
        ImagePackGameController::GetUnlockedResCount(packageData->PackageId, chapter);
    const float amount = texts::FillAmount(count.unlocked, count.total);
    const std::string text = texts::FillText(count.unlocked, count.total);
    // Cover and Small each have their own bar and text. List and InLevel show neither, as InitObj
    // has hidden the first bar.
    if (_whoUse == Cover) {
        if (engine::Text* t = fillText.get()) t->SetText(text);
        if (engine::Image* f = fillImage.get()) f->SetFillAmount(amount);
        ShowOf(fillBgImage, true);
    } else if (_whoUse == Small) {
        if (engine::Text* t = fillText2.get()) t->SetText(text);
        if (engine::Image* f = fillImage2.get()) f->SetFillAmount(amount);
        ShowOf(fillBgImage2, true);
        ShowObj(coverImage, true);
    }
}

void ImagePackGameView::UpdateText() {
    if (isOnlyShowImage || !packageData) return;
    const ImgPackageConfig& detail = packageData->Detail;
    std::string line = texts::DateLine(LineChapter());
    const std::string desc = detail.GetLocalizedDesc();
    // The separator is added only with a description, so a pack without one does not end in a
    // dangling " | ".
    if (!desc.empty()) line += " | " + desc;
    if (engine::Text* t = themeText.get()) t->SetText(line);
    if (engine::Text* t = titleText.get()) t->SetText("@" + detail.GetLocalizedTitle());
    // Writes 3 as "×3". For 0 the parent object is hidden, which takes along whatever sits beside
    // the number; any other count shows it again.
    const auto count = [](const engine::Ref<engine::Text>& text, int n) {
        engine::Text* t = text.get();
        if (!t) return;
        t->SetText(fmt::format("×{0}", n));
        if (engine::Transform* parent = t->transform()->parent()) parent->gameObject()->SetActive(n != 0);
    };
    count(imageCountText, detail.ImageCount);
    count(videoCountText, detail.VideoCount);
    if (_whoUse == Small)
        if (engine::Text* t = titleText2.get()) t->SetText(detail.GetLocalizedTitle());
}

void ImagePackGameView::SetDifficultyText(const std::string& text) {
    if (engine::Text* t = difficultyText.get()) t->SetText(text);
}

PkgType ImagePackGameView::PackType() const {
    return packageData ? packageData->Detail.PkgType : PkgType::Role;
}

// Skin 3 stands for locked and also for a pack without configuration. An unlocked pack of
// difficulty 1 gets skin 1, and the same pack gets 3 while locked.
int ImagePackGameView::SkinNumber() const {
    if (!Unlocked()) return 3;
    return baseData ? baseData->Difficulty : 3;
}

void ImagePackGameView::UpdateSkin() {
    // The text names the configured difficulty even while the pack is locked; only the pictures
    // switch to the locked skin.
    SetDifficultyText(texts::DifficultyName(baseData ? baseData->Difficulty : 3));
    const int skin = SkinNumber();
    if (_whoUse == Cover) {
        // The first digit is the skin and the second the layer: skin 1 uses "11" for the default
        // cover, "12" for the border, "13" for the background and "14" for the fill bar.
        SetSprite(coverDefaultImage, fmt::format("Image/ImagePackSkin/{0}1", skin));
        SetSprite(coverBorderImage, fmt::format("Image/ImagePackSkin/{0}2", skin));
        SetSprite(bgImage, fmt::format("Image/ImagePackSkin/{0}3", skin));
        SetSprite(fillBgImage, fmt::format("Image/ImagePackSkin/{0}4", skin));
        return;
    }
    SkinAvatar(avatarImage.get(), PackType(), skin);
    if (_whoUse == Small) {
        SetSprite(fillImage2, fmt::format("Image/ImagePackSkin/Fill{0}", skin));
        ShowOf(imageFrame, false);
        ShowOf(avatarImage, true);
        // A view last used as a snapped Cover still has its cover shifted sideways; Small needs it
        // centred.
        if (engine::GameObject* c = coverImage.get()) c->transform()->SetLocalPosition(glm::vec3(0));
    }
}

void ImagePackGameView::UpdateChapterViewUI() {
    ImagePackChapterView* strip = chapterView.get();
    if (!strip || !packageData) return;
    const bool shown = _whoUse == List || _whoUse == InLevel;
    strip->gameObject()->SetActive(shown);
    // A List marks the chapter the player has reached, a level the one being played.
    if (shown)
        strip->SetData(packageData->PackageId,
                       _whoUse == List ? LineChapter() : Cache::Game_cache::sub_level);
}

void ImagePackGameView::UpdateStartGameBtnViewUI() {
    ImagePackGameStartGameBtnView* start = startGameBtnView.get();
    if (!start || !packageData) return;
    start->gameObject()->SetActive(_whoUse == List);
    if (_whoUse == List) start->InitView(packageData->PackageId, false);
}

// The cover on the landed page grows to full size and moves aside to kSnappedCoverX; the others
// shrink to kUnsnappedScale and return to the centre. Their text object and lock badge are hidden
// too. The tweens of the last snap are killed first, so a quick swipe does not pull a cover both
// ways.
void ImagePackGameView::InitGameView(bool isShow) {
    if (_whoUse != Cover) return;
    ShowObj(obj, isShow);
    if (engine::GameObject* badge = unlockObj.get()) badge->SetActive(isShow && !Unlocked());
    engine::GameObject* cover = coverImage.get();
    if (!cover) return;
    engine::Transform* t = cover->transform();
    engine::Tweens::Kill(t);
    engine::DOScale(t, isShow ? 1.0f : kUnsnappedScale, kSnapSeconds).SetTarget(t);
    engine::DOLocalMove(t, isShow ? glm::vec3(kSnappedCoverX, 0, 0) : glm::vec3(0), kSnapSeconds)
        .SetTarget(t);
}

// ---- events -----------------------------------------------------------------------------------------------

void ImagePackGameView::OnClick() {
    // A List page ignores the press; in the other uses it asks for a snap to its own index.
    if (_whoUse == List) return;
    EventManager::ClickToSnapEvent(_index);
}

// Each enabled Cover and List view receives every snap, so the index decides who is selected: on a
// snap to 2, view 2 expands and opens its pack while the others only shrink.
void ImagePackGameView::OnSnap(int index) {
    if (_whoUse != Cover && _whoUse != List) return;
    // A List reads its lock state again on each snap, since the rule may have been met since the
    // last draw.
    if (_whoUse == List) UpadateUnlockUI();
    InitGameView(index == _index);
    if (index != _index || !packageData) return;
    const std::string id = packageData->PackageId;
    // The callback holds only the copied id, so it works even if the view is gone by then. A
    // failure leaves the current pack unchanged, and only a newly created record raises the unlock
    // event.
    ImagePackGameController::HanldeImagePackGame(*packageData, [id](bool ok, bool created) {
        if (!ok) return;
        Cache::UpdateCacheCurrent_ImagePackGameId(id);
        if (created) EventManager::ImgPackUnlockEvent(id);
    });
}

// The event reaches all enabled views, so each one first checks that it is about its own pack. The
// badge shrinks away before the rule is read again, so the player sees the lock go.
void ImagePackGameView::UpdateUnlockDetail(std::string packageId) {
    if (!packageData || packageData->PackageId != packageId) return;
    engine::GameObject* badge = (_whoUse == Small ? unlockObj2 : unlockObj).get();
    if (!badge || _whoUse == InLevel) return;
    engine::Transform* t = badge->transform();
    // The view may be destroyed while the badge shrinks, so the completion works through a Ref and
    // tests it.
    engine::Ref<ImagePackGameView> self(this);
    engine::Tweens::Kill(t);
    engine::DOScale(t, 0.0f, kBadgeSeconds).SetTarget(t).OnComplete([self] {
        ImagePackGameView* view = self.get();
        if (!view) return;
        view->unlockDetail =
            GameCommonController::GetUnlockDetail(view->baseData ? view->baseData->UnlockId : 0);
        // Chosen afresh, because the view may have been rebound to another use during the tween.
        engine::GameObject* b = (view->_whoUse == Small ? view->unlockObj2 : view->unlockObj).get();
        if (b) b->SetActive(!view->Unlocked());
        // The start button keeps its own copy of the rule, so it has to be bound again to show the
        // new state.
        if (ImagePackGameStartGameBtnView* start = view->startGameBtnView.get(); start && view->packageData)
            start->InitView(view->packageData->PackageId, false);
    });
}

void ImagePackGameView::OnCurrentImgPackChapterResIndexChange(std::string packageId,
                                                              std::shared_ptr<ImgPackageItem> item) {
    // The item is taken only if it belongs to this view's pack and that pack is also the current
    // one; other views keep their picture.
    if (!packageData || packageData->PackageId != packageId || !item) return;
    if (Cache::Game_cache::current_ImagePackGameId.value_or("") != packageId) return;
    if (ImageFrame* frame = imageFrame.get()) frame->SetImagePackItem(*item);
}

// ---- media ------------------------------------------------------------------------------------------------

engine::Task<void> ImagePackGameView::StartMediaRepeating(int version) {
    // Loops only while the object is inactive, so a view bound before it is shown loads once it
    // appears. After one attempt, good or bad, the task ends.
    while (true) {
        auto wait = engine::Delay(kMediaRetrySeconds);
        co_await wait;
        // Tested after the wait, because the view can be rebound or disabled during it.
        if (version != mediaVersion_) co_return;
        if (!gameObject()->activeInHierarchy()) {
            engine::Debug::Log("对象未激活");
            continue;
        }
        // Nobody awaits this task, so an exception is caught and logged here. There is no second
        // try until the next UpdateUI.
        try {
            StartMedia();
            engine::Debug::Log("图片更新协程已启动");
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("启动图片更新协程失败：") + e.what());
        }
        co_return;
    }
}

// Cover loads its background picture and nothing else. The other uses load the avatar, and a List
// also asks the controller which resource to show. An empty address is skipped, so the frame keeps
// what it has.
void ImagePackGameView::StartMedia() {
    if (!packageData) return;
    const ImgPackageConfig& detail = packageData->Detail;
    if (_whoUse == Cover) {
        const std::string cover = detail.BgCoverUrl.value_or("");
        if (ImageFrame* frame = imageFrame.get(); frame && !cover.empty())
            frame->SetUrlMedia(cover).BindTo(frame).Forget();
        return;
    }
    const std::string avatar = detail.AvatarUrl.value_or("");
    if (ImageFrame* frame = avatarImage.get(); frame && !avatar.empty())
        frame->SetUrlMedia(avatar).BindTo(frame).Forget();
    if (_whoUse != List) return;
    engine::Ref<ImagePackGameView> self(this);
    // The answer may come after a rebind; comparing the versions then keeps the old pack's picture
    // out of the new page.
    const int version = mediaVersion_;
    ImagePackGameController::GetShouldShowRes(
        packageData->PackageId, [self, version](bool ok, const std::optional<ImgPackageItem>& item) {
            ImagePackGameView* view = self.get();
            if (!ok || !item || !view || view->mediaVersion_ != version) return;
            if (ImageFrame* f = view->imageFrame.get()) f->SetImagePackItem(*item);
        });
}

}  // namespace game
