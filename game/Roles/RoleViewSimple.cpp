/*
 * Fills a reduced card with a role's avatar, name and plate. SetData cancels the previous refresh,
 * starts a detached one with a new token, and Refresh shows the picture first and the rest
 * afterwards. The model is borrowed, not copied as in RoleView, so it must stay alive until the
 * refresh has finished. Disabling or destroying the card cancels the token, which stops a waiting
 * refresh before it writes the name and plate.
 */
#include "game/Roles/RoleViewSimple.h"

#include "game/Roles/RoleView.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/Core/AddressableAssetHelper.h"
#include "game/ImagePacks/ImagePackGameConfig.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Network/NetworkService.h"

#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cctype>
#include <filesystem>

namespace game {

// Shares RoleView's file name rule, so both cards find the same picture and an unfit id gives an
// empty path.
std::string RoleViewSimple::LocalCoverPath(const std::string& roleId) {
    return RoleView::AvatarFilePath(roleId);
}

void RoleViewSimple::OnDisable() {
    AddressableAssetHelper::ReleaseAll(this);
    if (avatarCts) avatarCts->Cancel();
}

void RoleViewSimple::OnDestroy() {
    AddressableAssetHelper::ReleaseAll(this);
    if (avatarCts) avatarCts->Cancel();
    avatarCts.reset();
}

void RoleViewSimple::SetData(const RoleOrThemeModel* role) {
    if (!role) {
        engine::Debug::LogError("[RoleView] SetData failed, role is null");
        return;
    }
    roleData_ = role;
    // Cancelling before the source is replaced marks the older refresh as outdated; the new one
    // gets its own token.
    if (avatarCts) avatarCts->Cancel();
    avatarCts = std::make_shared<engine::CancellationTokenSource>();
    engine::Ref<RoleViewSimple> self(this);
    // Card and token are parameters so that they live in the coroutine's frame after the lambda is
    // gone. Errors end here, as nobody awaits the task.
    [](engine::Ref<RoleViewSimple> card, engine::CancellationToken token) -> engine::Task<void> {
        try {
            if (RoleViewSimple* view = card.get()) {
                auto refresh = view->Refresh(token);
                co_await refresh;
            }
        } catch (const engine::OperationCanceledException&) {
        } catch (...) {
            engine::Debug::LogError("[RoleView] " + engine::DescribeException(std::current_exception()));
        }
    }(self, avatarCts->Token())
                                                                                 .Forget();
}

engine::Task<void> RoleViewSimple::Refresh(engine::CancellationToken token) {
    engine::Ref<RoleViewSimple> self(this);
    // Kept in a local so that the whole refresh uses one role, even if SetData changes roleData_
    // during the wait.
    const RoleOrThemeModel* role = roleData_;
    if (ImageFrame* frame = imageFrameAvatar.get()) {
        frame->ResetTextureToDefault();
        const std::string avatar = role->Avatar.value_or("");
        engine::Debug::Log("[RoleView] UpdateAvatar called with avatarKey: , roleData.Avatar: " + avatar);
        // An address such as "/a/b.png" or one starting with "http" goes to the frame; any other
        // value is ignored in favour of the file saved under the role's id.
        if (avatar.rfind("http", 0) == 0 || avatar.rfind('/', 0) == 0) {
            auto show = frame->SetUrlMedia(avatar);
            co_await show;
        } else if (const std::string path = LocalCoverPath(role->Id.value_or("")); !path.empty()) {
            if (std::shared_ptr<engine::Texture2D> texture =
                    NetworkService::LocalStorage::LoadTextureFromFile(path)) {
                frame->SetTexture(texture);
                engine::Debug::Log("[RoleView] 使用已存在的头像: " + path);
            }
        }
    }
    RoleViewSimple* view = self.get();
    // After the wait the card may be gone or bound to another role, whose own refresh then writes
    // the name and plate.
    if (!view || token.IsCancellationRequested()) co_return;
    // The id stands in only when the role has no name key at all.
    if (engine::Text* name = view->NameLangKey.get())
        name->SetText(role->NameLangKey ? LocaleManager::Text(*role->NameLangKey) : role->Id.value_or(""));
    if (engine::Image* plate = view->NameBg.get())
        if (auto sprite = LocalResController::GetResource(LocalResType::NameStyle,
                                                          std::to_string(static_cast<int>(role->Rarity))))
            plate->SetSprite(sprite);
}

}  // namespace game
