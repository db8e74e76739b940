/*
 * Binds one pack to the panel and draws it as soon as its package data can be found. SetData
 * stores the configuration, raises the version and starts a refresh, which polls once a frame for
 * the package, then sets skin and texts and loads the avatar last. The version tells a waiting
 * refresh that a newer binding has replaced it.
 */
#include "game/ImagePacks/ImagePackRoleInfoView.h"

#include "game/Core/Cache.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackTexts.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Async.h"
#include "engine/log/Debug.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <exception>

namespace game {

namespace {

const char* TypeName(PkgType type) {
    // Every type other than Subject uses the Role pictures.
    return type == PkgType::Subject ? "Subject" : "Role";
}

}  // namespace

std::string ImagePackRoleInfoView::MaskSprite(PkgType type) {
    return fmt::format("Image/ImagePackSkin/{0}", TypeName(type));
}

std::string ImagePackRoleInfoView::BorderSprite(PkgType type, int skin) {
    return fmt::format("Image/ImagePackSkin/{0}border{1}", TypeName(type), skin);
}

void ImagePackRoleInfoView::SetData(const std::string& imagePackGameId) {
    packId_ = imagePackGameId;
    complete_ = false;
    const ImagePackGameModel* config = ImagePackGameController::GetImagePackGameConfig(imagePackGameId);
    // Keeps a copy; for an unknown pack it is empty, and the skin and the character page then use
    // their fallbacks.
    baseData = config ? std::optional<ImagePackGameModel>(*config) : std::nullopt;
    packageData = ImagePackGameController::GetPackageInfoById(imagePackGameId);
    // The version goes up before the refresh starts, so an earlier one still waiting sees the
    // difference after its next frame and ends.
    UpdateUIIfReady(++version_).BindTo(this).Forget();
}

engine::Task<void> ImagePackRoleInfoView::UpdateUIIfReady(int version) {
    // A pack whose package is not known yet waits; a later binding takes over.
    while (!packageData) {
        co_await engine::NextFrame();
        // Checked before the look-up, because packId_ and packageData already belong to the newer
        // binding.
        if (version != version_) co_return;
        packageData = ImagePackGameController::GetPackageInfoById(packId_);
    }
    UpdateSkin();
    UpdateText();
    // The avatar: a URL of the configuration, fetched only through the media download (which refuses
    // what the media rules do not allow; the frame then keeps its default).
    const std::string avatar = packageData->Detail.AvatarUrl.value_or("");
    // Without a frame or an address there is nothing to load, and the binding still becomes
    // complete below.
    if (ImageFrame* frame = imageFrame.get(); frame && !avatar.empty()) {
        try {
            engine::Task<void> loading = frame->SetUrlMedia(avatar);
            co_await loading;
        } catch (const engine::OperationCanceledException&) {
            // Cancellation is passed on so that it ends the refresh; caught as an ordinary
            // failure, it would go on to mark the binding complete.
            throw;
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(fmt::format("[ImagePackRoleInfoView] 头像加载失败：{0}", e.what()));
        }
    }
    // An older refresh can finish its avatar after a rebinding; it must not report the newer one
    // as drawn.
    if (version == version_) complete_ = true;
}

void ImagePackRoleInfoView::UpdateSkin() {
    ImageFrame* frame = imageFrame.get();
    if (!frame || !packageData) return;
    const PkgType type = packageData->Detail.PkgType;
    // The lock is not shown here: the skin follows the configured difficulty alone.
    const int skin = baseData ? baseData->Difficulty : 3;
    // A Role pack of difficulty 2 asks for "Role" as mask and "Roleborder2" as border; without a
    // configuration the border number is 3. A missing picture skips only its own half, and the
    // frame keeps what it had.
    for (const auto& [key, isMask] :
         {std::pair{MaskSprite(type), true}, std::pair{BorderSprite(type, skin), false}}) {
        if (!engine::SpriteLibrary::Has(key)) {
            engine::Debug::LogWarning("[ImagePackRoleInfoView] 缺少皮肤图片：" + key);
            continue;
        }
        if (isMask)
            frame->SetMaskImage(engine::SpriteLibrary::GetShared(key));
        else
            frame->SetBorderImage(engine::SpriteLibrary::GetShared(key));
    }
}

void ImagePackRoleInfoView::UpdateText() {
    if (!packageData) return;
    if (engine::Text* title = titleText.get()) title->SetText("@" + packageData->Detail.GetLocalizedTitle());
    if (engine::Text* theme = themeText.get()) {
        const int chapter = ImagePackGameController::GetValidSubLevelAndResIndex(packId_).chapter;
        std::string line = image_pack_texts::DateLine(chapter);
        const std::string desc = packageData->Detail.GetLocalizedDesc();
        // The separator is added only with a description, so that the line never ends in a bare
        // bar.
        if (!desc.empty()) line += " | " + desc;
        theme->SetText(line);
    }
}

void ImagePackRoleInfoView::OpenCharMainPage() {
    Pages* pages = Pages::Instance();
    if (!pages) return;
    // The id is read now and copied into the callback, which therefore does not need this view. It
    // is empty when the pack has no configuration.
    const std::string roleId = baseData ? baseData->RoleOrThemeId.value_or("") : "";
    pages->Open(LAYERS::RolesMainPagePanel, true, true, {},
                [roleId](engine::Transform*) { Cache::current_SelectedRoleOrThemeId = roleId; });
}

}  // namespace game
