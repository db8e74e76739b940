/*
 * Drives the character page from a chosen role to its pictures, music, icon and information panel.
 * A role event stores the item as the page's data and starts a background request, which loads
 * into a hidden picture and then reveals it. Requests overlap freely, so a cancellation token, a
 * version number and the shown role's id together decide whether a finished load may still touch
 * the page. Update runs apart from this and moves the picture group toward offsets that events
 * deliver. Disabling the page ends requests, drops the data and returns the group to its rest
 * position, so the next opening starts from scratch.
 */
#include "game/ImagePacks/CharMainPage.h"

#include "game/Audio/Audio.h"
#include "game/Audio/BgmManager.h"
#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/VPlayer.h"
#include "game/Core/AddressableAssetHelper.h"
#include "game/Core/EventManager.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/CharacterMainPageItemsView.h"
#include "game/Roles/RoleAddressableManager.h"
#include "game/Roles/RoleShardPanel.h"

#include "engine/async/Async.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/AssetReference.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

// ---- section button ---------------------------------------------------------------------------------------

std::string MainBtn::RaritySprite(game::Rarity rarity) {
    return fmt::format("Image/CharMainRes/BTN{0}", engine::json::EnumName(rarity));
}

// The flag keeps a repeated call from adding a second click listener; with two listeners one click
// would toggle twice and leave the button as it was.
void MainBtn::Start() {
    if (wired_) return;
    wired_ = true;
    if (engine::Button* b = typeBtn.get()) b->onClick().AddListener(engine::Bind<&MainBtn::SetSelect>(this));
}

void MainBtn::SetSelect() {
    SetSelected(!_selected, true);
}

// An unchanged state only redraws: no sound and no callback. With `notify` false the state changes
// silently, which lets the page deselect the other buttons without being called back for them.
void MainBtn::SetSelected(bool selected, bool notify) {
    if (selected == _selected) {
        RefreshVisuals();
        return;
    }
    // Ends the scale tween still running from the previous state, so that it does not compete with
    // the one RefreshVisuals starts toward the other size.
    ClearTween();
    _selected = selected;
    RefreshVisuals();
    if (!notify) return;
    if (Audio* audio = Audio::Instance()) audio->Play(audio->openLayerAudio);
    if (_clickCallback) _clickCallback(btnType, selected);
}

void MainBtn::RefreshVisuals() {
    if (engine::GameObject* mark = selectImage.get()) mark->SetActive(_selected);
    engine::DOScale(transform(), _selected ? 1.1f : 1.0f, 0.2f);
}

// A rarity without a sprite in the library leaves the picture that is already there.
void MainBtn::SetRarity(game::Rarity rarity) {
    const std::string path = RaritySprite(rarity);
    if (engine::Image* image = rarityImage.get(); image && engine::SpriteLibrary::Has(path))
        image->SetSprite(engine::SpriteLibrary::GetShared(path));
}

void MainBtn::ClearTween() {
    engine::Tweens::Kill(transform());
}

void MainBtn::OnEnable() {
    RefreshVisuals();
}

// Resets the button at once, without a tween and without the callback, so the page is not told; it
// clears its own current section in its OnDisable.
void MainBtn::OnDisable() {
    ClearTween();
    _selected = false;
    if (engine::GameObject* mark = selectImage.get()) mark->SetActive(false);
    transform()->SetLocalScale(glm::vec3(1));
}

void MainBtn::OnDestroy() {
    ClearTween();
    if (engine::Button* b = typeBtn.get()) b->onClick().RemoveAllListeners();
}

// ---- profile panel ----------------------------------------------------------------------------------------

void CharProfilePanel::OnEnable() {
    // The new version makes any earlier run that is still waiting give up before Play.
    PlayWhenPrepared(++version_).BindTo(this).Forget();
}

void CharProfilePanel::OnDisable() {
    ++version_;
    if (game::ImageFrame* frame = ImageFrame.get()) frame->StopVideo();
}

// Shifts the frame by kSlide, waits, shifts it back and then plays. Both shifts are relative to
// the current position, so overlapping runs cancel out: two of them add 800 twice and later take
// 800 off twice, in whatever order they finish.
engine::Task<void> CharProfilePanel::PlayWhenPrepared(int version) {
    engine::Ref<CharProfilePanel> self(this);
    game::ImageFrame* frame = ImageFrame.get();
    if (!frame) co_return;
    engine::Ref<game::ImageFrame> frameRef(frame);
    engine::Transform* t = frame->transform();
    t->SetLocalPosition(t->localPosition() + glm::vec3(kSlide, 0, 0));
    auto wait = frame->AwaitVideoPrepared(kPrepareSeconds);
    co_await wait;
    // The panel or the frame may be gone after the wait, so both are looked up again through their
    // references instead of using `this` or the old pointer.
    CharProfilePanel* panel = self.get();
    game::ImageFrame* f = frameRef.get();
    if (!f) co_return;
    // Comes before the version check on purpose: a run made stale by OnDisable still has to undo
    // its own shift, or the frame would stay 800 units off.
    f->transform()->SetLocalPosition(f->transform()->localPosition() - glm::vec3(kSlide, 0, 0));
    if (!panel || panel->version_ != version) co_return;
    if (VPlayer* player = f->vPlayer()) player->Play();
}

// ---- page -------------------------------------------------------------------------------------------------

std::string CharMainPage::BackgroundSlot(const engine::Image* image) {
    // The instance id gives each of the two pictures a slot name of its own, so a load for one is
    // not filed under the other's name. A null image gives "Background:0".
    return fmt::format("Background:{0}", image ? image->GetInstanceID() : 0);
}

// Empty when no role is shown. SetData uses it to drop duplicates, and IsCurrent to recognise
// loads that belong to an earlier role.
std::string CharMainPage::shownRoleId() const {
    return data && data->RoleOrThemeModel ? data->RoleOrThemeModel->Id.value_or("") : std::string();
}

// With the default strength of -0.25 and limit of 80 the pictures move against the source: offsets
// 100 and 60 give 160 x -0.25 = -40, while a sum of 400 gives -100, held at -80. `maxOffset` must
// not be negative, since std::clamp needs its low bound at or below the high one.
float CharMainPage::FollowTarget(float illustration, float listDrag, float strength, float maxOffset) {
    return std::clamp((illustration + listDrag) * strength, -maxOffset, maxOffset);
}

// From 0 toward -40 with a frame of 0.016 s and speed 8 the factor is 0.128, so the step lands on
// -5.12. At speed 8 a frame of 0.125 s or longer reaches the target in one step; without the clamp
// it would overshoot. The snap ends an approach that would otherwise only keep getting closer.
float CharMainPage::FollowStep(float x, float target, float deltaTime, float speed) {
    const float t = std::clamp(deltaTime * speed, 0.0f, 1.0f);
    const float next = x + (target - x) * t;
    return std::abs(target - next) < 0.01f ? target : next;
}

// The assigned reference wins; otherwise it is the group's child 1, so a group with fewer than two
// children gives null. SecondPicture does the same with child 0.
engine::Image* CharMainPage::FirstPicture() const {
    if (engine::Image* image = imageBG.get()) return image;
    engine::Transform* group = imageBGGroup.get();
    return group && group->childCount() > 1 ? group->GetChild(1)->gameObject()->GetComponent<engine::Image>()
                                            : nullptr;
}

engine::Image* CharMainPage::SecondPicture() const {
    if (engine::Image* image = imageBG2.get()) return image;
    engine::Transform* group = imageBGGroup.get();
    return group && group->childCount() > 0 ? group->GetChild(0)->gameObject()->GetComponent<engine::Image>()
                                            : nullptr;
}

// Choosing the role already shown is ignored, so a repeated click does not restart its load or its
// music. Items without a model or with an empty id are dropped too.
void CharMainPage::SetData(std::shared_ptr<CharacterMainPageItemData> item) {
    if (!item || !item->RoleOrThemeModel) return;
    const std::string id = item->RoleOrThemeModel->Id.value_or("");
    if (id.empty() || id == shownRoleId()) return;
    // Has to be set before SetBgImage below, which ignores a role id that differs from the shown
    // one.
    data = item;
    if (engine::Text* name = roleNameText.get()) {
        const std::string key = item->RoleOrThemeModel->NameLangKey.value_or("");
        name->SetText(key.empty() ? id : LocaleManager::Text(key));
    }
    for (const auto& ref : mainBtnList)
        if (MainBtn* btn = ref.get()) btn->SetRarity(item->RoleOrThemeModel->Rarity);
    engine::Debug::Log("[CharMainPage] SetData completed for roleOrThemeId: " + id);
    // The empty illustration id leaves the choice to LoadRolePresentation, which looks at the
    // user's stored illustration first.
    SetBgImage(id, "");
}

// Also the handler of the illustration-change event, so a request for a role other than the shown
// one is ignored here.
void CharMainPage::SetBgImage(std::string roleId, std::string illustrationId) {
    if (roleId.empty() || roleId != shownRoleId()) return;
    engine::Task<void> run = RunBgImage(std::move(roleId), std::move(illustrationId));
    run.BindTo(this);
    // Reads the result to bring out an exception from the task. Cancellation is the normal end of
    // a replaced request and stays quiet; anything else is logged.
    run.OnCompleted([run] {
        try {
            run.Result();
        } catch (const engine::OperationCanceledException&) {
        } catch (...) {
            engine::Debug::LogException(std::current_exception());
        }
    });
}

// Asked after every wait in the loading code and again when the fade ends. OnDisable breaks all
// three conditions at once: it cancels the token, raises the version and drops the data, which
// leaves the shown id empty.
bool CharMainPage::IsCurrent(int version, const engine::CancellationToken& token,
                             const std::string& roleId) const {
    return !token.IsCancellationRequested() && version == bgRequestVersion && shownRoleId() == roleId;
}

void CharMainPage::StopPictureTweens() {
    if (engine::Image* a = FirstPicture()) engine::Tweens::Kill(a);
    if (engine::Image* b = SecondPicture()) engine::Tweens::Kill(b);
}

// Runs one background change; the latest call wins. It cancels the previous request, takes a new
// version and stops running fades before it picks the picture to load into. If either picture is
// missing it ends there, and the role's music and icon are not loaded either.
engine::Task<void> CharMainPage::RunBgImage(std::string roleId, std::string illustrationId) {
    engine::Ref<CharMainPage> self(this);
    if (_bgLoadCts) {
        _bgLoadCts->Cancel();
        _bgLoadCts.reset();
        ++bgRequestVersion;
    }
    _bgLoadCts = std::make_shared<engine::CancellationTokenSource>();
    const int version = ++bgRequestVersion;
    const engine::CancellationToken token = _bgLoadCts->Token();
    StopPictureTweens();
    if (RoleShardPanel* shard = roleShardPanel.get()) shard->SetPicture(nullptr);
    engine::Image* first = FirstPicture();
    engine::Image* second = SecondPicture();
    if (!first || !second) co_return;
    // The first load after the page opens has nothing to replace, so the picture appears at full
    // alpha without a fade. `isInit` is cleared only on success: after a failed or replaced load
    // the next request takes this branch again.
    if (isInit) {
        first->SetAlpha(0);
        second->SetAlpha(0);
        first->transform()->SetAsLastSibling();
        auto load = LoadRolePresentation(roleId, engine::Ref<engine::Image>(first), illustrationId, version, token);
        const bool ok = co_await load;
        CharMainPage* page = self.get();
        if (!page || !ok || !page->IsCurrent(version, token, roleId)) co_return;
        page->currentImageBG = first;
        first->SetAlpha(1);
        page->isInit = false;
        co_return;
    }
    // The two pictures take turns: with the first one current the load goes into the second, and
    // the other way round. `currentImageBG` changes only when a fade completes, so a request that
    // arrives during a fade keeps the same current picture and loads into the same target again.
    engine::Image* current = currentImageBG.get() ? currentImageBG.get() : first;
    engine::Image* next = current == first ? second : first;
    StopPictureTweens();
    current->SetAlpha(0);
    current->transform()->SetAsLastSibling();
    // The target stays invisible while it loads, so neither the sprite change nor the resize in
    // LoadRolePresentation can be seen.
    next->SetAlpha(0);
    engine::Ref<engine::Image> nextRef(next);
    auto load = LoadRolePresentation(roleId, nextRef, illustrationId, version, token);
    const bool ok = co_await load;
    CharMainPage* page = self.get();
    engine::Image* shown = nextRef.get();
    if (!page || !shown || !ok || !page->IsCurrent(version, token, roleId)) co_return;
    shown->transform()->SetAsLastSibling();
    // The callback holds references and the request's identity rather than `this`, because the
    // page may close or move on to another role during the one-second fade.
    engine::DOFade(shown, 1.0f, 1.0f).OnComplete([self, nextRef, version, token, roleId] {
        CharMainPage* p = self.get();
        if (p && nextRef.get() && p->IsCurrent(version, token, roleId)) p->currentImageBG = nextRef;
    });
}

// Loads the background, then the music, then the icon, and checks after each wait that the request
// still counts. The result is true only if the background was set and the request is still
// current. A background that fails to load does not stop the music and the icon, but the caller
// will then not reveal the picture.
engine::Task<bool> CharMainPage::LoadRolePresentation(std::string roleId, engine::Ref<engine::Image> image,
                                                      std::string illustrationId, int requestVersion,
                                                      engine::CancellationToken token) {
    engine::Ref<CharMainPage> self(this);
    UserRoleOrThemeGameModel* user = ImagePackGameController::GetUserRoleOrTheme(roleId);
    // An explicit id comes before the user's stored one. When either is empty or the role has no
    // user record, the first illustration is taken below; without a user record that holds even
    // for an explicit id.
    const std::string chosen =
        !illustrationId.empty() ? illustrationId : (user ? user->CharacterIllustrationId : std::string());
    RoleAddressableManager* catalogue = RoleAddressableManager::Instance();
    std::shared_ptr<RoleSO> record = catalogue ? catalogue->FindSO(roleId) : nullptr;
    if (!record || record->CharacterIllustrations.empty()) co_return false;
    const CharacterIllustrationItem* ill = nullptr;
    if (!user || chosen.empty()) {
        ill = &record->CharacterIllustrations.front();
    } else {
        // An id that matches nothing leaves `ill` null and the load returns false; there is no
        // fallback to the first illustration here. If several entries share the id, the last one
        // is used.
        for (const CharacterIllustrationItem& candidate : record->CharacterIllustrations)
            if (candidate.RoleIllustrationId == chosen) ill = &candidate;
    }
    if (!ill) co_return false;
    const CharacterIllustrationItem picked = *ill;  // the record may be reloaded while we wait
    bool loaded = false;
    if (!picked.Background.empty() && image.get()) {
        // Passed by address, so it has to outlive the wait; as a local of the coroutine it does.
        const engine::AssetReference reference(picked.Background);
        auto load = AddressableAssetHelper::LoadAssetReferenceSprite(&reference, this, BackgroundSlot(image.get()),
                                                                     token);
        std::shared_ptr<engine::Sprite> sprite = co_await load;
        CharMainPage* page = self.get();
        engine::Image* picture = image.get();
        if (sprite && page && picture && page->IsCurrent(requestVersion, token, roleId)) {
            picture->SetSprite(sprite);
            // Fit height: the picture takes its parent's height and the sprite's aspect.
            auto* rect = dynamic_cast<engine::RectTransform*>(picture->transform());
            auto* parent = rect ? dynamic_cast<engine::RectTransform*>(rect->parent()) : nullptr;
            if (rect && parent) {
                // A 1920 x 1080 sprite under a parent 1440 high has an aspect of about 1.78 and
                // becomes 2560 x 1440; the width may exceed the parent's. A sprite with zero
                // height counts as square, which avoids a division by zero.
                const float w = sprite->rect().width, h = sprite->rect().height;
                const float aspect = h > 0 ? w / h : 1.0f;
                engine::Debug::Log(
                    fmt::format("[CharMainPage] FitHeight - width: {0}, height: {1}, aspect: {2}", w, h, aspect));
                const float parentHeight = parent->rect().height;
                engine::Debug::Log(fmt::format("[CharMainPage] FitHeight - parentHeight: {0}, aspect: {1}",
                                               parentHeight, aspect));
                rect->SetSizeDelta({aspect * parentHeight, parentHeight});
            }
            loaded = true;
        }
    }
    CharMainPage* page = self.get();
    if (!page || !page->IsCurrent(requestVersion, token, roleId)) co_return false;
    if (!picked.RoleIllustrationBGM.empty()) {
        const engine::AssetReference music(picked.RoleIllustrationBGM);
        auto load = AddressableAssetHelper::LoadAssetReference<engine::AudioClip>(&music, page, "RoleBgm", token);
        std::shared_ptr<engine::AudioClip> clip = co_await load;
        // `page` is fetched anew after each wait, since the object may have been destroyed in the
        // meantime.
        page = self.get();
        if (!page || !page->IsCurrent(requestVersion, token, roleId)) co_return false;
        if (clip) BgmManager::Instance()->ChangeBgm(clip);
    }
    if (!picked.RoleIllustrationIcon.empty()) {
        const engine::AssetReference icon(picked.RoleIllustrationIcon);
        auto load = AddressableAssetHelper::LoadAssetReferenceSprite(&icon, page, "RoleIcon", token);
        std::shared_ptr<engine::Sprite> sprite = co_await load;
        page = self.get();
        if (!page) co_return false;
        if (sprite && page->IsCurrent(requestVersion, token, roleId))
            if (RoleShardPanel* shard = page->roleShardPanel.get()) shard->SetPicture(sprite);
    }
    // A request replaced during the icon load skips the icon above and is turned into false here.
    co_return loaded && page->IsCurrent(requestVersion, token, roleId);
}

// Keeps at most one section open. Going from section A to B deselects A silently; a notified
// deselect would arrive here while A is still the current type and close the panel first. Clicking
// the open section again closes it.
void CharMainPage::OnSectionButton(CharMainBtnType type, bool selected) {
    if (selected) {
        for (const auto& ref : mainBtnList)
            if (MainBtn* btn = ref.get(); btn && btn->btnType != type) btn->SetSelected(false, false);
        currentBtnType = type;
        ShowInfoPanel(type);
    } else if (type == currentBtnType) {
        currentBtnType = CharMainBtnType::None;
        HideInfoPanel();
    }
}

// The panel is given its section even when it is already open, so switching sections changes the
// content without replaying the opening tween or raising the move event again.
void CharMainPage::ShowInfoPanel(CharMainBtnType type) {
    if (type == CharMainBtnType::None) return;
    CharacterPanel* panel = characterPanel.get();
    if (panel) panel->SetRoleId(type);
    if (roleDetailShow) return;
    if (panel) {
        engine::Tweens::Kill(panel->transform());
        engine::DOScale(panel->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    }
    EventManager::ChangeCharacterIllustrationMove(true);
    roleDetailShow = true;
}

// The guard means the move event is raised once per closing; closing an already closed panel does
// nothing.
void CharMainPage::HideInfoPanel() {
    if (!roleDetailShow) return;
    if (CharacterPanel* panel = characterPanel.get()) {
        engine::Tweens::Kill(panel->transform());
        engine::DOScale(panel->transform(), 0.0f, 0.1f);
    }
    EventManager::ChangeCharacterIllustrationMove(false);
    roleDetailShow = false;
}

// Runs once, before the first follow step moves the group. Measuring again later would take a
// drifted position for the rest position, and the offsets would add up. A RectTransform is
// measured by its anchored position, anything else by its local position, and Update and OnDisable
// make the same distinction.
void CharMainPage::CaptureGroupRest() {
    if (hasImageBGGroupBasePosition) return;
    engine::Transform* group = imageBGGroup.get();
    if (!group) return;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(group))
        imageBGGroupBaseAnchoredPosition = rect->anchoredPosition();
    else
        imageBGGroupBaseLocalPosition = group->localPosition();
    hasImageBGGroupBasePosition = true;
}

void CharMainPage::Update() {
    CaptureGroupRest();
    engine::Transform* group = imageBGGroup.get();
    if (!group || !hasImageBGGroupBasePosition) return;
    // Recomputed each frame from the last offsets the two events delivered. It is relative to the
    // rest position: a rest x of 10 and an offset of -40 make the group head for -30.
    targetBackgroundOffsetX =
        FollowTarget(targetIllustrationBackgroundSourceOffsetX, targetListDragBackgroundSourceOffsetX,
                     backgroundFollowStrength, backgroundFollowMaxOffsetX);
    const float dt = engine::Time::deltaTime();
    if (auto* rect = dynamic_cast<engine::RectTransform*>(group)) {
        const glm::vec2 at = rect->anchoredPosition();
        const glm::vec2 rest = imageBGGroupBaseAnchoredPosition;
        // Only x follows the offset; y eases back to its rest value with the same factor.
        const float t = std::clamp(dt * backgroundFollowSmoothSpeed, 0.0f, 1.0f);
        rect->SetAnchoredPosition({FollowStep(at.x, rest.x + targetBackgroundOffsetX, dt, backgroundFollowSmoothSpeed),
                                   at.y + (rest.y - at.y) * t});
    } else {
        const glm::vec3 at = group->localPosition();
        const glm::vec3 rest = imageBGGroupBaseLocalPosition;
        const float t = std::clamp(dt * backgroundFollowSmoothSpeed, 0.0f, 1.0f);
        group->SetLocalPosition({FollowStep(at.x, rest.x + targetBackgroundOffsetX, dt, backgroundFollowSmoothSpeed),
                                 at.y + (rest.y - at.y) * t, at.z + (rest.z - at.z) * t});
    }
}

void CharMainPage::OnEnable() {
    // Both pictures stay hidden until the first role's background has loaded.
    if (engine::Image* a = FirstPicture()) a->SetAlpha(0);
    if (engine::Image* b = SecondPicture()) b->SetAlpha(0);
    // The flag pairs each subscription with one removal in OnDisable, so no handler is added
    // twice.
    if (!subscribed_) {
        EventManager::OnClickCharacterIllustration.Subscribe(engine::Bind<&CharMainPage::SetData>(this));
        EventManager::OnChangeCharacterIllustration.Subscribe(engine::Bind<&CharMainPage::SetBgImage>(this));
        EventManager::OnChangeCharacterIllustrationBackgroundOffsetX.Subscribe(
            engine::Bind<&CharMainPage::OnIllustrationOffset>(this));
        EventManager::OnChangeCharacterListDragBackgroundOffsetX.Subscribe(
            engine::Bind<&CharMainPage::OnListDragOffset>(this));
        subscribed_ = true;
    }
    roleDetailShow = false;
    if (CharacterPanel* panel = characterPanel.get()) panel->transform()->SetLocalScale(glm::vec3(0));
    EventManager::ChangeCharacterIllustrationMove(false);
    // Done once for the page's lifetime and not undone in OnDisable. The callbacks hold a
    // reference instead of `this`, so a button that outlives the page finds null and does nothing.
    if (!_roleSelectionBound) {
        _roleSelectionBound = true;
        engine::Ref<CharMainPage> self(this);
        for (const auto& ref : mainBtnList)
            if (MainBtn* btn = ref.get())
                btn->_clickCallback = [self](CharMainBtnType type, bool selected) {
                    if (CharMainPage* page = self.get()) page->OnSectionButton(type, selected);
                };
    }
}

// Takes the page back to its unopened state. Events are cut off first so that no new request can
// begin, then the running one is cancelled, and only after that are assets, tweens and pictures
// cleared.
void CharMainPage::OnDisable() {
    if (subscribed_) {
        EventManager::OnClickCharacterIllustration.Unsubscribe(engine::Bind<&CharMainPage::SetData>(this));
        EventManager::OnChangeCharacterIllustration.Unsubscribe(engine::Bind<&CharMainPage::SetBgImage>(this));
        EventManager::OnChangeCharacterIllustrationBackgroundOffsetX.Unsubscribe(
            engine::Bind<&CharMainPage::OnIllustrationOffset>(this));
        EventManager::OnChangeCharacterListDragBackgroundOffsetX.Unsubscribe(
            engine::Bind<&CharMainPage::OnListDragOffset>(this));
        subscribed_ = false;
    }
    if (_bgLoadCts) {
        _bgLoadCts->Cancel();
        _bgLoadCts.reset();
    }
    // Needed besides the cancellation: it also invalidates a fade callback or a load that holds
    // the old version.
    ++bgRequestVersion;
    AddressableAssetHelper::ReleaseAll(this);
    if (RoleShardPanel* shard = roleShardPanel.get()) shard->SetPicture(nullptr);
    StopPictureTweens();
    if (CharacterPanel* panel = characterPanel.get()) engine::Tweens::Kill(panel->transform());
    if (engine::GameObject* area = illustrationPanel.get()) engine::Tweens::Kill(area->transform());
    for (engine::Image* picture : {FirstPicture(), SecondPicture()})
        if (picture) {
            picture->SetSprite(nullptr);
            picture->SetAlpha(0);
        }
    targetIllustrationBackgroundSourceOffsetX = 0;
    targetListDragBackgroundSourceOffsetX = 0;
    targetBackgroundOffsetX = 0;
    // Puts the group back exactly at rest, so the drift of this visit does not show at the next
    // opening. Nothing was measured if Update never ran, and then the group stays where it is.
    if (engine::Transform* group = imageBGGroup.get()) {
        engine::Tweens::Kill(group);
        if (hasImageBGGroupBasePosition) {
            if (auto* rect = dynamic_cast<engine::RectTransform*>(group))
                rect->SetAnchoredPosition(imageBGGroupBaseAnchoredPosition);
            else
                group->SetLocalPosition(imageBGGroupBaseLocalPosition);
        }
    }
    // Without this, choosing the same role after reopening would be dropped by SetData as a
    // duplicate and the pictures would stay empty.
    data.reset();
    currentImageBG = engine::Ref<engine::Image>();
    isInit = true;
    // Replaces the role's music with the first home track; an empty list leaves the music as it
    // is.
    if (BgmManager* music = BgmManager::Existing(); music && !music->HomeSceneBgmClips.empty())
        music->ChangeBgm(music->HomeSceneBgmClips[0]);
    roleDetailShow = false;
    currentBtnType = CharMainBtnType::None;
    if (CharacterPanel* panel = characterPanel.get()) panel->transform()->SetLocalScale(glm::vec3(0));
    EventManager::ChangeCharacterIllustrationMove(false);
}

// Cancels a load that is still waiting and gives up the assets held under this page; after an
// OnDisable the source is already null and only the release remains.
void CharMainPage::OnDestroy() {
    if (_bgLoadCts) _bgLoadCts->Cancel();
    AddressableAssetHelper::ReleaseAll(this);
}

}  // namespace game
