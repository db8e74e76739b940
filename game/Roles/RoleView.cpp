/*
 * Binds a role to the card and fills its widgets. The three setters store the display options and
 * end in Bind, which copies the role, asks for its unlock state and starts a detached Refresh.
 * Refresh waits for the avatar, then starts the cover on its own and writes the texts and styles
 * from whatever role is bound by then. OnDisable cancels the loads and gives up their assets, and
 * OnEnable refreshes again from the stored copy. Code that resumes after a wait goes through a
 * Ref, since the card may have been destroyed meanwhile.
 */
#include "game/Roles/RoleView.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Core/AddressableAssetHelper.h"
#include "game/Core/Cache.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LocalRes/LocalResController.h"
#include "game/LocalRes/LocalResData.h"
#include "game/Locale/LocaleManager.h"
#include "game/Network/NetworkService.h"
#include "game/Roles/RoleAddressableManager.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Layers/LAYERS.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Async.h"
#include "engine/content/AssetReference.h"
#include "engine/content/ContentSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

#include <cctype>
#include <filesystem>
#include <mutex>
#include <set>

namespace game {

namespace {

// A missing key and an empty one both give an empty string, which lets Refresh test the result
// once before falling back to the role's id.
std::string Localized(const std::optional<std::string>& key) {
    return key && !key->empty() ? LocaleManager::Text(*key) : std::string();
}

void SetText(const engine::Ref<engine::Text>& field, const std::string& text) {
    if (engine::Text* t = field.get()) t->SetText(text);
}

// A sprite that is not in the library leaves the image as it was, with a warning, instead of
// blanking it.
void SetBuiltIn(const engine::Ref<engine::Image>& image, const std::string& path) {
    engine::Image* target = image.get();
    if (!target) return;
    if (engine::SpriteLibrary::Has(path))
        target->SetSprite(engine::SpriteLibrary::GetShared(path));
    else
        engine::Debug::LogWarning("[RoleView] missing built-in sprite " + path);
}

// The rarity backdrop's three layers: R, SR and SSR have theirs, other rarities keep what they show.
std::optional<int> RarityBgIndex(Rarity rarity) {
    switch (rarity) {
        case Rarity::R:
            return 1;
        case Rarity::SR:
            return 2;
        case Rarity::SSR:
            return 3;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Each separator is added together with the part after it, so an absent part leaves no stray
// comma: info "A" with no birthday, origin "B" and no description gives "A, B".
std::string RoleView::InfoLine(const RoleOrThemeModel& role, const std::string& otherInfo) {
    std::string line = otherInfo;
    if (role.Birthday && !role.Birthday->empty()) line += " | " + LocaleManager::Text(*role.Birthday);
    if (role.IpAddressLangKey && !role.IpAddressLangKey->empty())
        line += ", " + LocaleManager::Text(*role.IpAddressLangKey);
    if (role.SimpleDescLangKey && !role.SimpleDescLangKey->empty())
        line += ", " + LocaleManager::Text(*role.SimpleDescLangKey);
    return line;
}

// The id becomes part of a file name, so the allowed characters leave out dots and path
// separators: "role_7" gives "Chars/role_7_cover.png" under the data folder, while "../x" gives an
// empty path. Callers must treat empty as no local picture.
std::string RoleView::AvatarFilePath(const std::string& roleId) {
    bool safe = !roleId.empty() && roleId.size() <= 64;
    for (char c : roleId)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') safe = false;
    if (!safe) {
        // One warning per id: a list of cards would repeat it on every refresh.
        static std::mutex guard;
        static std::set<std::string> warned;
        // The set is shared by all cards, so the lock covers both the lookup and the insertion.
        std::lock_guard lock(guard);
        if (warned.insert(roleId).second)
            engine::Debug::LogWarning(
                "[RoleView] role id unfit for an avatar file name, default picture kept: " + roleId);
        return {};
    }
    return (std::filesystem::path(engine::Application::persistentDataPath()) / "Chars" /
            (roleId + "_cover.png"))
        .string();
}

RoleView::RoleView(const RoleView& other) = default;

engine::GameObject* RoleView::RedDotObj() const {
    return redDotPoint.get();
}

// Without a bound role or an id the badge key is empty.
std::string RoleView::Key() const {
    if (!roleData || !roleData->Id) return {};
    return HongdianKeyController::GetRoleOrThemeKey(roleData->Id).value_or("");
}

// Clearing avatarKey makes UpdateAvatar use the role's own address or local file. The options must
// be stored before Bind, which reads isMainCharacterUnlock and starts the refresh. A null role
// changes nothing on the card.
void RoleView::SetData(const RoleOrThemeModel* role, const std::string& info, bool hasaite, bool mainUnlock) {
    if (!role) {
        engine::Debug::LogError("[RoleView] SetData failed, role is null");
        return;
    }
    avatarKey.clear();
    otherInfo = info;
    isHasaite = hasaite;
    isMainCharacterUnlock = mainUnlock;
    Bind(*role);
}

// Like SetData, but a non-empty key takes precedence over the role's own avatar: UpdateAvatar
// looks it up among the prize sprites and then loads it as a content asset. An empty key behaves
// as SetData does.
void RoleView::SetDataWithImageKey(const RoleOrThemeModel* role, const std::string& key,
                                   const std::string& info, bool hasaite, bool mainUnlock) {
    if (!role) {
        engine::Debug::LogError("[RoleView] SetData failed, role is null");
        return;
    }
    avatarKey = key;
    otherInfo = info;
    isHasaite = hasaite;
    isMainCharacterUnlock = mainUnlock;
    Bind(*role);
}

// Looks the role up by id and then binds it as SetData would.
void RoleView::SetId(const std::string& id, const std::string& info, bool hasaite, bool mainUnlock) {
    avatarKey.clear();
    otherInfo = info;
    isHasaite = hasaite;
    isMainCharacterUnlock = mainUnlock;
    const RoleOrThemeModel* role = ImagePackGameController::GetRoleOrTheme(id);
    if (!role) {
        // The texts stay as they were; the refresh has nothing to show.
        engine::Debug::LogWarning("[RoleView] Refresh failed: no role or theme " + id);
        unlockDetail = ImagePackGameController::GetRoleOrThemeMainCanPlayConfig(id, mainUnlock).detail;
        return;
    }
    Bind(*role);
}

// The copy and the unlock detail come before the refresh, because Refresh hands the detail to the
// unlock widget and UpdateStyleByDifficulty picks the name plate from it.
void RoleView::Bind(const RoleOrThemeModel& role) {
    roleData = role;
    unlockDetail =
        ImagePackGameController::GetRoleOrThemeMainCanPlayConfig(role.Id.value_or(""), isMainCharacterUnlock)
            .detail;
    StartRefresh();
}

// Runs Refresh detached. The card travels as a coroutine parameter, not as a lambda capture:
// parameters are copied into the coroutine's frame, whereas captures would die with the temporary
// lambda at the first suspension. Nobody awaits the task, so errors are logged here, and a
// cancellation ends it quietly.
void RoleView::StartRefresh() {
    engine::Ref<RoleView> self(this);
    [](engine::Ref<RoleView> card) -> engine::Task<void> {
        try {
            if (RoleView* view = card.get()) {
                auto refresh = view->Refresh();
                co_await refresh;
            }
        } catch (const engine::OperationCanceledException&) {
        } catch (...) {
            engine::Debug::LogError("[RoleView] Refresh failed: " +
                                    engine::DescribeException(std::current_exception()));
        }
    }(self)
                                          .Forget();
}

// Several refreshes can overlap when the card is rebound during a load. Each one reads roleData
// again after the avatar wait, so a late one writes the current role's texts, not those it started
// with.
engine::Task<void> RoleView::Refresh() {
    engine::Ref<RoleView> self(this);
    auto avatar = UpdateAvatar();
    co_await avatar;
    RoleView* view = self.get();
    if (!view || !view->roleData) co_return;
    // Not awaited, so a slow cover does not hold back the texts. BindTo ties the task to the card.
    view->UpdateCover().BindTo(view).Forget();
    // The reference into roleData holds because nothing below suspends; a wait added after this
    // point would need the card and the role fetched again.
    const RoleOrThemeModel& role = *view->roleData;
    if (game::UnlockView* unlock = view->UnlockView.get())
        unlock->SetData(view->unlockDetail, ShowUnlockInfo::All);
    std::string name = Localized(role.NameLangKey);
    if (name.empty()) name = role.Id.value_or("");
    // With isHasaite set, a name "Lin" is shown as "@Lin"; the id used as a fallback gets the same
    // prefix.
    SetText(view->NameLangKey, view->isHasaite ? "@" + name : name);
    SetText(view->BirthdayLangKey, role.Birthday.value_or(""));
    // The backdrop is tied to the rarity label: a card without that label keeps its backdrop as
    // built.
    if (view->RarityLangKey.get()) {
        SetText(view->RarityLangKey, LocaleManager::Text(std::string(engine::json::EnumName(role.Rarity))));
        view->UpdateRarityBg();
    }
    SetText(view->IpAddressLangKey, Localized(role.IpAddressLangKey));
    SetText(view->SimpleDescLangKey, Localized(role.SimpleDescLangKey));
    SetText(view->DetailDescLangKey, Localized(role.DetailDescLangKey));
    view->UpdateStyleByDifficulty();
    SetText(view->RoleInfoComboLangKey, InfoLine(role, view->otherInfo));
}

// Resetting the handle makes a second call harmless, which matters because disabling and
// destroying both come here.
void RoleView::ReleaseAvatarAsset() {
    if (avatarHandle.IsValid()) avatarHandle.Release();
    avatarHandle = {};
}

// Picks the avatar from one of several sources. With no avatarKey it is the role's web or media
// address, else the cover file saved under the role's id. With a key it is a built-in prize
// sprite, else a content asset, the one source that needs avatarHandle. When a source has nothing
// to offer, the frame keeps the default texture set at the start.
engine::Task<void> RoleView::UpdateAvatar() {
    ImageFrame* frame = imageFrameAvatar.get();
    if (!roleData || !frame) co_return;
    engine::Ref<RoleView> self(this);
    engine::Ref<ImageFrame> frameRef(frame);
    // Done before any wait, so the previous role's picture is not shown while the new one loads.
    frame->ResetTextureToDefault();
    // The old source is cancelled before it is replaced: the earlier load holds a token of that
    // source and sees the cancellation when it resumes, while this load starts with a fresh one.
    if (avatarCts) avatarCts->Cancel();
    avatarCts = std::make_shared<engine::CancellationTokenSource>();
    engine::CancellationToken token = avatarCts->Token();
    const std::string avatar = roleData->Avatar.value_or("");
    const std::string id = roleData->Id.value_or("");
    engine::Debug::Log("[RoleView] UpdateAvatar called with avatarKey: " + avatarKey +
                       ", roleData.Avatar: " + avatar);
    if (avatarKey.empty()) {
        // A URL, or a path of the media host (joined to its address by the one media URL rule).
        if (avatar.rfind("http", 0) == 0 || avatar.rfind('/', 0) == 0) {
            auto load = frame->SetUrlMedia(avatar);
            co_await load;
            co_return;
        }
        const std::string path = AvatarFilePath(id);
        if (path.empty()) co_return;
        // With an error code, exists reports a file system failure as false instead of throwing,
        // and the default picture stays.
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) co_return;
        if (std::shared_ptr<engine::Texture2D> texture =
                NetworkService::LocalStorage::LoadTextureFromFile(path)) {
            frame->SetTexture(texture);
            engine::Debug::Log("[RoleView] 使用已存在的头像: " + path);
        }
        co_return;
    }
    // A handle from an earlier key has to go before avatarHandle is overwritten below, or its
    // asset could no longer be released.
    ReleaseAvatarAsset();
    // A copy, because avatarKey can change during the wait and is compared with this value
    // afterwards.
    const std::string key = avatarKey;
    // Built-in prize sprites are tried first, as they need no handle and no wait. A matching key
    // ends the search even when its sprite is missing, so it does not fall through to the content
    // system.
    for (const LocalResModel& entry : LocalResData::DEFAULT_PRIZE_SPRITE_PATH()) {
        if (entry.Key != key) continue;
        if (engine::SpriteLibrary::Has(entry.Value))
            frame->SetTexture(engine::SpriteLibrary::GetShared(entry.Value)->textureShared());
        else
            engine::Debug::LogWarning("[RoleView] 未找到本地头像资源: " + key + ", path: " + entry.Value);
        co_return;
    }
    engine::AsyncOperationHandle<engine::Sprite> handle =
        engine::ContentSystem::LoadAssetAsync<engine::Sprite>(key);
    // Stored before the wait, so that disabling the card in the meantime can release the asset.
    avatarHandle = handle;
    auto done = engine::WaitUntil([handle] { return handle.IsDone(); });
    co_await done;
    RoleView* view = self.get();
    // The answer is outdated if the card is gone, a newer load or OnDisable cancelled the token,
    // the card is inactive, or another key was bound.
    if (!view || token.IsCancellationRequested() || !view->isActiveAndEnabled() || view->avatarKey != key) {
        // A newer load keeps its own asset: only this one's goes.
        engine::AsyncOperationHandle<engine::Sprite> stale = handle;
        stale.Release();
        // Cleared only while it still names this load, so ReleaseAvatarAsset does not release it
        // again; a newer load's handle is left alone.
        if (view && view->avatarHandle == handle) view->avatarHandle = {};
        co_return;
    }
    std::shared_ptr<engine::Sprite> sprite = handle.Result();
    // A load that finished without a sprite still holds a handle, which is given back here.
    if (!sprite) {
        view->ReleaseAvatarAsset();
        engine::Debug::LogWarning("[RoleView] 未找到视频资源: " + key);
        co_return;
    }
    engine::Debug::Log("[RoleView] 成功加载视频资源: " + key);
    // The handle stays held after success, because the frame shows the sprite's texture. It is
    // released by the next keyed load or when the card is disabled or destroyed.
    if (ImageFrame* f = frameRef.get()) f->SetTexture(sprite->textureShared());
}

// Shows the role's cover address, or the first illustration of its catalogue record when there is
// no address or GetISB is true.
engine::Task<void> RoleView::UpdateCover() {
    engine::Debug::Log("[RoleView] 开始加载封面资源");
    // Comes before the early exits, so a new binding cancels the older cover load even if it has
    // nothing to load itself.
    if (coverCts) coverCts->Cancel();
    coverCts = std::make_shared<engine::CancellationTokenSource>();
    engine::CancellationToken token = coverCts->Token();
    ImageFrame* frame = imageFrameCover.get();
    if (!frame || !roleData) co_return;
    engine::Ref<RoleView> self(this);
    engine::Ref<ImageFrame> frameRef(frame);
    ConfigurationManager* config = ConfigurationManager::Instance();
    // Without a cover address the card shows the role's first illustration, as in variant B.
    if ((!config || !config->GetISB()) && roleData->Cover && !roleData->Cover->empty()) {
        // The address replaces an illustration loaded earlier, so the slot's sprite is no longer
        // needed.
        AddressableAssetHelper::Release(this, CoverSlot);
        auto load = frame->SetUrlMedia(roleData->Cover.value_or(""));
        co_await load;
        co_return;
    }
    // The task runs detached from Refresh, so a failed illustration is logged here and leaves the
    // card's texts unaffected.
    try {
        RoleAddressableManager* catalogue = RoleAddressableManager::Instance();
        std::shared_ptr<RoleSO> record = catalogue ? catalogue->FindSO(roleData->Id.value_or("")) : nullptr;
        if (!record || record->CharacterIllustrations.empty() ||
            record->CharacterIllustrations.front().RoleIllustration.empty()) {
            engine::Debug::LogWarning("[RoleView] 未找到封面资源");
            co_return;
        }
        // The loader receives this object's address; as a local of the coroutine it lives on
        // across the wait below.
        const engine::AssetReference reference(record->CharacterIllustrations.front().RoleIllustration);
        // The slot is registered under this card, which is how ReleaseAll(this) in OnDisable and
        // OnDestroy finds the sprite.
        auto load = AddressableAssetHelper::LoadAssetReferenceSprite(&reference, this, CoverSlot, token);
        std::shared_ptr<engine::Sprite> sprite = co_await load;
        if (!sprite) {
            engine::Debug::LogWarning("[RoleView] 未能加载封面资源");
            co_return;
        }
        engine::Debug::Log("[RoleView] 成功加载封面资源");
        RoleView* view = self.get();
        ImageFrame* f = frameRef.get();
        // Checked after the wait, since by now the card may be disabled, destroyed or bound to
        // another role.
        if (token.IsCancellationRequested() || !view || !view->isActiveAndEnabled() || !f) co_return;
        f->SetTexture(sprite->textureShared());
    } catch (const engine::OperationCanceledException&) {
    } catch (...) {
        engine::Debug::LogWarning("[RoleView] 加载封面资源失败, 异常: " +
                                  engine::DescribeException(std::current_exception()));
    }
}

// The backdrop and its mask are both required, the decoration is optional. SR has index 2 and so
// takes CFL2, CFI2 and CFD2; a rarity without an index changes nothing, so a reused card keeps the
// former look.
void RoleView::UpdateRarityBg() {
    if (!roleData || !RoleBg.get() || !RoleBgMask.get()) return;
    const std::optional<int> index = RarityBgIndex(roleData->Rarity);
    if (!index) return;
    const std::string n = std::to_string(*index);
    SetBuiltIn(RoleBg, "Image/Role/CFL" + n);
    SetBuiltIn(RoleBgMask, "Image/Role/CFI" + n);
    SetBuiltIn(RoleBgDecoration, "Image/Role/CFD" + n);
}

// Gives the avatar the default mask and border, then picks the name plate by the difficulty of the
// main pack's level. A card with customAvatarFrame set skips all of it, the plate included. If the
// pack or its level data is missing, the plate stays as it is.
void RoleView::UpdateStyleByDifficulty() {
    ImageFrame* frame = imageFrameAvatar.get();
    if (!frame || customAvatarFrame || !roleData) return;
    if (engine::SpriteLibrary::Has("Image/Role/defaultMask"))
        frame->SetMaskImage(engine::SpriteLibrary::GetShared("Image/Role/defaultMask"));
    if (engine::SpriteLibrary::Has("Image/Role/defaultBorder2"))
        frame->SetBorderImage(engine::SpriteLibrary::GetShared("Image/Role/defaultBorder2"));
    const ImagePackGameModel* pack =
        ImagePackGameController::GetRoleOrThemeMainConfig(roleData->Id.value_or(""));
    if (!pack || !pack->Id) return;
    std::optional<UserLevelDataModel> level =
        ImagePackGameController::GetImagePackGameSubLevelData(*pack->Id, true);
    if (!level) return;
    const bool unlocked = unlockDetail && unlockDetail->IsUnlock;
    // Key 0 is kept for locked roles, so difficulties move up by one: an unlocked role whose
    // difficulty has value 2 uses plate "3". A missing unlock detail counts as locked.
    const int index = unlocked ? static_cast<int>(level->Difficulty) + 1 : 0;
    if ((roleData->PkgType == PkgType::Role || roleData->PkgType == PkgType::Subject) && NameBg.get())
        if (auto sprite = LocalResController::GetResource(LocalResType::NameStyle, std::to_string(index)))
            NameBg->SetSprite(sprite);
}

void RoleView::UpdateSkin() {
    ImageFrame* frame = imageFrameAvatar.get();
    if (!frame || !roleData) return;
    game::UnlockView* unlock = UnlockView.get();
    // No unlock widget counts as locked, but a widget that has no data yet counts as unlocked.
    const bool locked = !unlock || (unlock->unlockData && !unlock->unlockData->IsUnlock);
    // Same shift as for the difficulty, here with the rarity: value 2 gives key "3" when unlocked
    // and "0" when locked.
    const int index = locked ? 0 : static_cast<int>(roleData->Rarity) + 1;
    LocalResType mask, border;
    if (roleData->PkgType == PkgType::Subject) {
        mask = LocalResType::ThemeMaskStyle;
        border = LocalResType::ThemeBorderStyle;
    } else if (roleData->PkgType == PkgType::Role) {
        mask = LocalResType::RoleMaskStyle;
        border = LocalResType::RoleBorderStyle;
    } else {
        // Other package types have no mask or border style, so the name plate is left alone too.
        return;
    }
    const std::string key = std::to_string(index);
    if (auto sprite = LocalResController::GetResource(mask, key)) frame->SetMaskImage(sprite);
    if (auto sprite = LocalResController::GetResource(border, key)) frame->SetBorderImage(sprite);
    if (engine::Image* plate = NameBg.get())
        if (auto sprite = LocalResController::GetResource(LocalResType::NameStyle, key))
            plate->SetSprite(sprite);
}

// Uses the rarity value itself as the key, without UpdateSkin's shift and without regard to the
// lock: value 2 takes plate "2" here.
void RoleView::UpdateNameBg() {
    if (!roleData) return;
    if (engine::Image* plate = NameBg.get())
        if (auto sprite = LocalResController::GetResource(LocalResType::NameStyle,
                                                          std::to_string(static_cast<int>(roleData->Rarity))))
            plate->SetSprite(sprite);
}

void RoleView::OpenCharMainPage() {
    Pages* pages = Pages::Instance();
    if (!pages || !roleData) return;
    // The id is copied for the callback, which then depends neither on this card nor on a later
    // binding.
    const std::string id = roleData->Id.value_or("");
    pages->Open(LAYERS::RolesMainPagePanel, true, true, {},
                [id](engine::Transform*) { Cache::current_SelectedRoleOrThemeId = id; });
}

void RoleView::OnEnable() {
    RedDot::OnEnable();
    if (engine::Button* button = RoleInfoButton.get()) {
        // Removing first keeps a single registration, so one click opens the page once.
        button->onClick().RemoveListener(engine::Bind<&RoleView::OpenCharMainPage>(this));
        button->onClick().AddListener(engine::Bind<&RoleView::OpenCharMainPage>(this));
    }
    // Disabling released the pictures, so a card that already has a role must load them again.
    if (roleData) StartRefresh();
}

void RoleView::OnDisable() {
    RedDot::OnDisable();
    if (engine::Button* button = RoleInfoButton.get())
        button->onClick().RemoveListener(engine::Bind<&RoleView::OpenCharMainPage>(this));
    AddressableAssetHelper::ReleaseAll(this);
    if (avatarCts) avatarCts->Cancel();
    if (coverCts) coverCts->Cancel();
    ReleaseAvatarAsset();
    // The illustration's sprite was released above, so the frame goes back to its default texture
    // and does not keep showing it.
    if (ImageFrame* cover = imageFrameCover.get()) cover->ResetTextureToDefault();
}

// Repeats the clean-up of OnDisable, which is harmless when that has already run, and then drops
// the cancellation sources.
void RoleView::OnDestroy() {
    RedDot::OnDestroy();
    AddressableAssetHelper::ReleaseAll(this);
    if (avatarCts) avatarCts->Cancel();
    if (coverCts) coverCts->Cancel();
    avatarCts.reset();
    coverCts.reset();
    ReleaseAvatarAsset();
}

}  // namespace game
