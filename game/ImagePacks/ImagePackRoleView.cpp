#include "game/ImagePacks/ImagePackRoleView.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/Gifts/GameCommonController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Roles/RoleView.h"
#include "game/Roles/UnlockView.h"

#include <filesystem>

namespace game {

void ImagePackRoleView::SetData(const ImagePackGameModel& pack, const UserImagePackGameModel*) {
    packId_ = pack.Id.value_or("");
    const int version = ++version_;
    if (imageFrame.get()) {
        engine::Ref<ImagePackRoleView> self(this);
        const std::string id = packId_;
        ImagePackGameController::GetShouldShowRes(
            id, [self, id, version](bool ok, const std::optional<ImgPackageItem>& item) {
                ImagePackRoleView* card = self.get();
                // A late answer for a card since filled with another pack, or disabled, is dropped.
                if (!ok || !item || !card || card->version_ != version || card->packId_ != id) return;
                ImageFrame* frame = card->imageFrame.get();
                if (!frame) return;
                const ImgPkgLocalFile* local = item->LocalFile.get();
                std::error_code error;
                const bool coverOnDisk =
                    local && !local->Cover.empty() && std::filesystem::is_regular_file(local->Cover, error);
                // Anything but a downloaded cover may be a video: let it play on its own.
                if (!coverOnDisk) frame->SetAutoPlayVideo(true);
                frame->SetImagePackItem(*item);
            });
    }
    if (RoleView* role = roleView.get()) role->SetId(pack.RoleOrThemeId.value_or(""), "", false, false);
    if (UnlockView* lock = unlockView.get()) {
        std::shared_ptr<UnlockDetail> detail = GameCommonController::GetUnlockDetail(pack.UnlockId);
        // A pack the player holds (a branch bought with shards among them) shows unlocked.
        if (detail && ImagePackGameController::GetUserImagePackGameConfig(packId_)) detail->IsUnlock = true;
        const std::string id = packId_;
        lock->SetShardGrant([id] {
            bool recorded = false;
            ImagePackGameController::UnlockImagePackGame(id, [&recorded](bool ok) { recorded = ok; });
            return recorded;
        });
        lock->SetData(detail, ShowUnlockInfo::All);
    }
}

}  // namespace game
